#include "game/core/UserFile.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VSystemFolders.h"
#include "engine/base/XMLHelper.h"

#include <tinyxml.h>

namespace {

void KeepAside(const std::string& path, const std::string& why)
{
    const std::string aside = path + UserFile::BROKEN_SUFFIX;
    std::string renameWhy;
    if (VSystemFolders::RenameFile(path, aside, &renameWhy))
        VMessageLog::Warning("\"%s\" could not be read (%s); it is kept as \"%s\"", path.c_str(), why.c_str(),
                             aside.c_str());
    else
        VMessageLog::Warning("\"%s\" could not be read (%s) nor kept as \"%s\": %s", path.c_str(),
                             why.c_str(), aside.c_str(), renameWhy.c_str());
}

} // namespace

bool UserFile::Load(TiXmlDocument& doc, const std::string& path, const char* szOwner)
{
    std::string why;
    if (XMLHelper::LoadDocument(doc, path, &why))
        return true;
    VMessageLog::SystemMessage("%s - cannot open: %s (%s)", szOwner, path.c_str(), why.c_str());
    if (VSystemFolders::FileExists(path))
        KeepAside(path, why);
    return false;
}

void UserFile::LoadForSave(TiXmlDocument& doc, const std::string& path, const char* szOwner,
                           const char* szRoot)
{
    if (VSystemFolders::FileExists(path) && Load(doc, path, szOwner))
        return;
    doc.Clear();
    doc.InsertEndChild(TiXmlDeclaration("1.0", "utf-8", ""));
    doc.InsertEndChild(TiXmlElement(szRoot));
}

bool UserFile::Save(const TiXmlDocument& doc, const std::string& path, const char* szWhat)
{
    std::string why;
    if (XMLHelper::SaveDocument(doc, path, &why))
        return true;
    VMessageLog::Warning("%s could not be written to \"%s\": %s", szWhat, path.c_str(), why.c_str());
    return false;
}
