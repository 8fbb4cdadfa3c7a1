// Where a label of one strong colour stands in a screenshot: the middle of the box round its
// pixels. For the tests that look for the world's texts on the screen.
#pragma once

#include "gl/ScreenPicture.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

struct LabelBox
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // inclusive
    float MiddleX() const { return 0.5f * float(x0 + x1); }
    float MiddleY() const { return 0.5f * float(y0 + y1); }
};

// Glyphs' edges blend into what lies behind them and JPEG smears them, so only pixels close to
// the label's colour count.
inline bool IsLabelColour(const Rgb& pixel, const Rgb& label)
{
    constexpr int kClose = 60;
    return std::abs(pixel.r - label.r) < kClose && std::abs(pixel.g - label.g) < kClose &&
           std::abs(pixel.b - label.b) < kClose;
}

// Empty when no pixel of the picture shows the colour.
inline std::optional<LabelBox> FindLabel(const ScreenPicture& screen, const Rgb& label)
{
    std::optional<LabelBox> box;
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) {
            if (!IsLabelColour(screen.At(x, y), label))
                continue;
            if (!box)
                box = LabelBox{x, y, x, y};
            box->x0 = std::min(box->x0, x), box->x1 = std::max(box->x1, x);
            box->y0 = std::min(box->y0, y), box->y1 = std::max(box->y1, y);
        }
    return box;
}
