/*
 * Checks an axis-aligned box's answers about points and line segments, its distance measured on
 * the ground plane, and its growth from empty. The tables run against one box with unequal sides,
 * so mixing up two axes changes the results. Faces, edges and corners get the closest attention,
 * since there an inclusive and an exclusive test part ways. The last test follows a single box
 * through its states: empty, grown by a point, grown by another box, and reset.
 */
#include "engine/core/VisBoundingBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The box from (0, 0, 0) to (10, 20, 30).
VisBoundingBox TestBox()
{
    const float vMin[3] = {0, 0, 0}, vMax[3] = {10, 20, 30};
    return VisBoundingBox(vMin, vMax);
}

// One point with both expected answers, as a point on a face gives a different one for each mode.
struct ContainsCase
{
    const char* szWhat;
    float point[3];
    bool bInclusive;
    bool bExclusive;
};

TEST(VisBoundingBox, ContainsCountsTheFacesOnlyWhenInclusive)
{
    const ContainsCase cases[] = {
        {"centre", {5, 10, 15}, true, true},
        {"on the min x face", {0, 10, 15}, true, false},
        {"on the max z face", {5, 10, 30}, true, false},
        {"corner", {10, 20, 30}, true, false},
        {"just outside x", {-0.01f, 10, 15}, false, false},
        {"beyond max y", {5, 20.01f, 15}, false, false},
        {"below", {5, 10, -1}, false, false},
    };
    const VisBoundingBox box = TestBox();
    for (const ContainsCase& c : cases) {
        // Leaving out the second argument means the faces count as inside.
        EXPECT_EQ(box.Contains(c.point), c.bInclusive) << c.szWhat;
        EXPECT_EQ(box.Contains(c.point, false), c.bExclusive) << c.szWhat;
    }
}

struct SegmentCase
{
    const char* szWhat;
    float a[3];
    float b[3];
    bool bHits;
};

TEST(VisBoundingBox, SegmentsHitWhenAnyPartLiesInTheBox)
{
    // The two corner rows differ by one unit. From (-5, 15) to (5, 25) the line reaches x = 0 at y
    // = 20, exactly the corner, and hits; from (-5, 16) it gets there at y = 21 and misses. Rows
    // with equal ends are segments of no length, which must act as a point test.
    const SegmentCase cases[] = {
        {"straight through", {-5, 10, 15}, {15, 10, 15}, true},
        {"diagonally through", {-5, -5, -5}, {15, 25, 35}, true},
        {"starting inside", {5, 10, 15}, {100, 100, 100}, true},
        {"ending on a face", {-5, 10, 15}, {0, 10, 15}, true},
        {"touching an edge", {-5, 0, 15}, {5, 0, 15}, true},
        {"stopping short", {-5, 10, 15}, {-1, 10, 15}, false},
        {"pointing away", {-5, 10, 15}, {-15, 10, 15}, false},
        {"passing beside", {-5, 25, 15}, {15, 25, 15}, false},
        {"parallel outside", {11, 0, 0}, {11, 20, 30}, false},
        {"parallel along a face", {10, -5, 5}, {10, 25, 5}, true},
        {"missing a corner", {-5, 16, 0}, {5, 26, 0}, false},
        {"grazing a corner", {-5, 15, 0}, {5, 25, 0}, true},
        {"a point inside", {1, 1, 1}, {1, 1, 1}, true},
        {"a point outside", {-1, 1, 1}, {-1, 1, 1}, false},
    };
    const VisBoundingBox box = TestBox();
    for (const SegmentCase& c : cases) {
        EXPECT_EQ(box.IntersectsSegment(c.a, c.b), c.bHits) << c.szWhat;
        // Swapping the ends must not change the answer, whichever end lies inside.
        EXPECT_EQ(box.IntersectsSegment(c.b, c.a), c.bHits) << c.szWhat << ", reversed";
    }
}

TEST(VisBoundingBox, HorizontalDistanceIgnoresHeight)
{
    const struct
    {
        float point[3];
        float fDistance;
    } cases[] = {
        {{5, 10, 1000}, 0}, {{5, 10, -1000}, 0}, {{-3, 10, 15}, 3}, {{13, 24, 0}, 5}, {{10, 20, 0}, 0}};
    const VisBoundingBox box = TestBox();
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(box.GetHorizontalDistance(c.point), c.fDistance);
}

TEST(VisBoundingBox, AnEmptyBoxHoldsNothingUntilExpanded)
{
    VisBoundingBox box;
    const float point[3] = {1, 2, 3};
    EXPECT_FALSE(box.IsValid());
    EXPECT_FALSE(box.Contains(point));
    EXPECT_FALSE(box.IntersectsSegment(point, point));
    box.Expand(VisBoundingBox()); // an empty box adds nothing
    EXPECT_FALSE(box.IsValid());
    box.Expand(point);
    EXPECT_TRUE(box.IsValid());
    EXPECT_TRUE(box.Contains(point));
    // One point gives a valid box of no size, where the point lies on every face and so is not
    // strictly inside.
    EXPECT_FALSE(box.Contains(point, false));
    box.Expand(TestBox());
    // The point (1, 2, 3) already lies within the added box, so the union has that box's own
    // limits.
    EXPECT_EQ(box.min[0], 0.0f);
    EXPECT_EQ(box.max[2], 30.0f);
    box.Reset();
    EXPECT_FALSE(box.IsValid());
}

} // namespace
