// Small string helpers shared by the file system, the XML helpers and the game's lookups.
#pragma once

#include <string>
#include <string_view>

class VStringUtil
{
public:
    static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static std::string ToLower(std::string_view text);
    static bool EqualsNoCase(std::string_view a, std::string_view b);
    static bool EndsWithNoCase(std::string_view text, std::string_view suffix);
    // "Zones\\Block_A.vzone" -> "Block_A"
    static std::string FileNameWithoutExtension(std::string_view path);
};
