// An 8-bit RGBA colour as screen masks and texts use it.
#pragma once

#include <cstdint>

struct VColorRef
{
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr VColorRef() = default;
    constexpr VColorRef(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
    // 0xAARRGGBB
    static constexpr VColorRef FromARGB(uint32_t argb)
    {
        // Each cast keeps the low byte of its shift: 0x80FF4020 gives a 0x80, r 0xFF, g 0x40, b
        // 0x20.
        return VColorRef(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24));
    }
    // Widened before the shift, since as an int an alpha of 128 or more would reach the sign bit.
    constexpr uint32_t ToARGB() const { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
    bool operator==(const VColorRef&) const = default;
};
