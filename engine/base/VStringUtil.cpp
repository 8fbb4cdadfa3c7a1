/*
 * Formats printf-style text and lowers, compares and cuts strings byte by byte, so multi-byte
 * characters get no case folding.
 */
#include "engine/base/VStringUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>

std::string VStringUtil::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so it reads a copy and leaves the original for
    // the writing pass.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    // The extra byte is for the terminating zero, which lands on the string's own terminator. A
    // format error gives a negative size and so an empty string.
    if (size > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

std::string VStringUtil::ToLower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool VStringUtil::EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool VStringUtil::EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    // The size test comes first because the unsigned subtraction would wrap for a suffix longer
    // than the text.
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string VStringUtil::FileNameWithoutExtension(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The last dot counts: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty name.
    const size_t dot = name.find_last_of('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}
