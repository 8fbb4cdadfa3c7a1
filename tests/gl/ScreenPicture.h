// A picture read back from a screenshot or a data file, for the GL tests to compare colours.
// Colours count as the same within a tolerance: JPEG and stretching soften them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct Rgb
{
    int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& out, const Rgb& color);
bool Near(const Rgb& a, const Rgb& b);

class ScreenPicture
{
public:
    // JPEG or PNG; false when the file cannot be read.
    bool Load(const std::string& path);
    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    Rgb At(int x, int y) const;

    // The share of the picture's texels, away from its colour edges, that this one shows in the
    // texel's colour where that picture lies stretched over all of this one.
    double MatchOfStretched(const ScreenPicture& picture) const;
    // The share of the pixels from (x0, y0) to (x1, y1), exclusive, near the colour.
    double ShareNear(const Rgb& color, int x0, int y0, int x1, int y1) const;
    double ShareNear(const Rgb& color) const { return ShareNear(color, 0, 0, m_iWidth, m_iHeight); }

private:
    bool IsFlatAround(int x, int y) const;

    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<unsigned char> m_rgb;
};
