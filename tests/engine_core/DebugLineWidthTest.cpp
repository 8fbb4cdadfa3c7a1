// Line widths as the headless engine records them, carried onto the edges of boxes.
#include "engine/core/VisDebugDraw.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DebugLineWidthTest, LinesAndBoxEdgesKeepTheirWidthNeverBelowOnePixel)
{
    VisDebugDraw& draw = VisDebugDraw::Instance();
    draw.Clear();
    const float from[3] = {0, 0, 0};
    const float to[3] = {100, 0, 0};
    // Widths under one pixel are recorded as one. NaN has its own row because it compares false
    // with every number, so a plain "less than one" check would let it through.
    const struct
    {
        float fGiven;
        float fRecorded;
    } cases[] = {{3.0f, 3.0f},
                 {1.0f, 1.0f},
                 {0.25f, 1.0f},
                 {-2.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& c : cases)
        draw.DrawLine(from, to, VColorRef(255, 0, 0), c.fGiven);
    draw.DrawLine(from, to, VColorRef(255, 0, 0));
    const float vMax[3] = {10, 10, 10};
    draw.DrawBox(from, vMax, VColorRef(0, 255, 0), 4.0f);

    const std::vector<VisDebugDraw::Line> lines = draw.GetAllLines();
    // Five cases, one line without a width and twelve box edges make 18. Queued lines come first:
    // 0 to 4 are the cases, 5 the default width, 6 to 17 the edges.
    ASSERT_EQ(lines.size(), std::size(cases) + 1 + VisDebugDraw::BOX_EDGES);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].fGiven);
        EXPECT_EQ(lines[i].width, cases[i].fRecorded);
    }
    EXPECT_EQ(lines[std::size(cases)].width, VisDebugDraw::DEFAULT_LINE_WIDTH);
    for (size_t i = std::size(cases) + 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].width, 4.0f);
    // The queue is shared with other tests, and no fixture empties it here.
    draw.Clear();
}

} // namespace
