// The frame's debug lines and boxes as the headless engine keeps them: what was queued, the box
// edges a renderer draws, and the queue emptied once the frame is over.
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisionApp_cl.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

using Point = std::array<float, 3>;

// The helpers below build on two colours that differ in every channel given, so a line stored with
// its neighbour's colour fails the comparison.
constexpr VColorRef kRed(255, 0, 0);
constexpr VColorRef kGreen(0, 255, 0, 128);

// The queue is a single shared object, so what one test leaves in it would be seen by the next.
VisDebugDraw& Draw()
{
    return VisDebugDraw::Instance();
}

// Each axis may differ by less than 0.001, because turned corners come out of float trigonometry
// and need not match exactly.
bool IsNear(const Point& a, const Point& b)
{
    return std::fabs(a[0] - b[0]) < 1e-3f && std::fabs(a[1] - b[1]) < 1e-3f && std::fabs(a[2] - b[2]) < 1e-3f;
}

// Counts the axes on which the two ends differ: 1 for a box edge, 2 or 3 for a diagonal, 0 for a
// line of no length.
int AxesChanged(const VisDebugDraw::Line& line)
{
    int changed = 0;
    for (int axis = 0; axis < 3; ++axis)
        changed += std::fabs(line.from[axis] - line.to[axis]) > 1e-3f;
    return changed;
}

// Clears the shared queue on both sides of a test, so neither earlier leftovers nor this test's
// own lines can upset a count.
class DebugDraw : public ::testing::Test
{
protected:
    void SetUp() override { Draw().Clear(); }
    void TearDown() override { Draw().Clear(); }
};

TEST_F(DebugDraw, KeepsEachQueuedLineWithItsColour)
{
    const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {-1, 0, 7};
    Draw().DrawLine(a, b, kRed);
    Draw().DrawLine(b, c, kGreen);
    ASSERT_EQ(Draw().GetLines().size(), 2u);
    EXPECT_TRUE(IsNear(Draw().GetLines()[0].from, Point{1, 2, 3}));
    EXPECT_TRUE(IsNear(Draw().GetLines()[0].to, Point{4, 5, 6}));
    EXPECT_EQ(Draw().GetLines()[0].color, kRed);
    EXPECT_TRUE(IsNear(Draw().GetLines()[1].to, Point{-1, 0, 7}));
    EXPECT_EQ(Draw().GetLines()[1].color, kGreen);
    EXPECT_TRUE(Draw().GetBoxes().empty());
}

TEST_F(DebugDraw, ABoxIsItsTwelveEdgesEachAlongOneAxisThroughEveryCorner)
{
    // The three extents differ (100, 40 and 60), so mixed-up axes would give corners that are not
    // found below.
    const float lo[3] = {0, 10, 20}, hi[3] = {100, 50, 80};
    Draw().DrawBox(lo, hi, kGreen);
    ASSERT_EQ(Draw().GetBoxes().size(), 1u);
    const std::vector<VisDebugDraw::Line> lines = Draw().GetAllLines();
    ASSERT_EQ(lines.size(), size_t(VisDebugDraw::BOX_EDGES));
    // A multiset keeps repeats, which a plain set would fold into one. Points are compared exactly
    // here, which works because the box is not turned and its corners are the given numbers.
    std::multiset<Point> ends;
    for (const VisDebugDraw::Line& line : lines) {
        EXPECT_EQ(AxesChanged(line), 1);
        EXPECT_EQ(line.color, kGreen);
        ends.insert(line.from);
        ends.insert(line.to);
    }
    // Every corner of the box ends three edges, and nothing else does.
    for (int corner = 0; corner < VisDebugDraw::BOX_CORNERS; ++corner) {
        // Bit 0 of the corner number picks x, bit 1 y and bit 2 z, each from hi when set. Corner 5
        // is binary 101, so it is (100, 10, 80).
        const Point p = {corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1], corner & 4 ? hi[2] : lo[2]};
        EXPECT_EQ(ends.count(p), 3u) << corner;
    }
    // Eight corners with three ends each already make 24, twice the twelve edges, so a matching
    // total leaves no room for a stray point.
    EXPECT_EQ(ends.size(), size_t(2 * VisDebugDraw::BOX_EDGES));
}

TEST_F(DebugDraw, AnOrientedBoxTurnsAboutItsPositionAndFollowsTheLines)
{
    const float lo[3] = {0, 0, 0}, hi[3] = {100, 20, 10}, position[3] = {1000, 2000, 0};
    const float a[3] = {0, 0, 0};
    // A line of no length is queued too, and serves as a marker for the order checked at the end.
    Draw().DrawLine(a, a, kRed);
    Draw().DrawOrientedBox(VisBoundingBox(lo, hi), VisMath_cl::EulerToMatrix(90, 0, 0), position, kRed);
    const auto corners = VisDebugDraw::GetCorners(Draw().GetBoxes()[0]);
    // Yaw 90 turns the box's forward (x) into y.
    EXPECT_TRUE(IsNear(corners[0], Point{1000, 2000, 0}));
    // Corner 1 is (100, 0, 0) in the box. Turned it is (0, 100, 0), and adding the position gives
    // (1000, 2100, 0).
    EXPECT_TRUE(IsNear(corners[1], Point{1000, 2100, 0}));
    // Corner 2 is (0, 20, 0), which the turn takes to (-20, 0, 0), hence x = 1000 - 20 = 980.
    EXPECT_TRUE(IsNear(corners[2], Point{980, 2000, 0}));
    EXPECT_TRUE(IsNear(corners[7], Point{980, 2100, 10}));
    const std::vector<VisDebugDraw::Line> lines = Draw().GetAllLines();
    ASSERT_EQ(lines.size(), size_t(1 + VisDebugDraw::BOX_EDGES));
    EXPECT_TRUE(IsNear(lines.front().from, Point{0, 0, 0}));
}

TEST_F(DebugDraw, AnEmptyBoxDrawsNothing)
{
    // A default-constructed bounding box counts as empty and is not even queued, so there are no
    // edges to derive from it.
    Draw().DrawBox(VisBoundingBox(), kRed);
    EXPECT_TRUE(Draw().GetBoxes().empty());
    EXPECT_TRUE(Draw().GetAllLines().empty());
}

TEST_F(DebugDraw, KeepsEachLabelWhereItWasPutAndAnEmptyOneNot)
{
    const float at[3] = {1, 2, 3};
    Draw().DrawText(at, "Harbour", kRed);
    // Empty and null texts are both dropped without a trace, which is why the size below stays at
    // 1.
    Draw().DrawText(at, "", kRed);
    Draw().DrawText(at, nullptr, kRed);
    ASSERT_EQ(Draw().GetTexts().size(), 1u);
    EXPECT_EQ(Draw().GetTexts()[0].text, "Harbour");
    EXPECT_EQ(Draw().GetTexts()[0].position, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(Draw().GetTexts()[0].color, kRed);
    Draw().Clear();
    EXPECT_TRUE(Draw().GetTexts().empty());
}

// Queued in a think or update handler, drawn with the frame, gone once the frame is over.
class DebugDrawFrame : public DebugDraw, public IVisCallbackHandler_cl
{
protected:
    void SetUp() override
    {
        // The queue is emptied before the engine starts, so that only lines queued by the frame
        // itself are counted.
        DebugDraw::SetUp();
        ASSERT_TRUE(m_app.InitEngine());
        VisEngineEvents::OnUpdateSceneFinished.RegisterCallback(this);
        VisEngineEvents::OnFrameRendered.RegisterCallback(this);
    }
    void TearDown() override
    {
        // The events outlive the fixture, so it has to leave their lists before it is destroyed.
        VisEngineEvents::OnUpdateSceneFinished.DeregisterCallback(this);
        VisEngineEvents::OnFrameRendered.DeregisterCallback(this);
        m_app.DeInitEngine();
        DebugDraw::TearDown();
    }
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        // One handler serves both events and tells them apart by sender. The update event queues a
        // line and a box; the other registered event, raised at rendering, takes the count.
        if (pData->m_pSender == &VisEngineEvents::OnUpdateSceneFinished) {
            const float lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
            Draw().DrawLine(lo, hi, kRed);
            Draw().DrawBox(lo, hi, kRed);
        } else {
            m_iLinesWhenRendered = int(Draw().GetAllLines().size());
        }
    }

    MessageCapture m_log;
    VisionApp_cl m_app;
    // No count can be -1, so the test also fails when the rendered event does not arrive.
    int m_iLinesWhenRendered = -1;
};

TEST_F(DebugDrawFrame, WhatAFrameQueuesIsThereWhenItRendersAndGoneAfterIt)
{
    m_app.Run();
    // One line and the twelve edges of one box make 13.
    EXPECT_EQ(m_iLinesWhenRendered, 1 + VisDebugDraw::BOX_EDGES);
    // The test has not called Clear since the frame ran, so the frame itself must have emptied the
    // queue.
    EXPECT_TRUE(Draw().GetLines().empty());
    EXPECT_TRUE(Draw().GetBoxes().empty());
}

} // namespace
