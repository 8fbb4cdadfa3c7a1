// Reader of the game's string-table files: one "string" element under the root whose
// attributes are the keys. A missing file, element or key gives the type's default.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <string>

class StringTable
{
public:
    static TiXmlDocument& Load(const char* szPath, TiXmlDocument& doc);

    static std::string GetString(const TiXmlDocument& doc, const char* szKey);
    static int GetInt(const TiXmlDocument& doc, const char* szKey);
    static float GetFloat(const TiXmlDocument& doc, const char* szKey);
    static bool GetBool(const TiXmlDocument& doc, const char* szKey);
    // The three values of "ToneMappingColor", then 1.
    static void GetToneMappingColor(const TiXmlDocument& doc, float out[4]);
    // Four integers r, g, b, a as 0xAARRGGBB.
    static uint32_t GetColor(const TiXmlDocument& doc, const char* szKey);

private:
    static TiXmlElement* Values(const TiXmlDocument& doc);
};
