/*
 * Checks a view frustum by its answers about points, planes and boxes. The cases share one narrow
 * frustum at the origin that looks along +x, or is turned about the up axis, so each expected
 * answer follows from simple angles. Points are tested on both sides of each kind of limit, the
 * planes by their signed distances, and the boxes by overlap.
 */
#include "engine/core/VisFrustum_cl.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisMatrix3x3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace {

// 10 degrees across and up and down: 5 either side of the view direction.
VisFrustum_cl NarrowFrustum(float fYaw = 0)
{
    const float origin[3] = {0, 0, 0};
    VisFrustum_cl frustum;
    frustum.Set(origin, VisMath_cl::EulerToMatrix(fYaw, 0, 0), 10, 10, 100, 1000);
    return frustum;
}

// Gives the sideways offset per unit ahead. At 500 ahead the 5 degree limit lies at about 43.7, so
// 4 degrees (35.0) is inside and 6 degrees (52.6) is outside.
float Tan(float fDegrees)
{
    return std::tan(fDegrees * 3.14159265f / 180.0f);
}

TEST(FrustumTest, PointsInsideTheNarrowCone)
{
    const struct
    {
        const char* szName;
        float point[3];
        bool bInside;
    } cases[] = {
        {"ahead", {500, 0, 0}, true},
        {"before the near plane", {50, 0, 0}, false},
        {"beyond the far plane", {1500, 0, 0}, false},
        {"behind", {-500, 0, 0}, false},
        {"4 degrees left", {500, 500 * Tan(4), 0}, true},
        {"6 degrees left", {500, 500 * Tan(6), 0}, false},
        {"6 degrees right", {500, -500 * Tan(6), 0}, false},
        {"4 degrees up", {500, 0, 500 * Tan(4)}, true},
        {"6 degrees down", {500, 0, -500 * Tan(6)}, false},
    };
    const VisFrustum_cl frustum = NarrowFrustum();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(frustum.Contains(c.point), c.bInside);
    }
}

TEST(FrustumTest, ThePlanesFaceInwardsAndFollowTheRotation)
{
    const VisFrustum_cl frustum = NarrowFrustum(90); // looking along +y
    const float ahead[3] = {0, 500, 0};
    const float oldAhead[3] = {500, 0, 0};
    EXPECT_TRUE(frustum.Contains(ahead));
    EXPECT_FALSE(frustum.Contains(oldAhead));
    EXPECT_EQ(frustum.GetPlaneCount(), 6);
    // A point in the middle of the view is in front of each plane only if the normals all face
    // inwards; unit length makes GetDistanceTo a true distance.
    for (int i = 0; i < frustum.GetPlaneCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(frustum.GetPlane(i).GetDistanceTo({0, 500, 0}), 0.0f);
        EXPECT_NEAR(glm::length(frustum.GetPlane(i).m_vNormal), 1.0f, 1e-5f);
    }
    // The eye lies 1000 from the far plane and on its inner side, so the distance is positive.
    EXPECT_NEAR(frustum.GetPlane(VisFrustum_cl::PLANE_FAR).GetDistanceTo({0, 0, 0}), 1000.0f, 1e-3f);
}

TEST(FrustumTest, BoxesOverlapWhenEveryPlaneHasACornerInFront)
{
    // The box that holds the whole frustum has no corner inside it, so testing corners for
    // containment would miss it. The box far to the left starts at y 300, while the view at x 600
    // reaches only about 52.
    const struct
    {
        const char* szName;
        float min[3];
        float max[3];
        bool bOverlaps;
    } cases[] = {
        {"around a point ahead", {450, -10, -10}, {550, 10, 10}, true},
        {"holding the whole frustum", {-5000, -5000, -5000}, {5000, 5000, 5000}, true},
        {"across the near plane", {0, -5, -5}, {150, 5, 5}, true},
        {"behind", {-600, -10, -10}, {-400, 10, 10}, false},
        {"far to the left", {400, 300, -10}, {600, 400, 10}, false},
        {"beyond the far plane", {1100, -10, -10}, {1200, 10, 10}, false},
    };
    const VisFrustum_cl frustum = NarrowFrustum();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(frustum.Overlaps(VisBoundingBox(c.min, c.max)), c.bOverlaps);
    }
    // A default box has no extent set and must overlap nothing.
    EXPECT_FALSE(frustum.Overlaps(VisBoundingBox()));
}

} // namespace
