// UTF-8 as the GUI reads and writes it: a byte that starts no valid sequence stands for itself,
// so Latin-1 text still shows its umlauts.
#pragma once

#include <string>

class VUtf8
{
public:
    // The character at p, which is moved past it.
    static char32_t NextCharacter(const unsigned char*& p);
    static std::u32string Decode(const std::string& text);
    static std::string Encode(const std::u32string& text);
};
