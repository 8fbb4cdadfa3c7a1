/*
 * Loads one XML document in the constructor and gives the definition readers its sections, list
 * counts, texts and range-checked numbers. A failed load is reported there and leaves no root
 * element, so later lookups return null. The range checks read into a copy first, so a rejected
 * number never reaches the caller's field.
 */
#include "game/vehicles/data/VehicleDefinitionFile.h"

#include "engine/base/VMessageLog.h"
#include "game/core/WorldBounds.h"

#include <vector>

// The szOwner pointer is kept as it is and printed in later warnings, so its string must outlive
// this object.
VehicleDefinitionFile::VehicleDefinitionFile(const std::string& path, const char* szOwner)
    : m_path(path), m_szOwner(szOwner)
{
    if (!XMLHelper::LoadDataDocument(m_doc, path))
        VMessageLog::SystemMessage("%s - cannot open: %s", szOwner, path.c_str());
}

TiXmlElement* VehicleDefinitionFile::Section(const char* szName) const
{
    // The returned element belongs to m_doc and is valid only while this object lives.
    const TiXmlElement* root = m_doc.RootElement();
    return root ? const_cast<TiXmlElement*>(root->FirstChildElement(szName)) : nullptr;
}

int VehicleDefinitionFile::Count(TiXmlElement* pList, const char* szCountAttribute)
{
    // Starting at 0 means a list without the attribute yields no entries in ForEachEntry.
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

void VehicleDefinitionFile::ReadInRange(TiXmlElement* e, const char* szName, float& value, float fLow,
                                        float fHigh) const
{
    float fRead = value;
    if (!XMLHelper::Exchange_Float(e, szName, fRead, false))
        return;
    if (WorldBounds::Within(fRead, fLow, fHigh)) {
        value = fRead;
        return;
    }
    VMessageLog::Warning("%s - %s %g is outside %g to %g, %g is kept: %s", m_szOwner, szName, double(fRead),
                         double(fLow), double(fHigh), double(value), m_path.c_str());
}

void VehicleDefinitionFile::ReadListInRange(TiXmlElement* e, const char* szName, float* values, int count,
                                            const float (*ranges)[2], int iRanges) const
{
    std::vector<float> read(values, values + count);
    if (count <= 0 || !XMLHelper::Exchange_Floats(e, szName, read.data(), count, false))
        return;
    for (int i = 0; i < count; ++i) {
        // With BODY_POINT and iRanges 1, i % 1 is 0, so all three coordinates share one range;
        // iRanges must not be 0.
        const float* range = ranges[i % iRanges];
        if (WorldBounds::Within(read[size_t(i)], range[0], range[1]))
            continue;
        VMessageLog::Warning("%s - %s entry %d, %g, is outside %g to %g, the list is kept: %s", m_szOwner,
                             szName, i + 1, double(read[size_t(i)]), double(range[0]), double(range[1]),
                             m_path.c_str());
        // An anchor of 0, 2000, 50 stops here at entry 2, and none of its numbers is stored.
        return;
    }
    std::copy(read.begin(), read.end(), values);
}
