/*
 * Converts between UTF-8 bytes and code points. Decode calls NextCharacter until the terminating
 * zero, and Encode builds the bytes with Append. A stray byte is read as a code point of its own,
 * so encoding it again gives two bytes: E4 alone comes back as C3 A4.
 */
#include "engine/gui/VUtf8.h"

namespace {

// Zero covers both plain ASCII and bytes that can start no sequence, such as 80 to C1 and F5
// upwards.
int ContinuationBytes(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return 0;
}

void Append(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t VUtf8::NextCharacter(const unsigned char*& p)
{
    static constexpr char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    const unsigned char lead = *p++;
    const int extra = ContinuationBytes(lead);
    if (extra == 0)
        return lead;
    // The mask keeps the lead's payload bits: C3 A4 gives 3, then 3 << 6 | 24 hex = E4.
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // A terminating zero fails this test too, so a sequence cut short is not read past the end
        // of the string.
        if ((p[i] & 0xC0) != 0x80)
            return lead;
        c = c << 6 | (p[i] & 0x3F);
    }
    // Refuses a character written in more bytes than it needs: E0 80 80 would give 0, below the
    // 800 hex that three bytes start at.
    if (c < SMALLEST[extra] || c > 0x10FFFF)
        return lead;
    p += extra;
    return c;
}

std::u32string VUtf8::Decode(const std::string& text)
{
    std::u32string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str());
    while (*p)
        out += NextCharacter(p);
    return out;
}

std::string VUtf8::Encode(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text)
        Append(out, c);
    return out;
}
