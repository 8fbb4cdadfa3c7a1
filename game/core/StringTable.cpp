/*
 * Loads a string-table document and reads typed values from the attributes of the first "string"
 * element under its root. The caller owns the document and passes it to each lookup. The getters
 * set their default first and ignore whether the exchange succeeded, so a missing key is not
 * reported; GetColor alone tests the result.
 */
#include "game/core/StringTable.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"

TiXmlDocument& StringTable::Load(const char* szPath, TiXmlDocument& doc)
{
    if (!XMLHelper::LoadDocument(doc, szPath ? szPath : ""))
        VMessageLog::SystemMessage("StringTable - cannot open: %s", szPath ? szPath : "");
    return doc;
}

TiXmlElement* StringTable::Values(const TiXmlDocument& doc)
{
    // Lookups never change the document; the exchange functions take it non-const.
    TiXmlElement* root = const_cast<TiXmlDocument&>(doc).RootElement();
    // Null for a document without a root, as after a failed load; the getters pass it on unchecked
    // to the exchange functions.
    return root ? root->FirstChildElement("string") : nullptr;
}

std::string StringTable::GetString(const TiXmlDocument& doc, const char* szKey)
{
    std::string value;
    XMLHelper::Exchange_VString(Values(doc), szKey, value, false);
    return value;
}

int StringTable::GetInt(const TiXmlDocument& doc, const char* szKey)
{
    int value = 0;
    XMLHelper::Exchange_Int(Values(doc), szKey, value, false);
    return value;
}

float StringTable::GetFloat(const TiXmlDocument& doc, const char* szKey)
{
    float value = 0.0f;
    XMLHelper::Exchange_Float(Values(doc), szKey, value, false);
    return value;
}

bool StringTable::GetBool(const TiXmlDocument& doc, const char* szKey)
{
    bool value = false;
    XMLHelper::Exchange_Bool(Values(doc), szKey, value, false);
    return value;
}

void StringTable::GetToneMappingColor(const TiXmlDocument& doc, float out[4])
{
    out[0] = out[1] = out[2] = 0.0f;
    XMLHelper::Exchange_Floats(Values(doc), "ToneMappingColor", out, 3, false);
    out[3] = 1.0f;
}

uint32_t StringTable::GetColor(const TiXmlDocument& doc, const char* szKey)
{
    int rgba[4] = {0, 0, 0, 0};
    if (!XMLHelper::Exchange_Ints(Values(doc), szKey, rgba, 4, false))
        return 0;
    // Each part is cut to its low byte before it is shifted, so 256 counts as 0. For example 255,
    // 128, 0, 64 gives 0x40FF8000.
    return (uint32_t(rgba[3]) & 0xFF) << 24 | (uint32_t(rgba[0]) & 0xFF) << 16 |
           (uint32_t(rgba[1]) & 0xFF) << 8 | (uint32_t(rgba[2]) & 0xFF);
}
