#include "game/vehicles/data/VehicleDefinitionFile.h"

#include "engine/base/VMessageLog.h"

VehicleDefinitionFile::VehicleDefinitionFile(const std::string& path, const char* szOwner)
    : m_path(path), m_szOwner(szOwner)
{
    if (!XMLHelper::LoadDocument(m_doc, path))
        VMessageLog::SystemMessage("%s - cannot open: %s", szOwner, path.c_str());
}

TiXmlElement* VehicleDefinitionFile::Section(const char* szName) const
{
    const TiXmlElement* root = m_doc.RootElement();
    return root ? const_cast<TiXmlElement*>(root->FirstChildElement(szName)) : nullptr;
}

int VehicleDefinitionFile::Count(TiXmlElement* pList, const char* szCountAttribute)
{
    int count = 0;
    XMLHelper::Exchange_Int(pList, szCountAttribute, count, false);
    return count;
}

std::string VehicleDefinitionFile::Text(TiXmlElement* e, const char* szName)
{
    std::string text;
    XMLHelper::Exchange_VString(e, szName, text, false);
    return text;
}
