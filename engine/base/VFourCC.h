// Four-character type tags ('VCAR', 'AMBI', ...) as 32-bit values, first character highest.
#pragma once

#include <cstdint>

constexpr uint32_t VFourCC(const char (&tag)[5])
{
    return uint32_t(uint8_t(tag[0])) << 24 | uint32_t(uint8_t(tag[1])) << 16 |
           uint32_t(uint8_t(tag[2])) << 8 | uint32_t(uint8_t(tag[3]));
}
