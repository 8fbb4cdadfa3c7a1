/*
 * Decodes an image file into packed RGB bytes and measures how much of it shows expected colours.
 * Load must succeed first, since the other methods read its buffer through At. Both shares count
 * matches with Near.
 */
#include "gl/ScreenPicture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>

namespace {
// Per channel and inclusive: 100 matches 124 but not 125.
constexpr int kColorTolerance = 24;
} // namespace

std::ostream& operator<<(std::ostream& out, const Rgb& color)
{
    return out << "(" << color.r << ", " << color.g << ", " << color.b << ")";
}

bool Near(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) <= kColorTolerance && std::abs(a.g - b.g) <= kColorTolerance &&
           std::abs(a.b - b.b) <= kColorTolerance;
}

bool ScreenPicture::Load(const std::string& path)
{
    int channels = 0;
    // The final 3 forces three bytes per pixel whatever the file holds, the stride At relies on.
    unsigned char* pixels = stbi_load(path.c_str(), &m_iWidth, &m_iHeight, &channels, 3);
    if (!pixels)
        return false;
    m_rgb.assign(pixels, pixels + size_t(m_iWidth) * size_t(m_iHeight) * 3);
    stbi_image_free(pixels);
    return true;
}

Rgb ScreenPicture::At(int x, int y) const
{
    x = std::clamp(x, 0, m_iWidth - 1);
    y = std::clamp(y, 0, m_iHeight - 1);
    const unsigned char* p = &m_rgb[(size_t(y) * size_t(m_iWidth) + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
}

double ScreenPicture::MatchOfStretched(const ScreenPicture& picture) const
{
    int compared = 0, matched = 0;
    for (int y = 1; y + 1 < picture.m_iHeight; ++y)
        for (int x = 1; x + 1 < picture.m_iWidth; ++x) {
            if (!picture.IsFlatAround(x, y))
                continue;
            ++compared;
            // Samples at the texel's centre: x = 1 of 4 texels over 64 pixels gives 1.5 * 64 / 4 =
            // 24.
            const int sx = int((x + 0.5) * m_iWidth / picture.m_iWidth);
            const int sy = int((y + 0.5) * m_iHeight / picture.m_iHeight);
            matched += Near(At(sx, sy), picture.At(x, y));
        }
    // With no flat texel to compare, the result is 0 rather than a division by zero.
    return compared ? double(matched) / compared : 0.0;
}

double ScreenPicture::ShareNear(const Rgb& color, int x0, int y0, int x1, int y1) const
{
    int near = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            near += Near(At(x, y), color);
    // An empty rectangle divides by 1 and gives 0.
    return double(near) / std::max((x1 - x0) * (y1 - y0), 1);
}

bool ScreenPicture::IsFlatAround(int x, int y) const
{
    const Rgb centre = At(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const Rgb other = At(x + dx, y + dy);
            // Exact equality, not Near, so even a faint gradient counts as an edge.
            if (other.r != centre.r || other.g != centre.g || other.b != centre.b)
                return false;
        }
    return true;
}
