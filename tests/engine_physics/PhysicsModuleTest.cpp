/*
 * Casts rays into a world of static boxes and checks the point, normal, fraction and user data
 * that come back, along with the ids and the refusal of bad input. The fixture gives each test a
 * fresh world and message log; boxes go in first, then rays are shot, and most answers arrive in
 * the shared m_hit. A miss leaves m_hit as it was, so the returned bool has to be checked before
 * the hit is read. User data are addresses of local ints, compared and never read through.
 */
#include "engine/core/VisMath_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Hit points come back through Bullet's metres and its box margin: a millimetre is plenty.
constexpr float kTolerance = 0.1f;
// Half sizes, so the default box is a metre across and its faces lie 50 from its centre.
const float kHalfMetre[3] = {50, 50, 50};

class PhysicsModuleTest : public ::testing::Test
{
protected:
    // Returns the id that RemoveStaticBox takes, or 0 when the world refused the box.
    int AddBox(float x, float y, float z, void* pUser = nullptr, const float half[3] = kHalfMetre)
    {
        const float centre[3] = {x, y, z};
        return m_world.AddStaticBox(centre, half, VisMatrix3x3(), pUser);
    }
    bool Cast(float x0, float y0, float z0, float x1, float y1, float z1, const void* pIgnore = nullptr)
    {
        const float from[3] = {x0, y0, z0}, to[3] = {x1, y1, z1};
        return m_world.Raycast(from, to, m_hit, pIgnore);
    }

    // Declared before the world, so it is listening when the world is built and still there when
    // the world is destroyed.
    MessageCapture m_log;
    vPhysXModule m_world;
    VRayHit m_hit;
};

TEST_F(PhysicsModuleTest, ARayStopsAtTheNearFaceOfABoxInWorldUnits)
{
    int owner = 0;
    AddBox(1000, 0, 0, &owner);
    const struct
    {
        const char* name;
        float from[3], to[3];
        // The fraction is the share of the ray's length covered before the hit: 950 of 2000 is
        // 0.475, and from z = 500 down to 50 is 450 of 1000. The normal points back against the
        // ray.
        float point[3], normal[3], fraction;
    } cases[] = {
        {"along x", {0, 0, 0}, {2000, 0, 0}, {950, 0, 0}, {-1, 0, 0}, 0.475f},
        {"back along x", {2000, 0, 0}, {0, 0, 0}, {1050, 0, 0}, {1, 0, 0}, 0.475f},
        {"down onto the top", {1000, 10, 500}, {1000, 10, -500}, {1000, 10, 50}, {0, 0, 1}, 0.45f},
        {"sideways across y",
         {1020, -300, 20},
         {1020, 300, 20},
         {1020, -50, 20},
         {0, -1, 0},
         250.0f / 600.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_world.Raycast(c.from, c.to, m_hit));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m_hit.m_vPoint[i], c.point[i], kTolerance);
            EXPECT_NEAR(m_hit.m_vNormal[i], c.normal[i], 1e-3f);
        }
        EXPECT_NEAR(m_hit.m_fFraction, c.fraction, 1e-4f);
        EXPECT_EQ(m_hit.m_pUserData, &owner);
    }
}

TEST_F(PhysicsModuleTest, ARotatedBoxIsHitOnItsTurnedFace)
{
    const float centre[3] = {0, 0, 0}, half[3] = {100, 10, 100};
    // Turned a quarter round: its long side now lies along y, its thin side faces x.
    ASSERT_NE(m_world.AddStaticBox(centre, half, VisMath_cl::EulerToMatrix(90, 0, 0)), 0);
    // Without the turn this ray would stop at x = -100 and the next one at y = -10, so a rotation
    // that is lost or applied wrongly shows in both.
    ASSERT_TRUE(Cast(-500, 0, 0, 500, 0, 0));
    EXPECT_NEAR(m_hit.m_vPoint[0], -10.0f, kTolerance);
    ASSERT_TRUE(Cast(0, -500, 0, 0, 500, 0));
    EXPECT_NEAR(m_hit.m_vPoint[1], -100.0f, kTolerance);
}

TEST_F(PhysicsModuleTest, RaysThatDoNotReachABoxFindNothingAndLeaveTheHitAlone)
{
    AddBox(1000, 0, 0);
    // A mark that none of the three misses may overwrite; 0.25 is exact in a float, so it can be
    // compared with EXPECT_EQ.
    m_hit.m_fFraction = 0.25f;
    EXPECT_FALSE(Cast(0, 0, 0, 900, 0, 0)) << "ends short of it";
    EXPECT_FALSE(Cast(0, 200, 0, 2000, 200, 0)) << "passes beside it";
    EXPECT_FALSE(Cast(0, 0, 200, 2000, 0, 200)) << "passes over it";
    EXPECT_EQ(m_hit.m_fFraction, 0.25f);
}

TEST_F(PhysicsModuleTest, TheClosestOfTwoBoxesWinsUnlessItsOwnerIsIgnored)
{
    int nearOwner = 0, farOwner = 0;
    // The far box goes in first, so an answer taken in order of adding would be the wrong one.
    AddBox(2000, 0, 0, &farOwner);
    AddBox(1000, 0, 0, &nearOwner);
    ASSERT_TRUE(Cast(0, 0, 0, 3000, 0, 0));
    EXPECT_EQ(m_hit.m_pUserData, &nearOwner);
    EXPECT_NEAR(m_hit.m_vPoint[0], 950.0f, kTolerance);

    ASSERT_TRUE(Cast(0, 0, 0, 3000, 0, 0, &nearOwner));
    EXPECT_EQ(m_hit.m_pUserData, &farOwner);
    EXPECT_NEAR(m_hit.m_vPoint[0], 1950.0f, kTolerance);

    // The near box is ignored and the ray ends at 1500, short of the far box's face at 1950.
    EXPECT_FALSE(Cast(0, 0, 0, 1500, 0, 0, &nearOwner));
}

TEST_F(PhysicsModuleTest, IgnoringNothingDoesNotSkipBodiesWithoutAnOwner)
{
    // The box's user data and the ignored pointer are both null here. A bare comparison of the two
    // would skip the box, so null has to mean that nothing is ignored.
    AddBox(1000, 0, 0, nullptr);
    EXPECT_TRUE(Cast(0, 0, 0, 2000, 0, 0, nullptr));
    EXPECT_EQ(m_hit.m_pUserData, nullptr);
}

TEST_F(PhysicsModuleTest, ARemovedBoxNoLongerBlocksAndItsIdIsNotReused)
{
    const int first = AddBox(1000, 0, 0);
    ASSERT_NE(first, 0);
    EXPECT_TRUE(m_world.RemoveStaticBox(first));
    EXPECT_FALSE(Cast(0, 0, 0, 2000, 0, 0));
    EXPECT_EQ(m_world.GetBodyCount(), 0);

    // The new box stands just where the old one did, so only its id tells them apart.
    const int second = AddBox(1000, 0, 0);
    EXPECT_NE(second, first);
    EXPECT_FALSE(m_world.RemoveStaticBox(first)) << "a stale id must not remove the new box";
    EXPECT_TRUE(Cast(0, 0, 0, 2000, 0, 0));
    EXPECT_FALSE(m_world.RemoveStaticBox(0));
    EXPECT_FALSE(m_world.RemoveStaticBox(-7));
}

TEST_F(PhysicsModuleTest, RemoveAllEmptiesTheWorld)
{
    AddBox(1000, 0, 0);
    AddBox(-1000, 0, 0);
    EXPECT_EQ(m_world.GetBodyCount(), 2);
    m_world.RemoveAllBodies();
    EXPECT_EQ(m_world.GetBodyCount(), 0);
    EXPECT_FALSE(Cast(-2000, 0, 0, 2000, 0, 0));
}

TEST_F(PhysicsModuleTest, BoxesWithoutSizeOrWithBadNumbersAreRefusedWithAWarning)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        float centre[3], half[3];
    } cases[] = {
        {"no size", {0, 0, 0}, {0, 0, 0}},         {"flat", {0, 0, 0}, {50, 50, 0}},
        {"negative", {0, 0, 0}, {50, -50, 50}},    {"NaN size", {0, 0, 0}, {nan, 50, 50}},
        {"NaN centre", {nan, 0, 0}, {50, 50, 50}}, {"infinite centre", {0, inf, 0}, {50, 50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        EXPECT_EQ(m_world.AddStaticBox(c.centre, c.half), 0);
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    }
    // One spoiled entry of the rotation is enough for a refusal, as is a missing centre or size;
    // the final count shows that none of the bad boxes got in.
    VisMatrix3x3 broken;
    broken.m[1][1] = nan;
    const float centre[3] = {0, 0, 0};
    EXPECT_EQ(m_world.AddStaticBox(centre, kHalfMetre, broken), 0);
    EXPECT_EQ(m_world.AddStaticBox(nullptr, kHalfMetre), 0);
    EXPECT_EQ(m_world.AddStaticBox(centre, nullptr), 0);
    EXPECT_EQ(m_world.GetBodyCount(), 0);
}

TEST_F(PhysicsModuleTest, ARayFromInsideABoxSeesOnlyWhatLiesOutsideIt)
{
    AddBox(0, 0, 0);
    int wallOwner = 0;
    AddBox(1000, 0, 0, &wallOwner);
    // The ray starts at the centre of the first box, which is not reported, and goes on to the
    // wall. The shorter ray below only leaves the box and finds nothing.
    ASSERT_TRUE(Cast(0, 0, 0, 2000, 0, 0));
    EXPECT_EQ(m_hit.m_pUserData, &wallOwner);
    EXPECT_FALSE(Cast(0, 0, 0, 500, 0, 0));
}

TEST_F(PhysicsModuleTest, RaysWithoutLengthOrWithBadEndsFindNothing)
{
    AddBox(0, 0, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inside[3] = {0, 0, 0};
    const float outside[3] = {-500, 0, 0};
    const float broken[3] = {nan, 0, 0};
    EXPECT_FALSE(m_world.Raycast(outside, outside, m_hit)) << "no length";
    EXPECT_FALSE(m_world.Raycast(inside, inside, m_hit)) << "no length, inside the box";
    EXPECT_FALSE(m_world.Raycast(broken, outside, m_hit));
    EXPECT_FALSE(m_world.Raycast(outside, broken, m_hit));
    EXPECT_FALSE(m_world.Raycast(nullptr, outside, m_hit));
    EXPECT_FALSE(m_world.Raycast(outside, nullptr, m_hit));
}

TEST_F(PhysicsModuleTest, FarFromTheOriginHitsKeepCentimetreAccuracy)
{
    // A city is kilometres across: a kerb 3 km out must still be found to the centimetre.
    AddBox(300000, 200000, 0);
    ASSERT_TRUE(Cast(299000, 200000, 0, 301000, 200000, 0));
    // Near 300000 neighbouring floats are about 0.03 apart, so the millimetre of the other tests
    // is out of reach and a centimetre is allowed.
    EXPECT_NEAR(m_hit.m_vPoint[0], 299950.0f, 1.0f);
}

TEST_F(PhysicsModuleTest, AGroundBoxKilometresAcrossIsHitOnItsTopFaceToTheMillimetre)
{
    const float half[3] = {100000, 100000, 50};
    AddBox(0, 0, -50, nullptr, half);
    for (const float x : {0.0f, 300.0f, -25000.0f}) {
        ASSERT_TRUE(Cast(x, 200, 78, x, 200, -100));
        EXPECT_NEAR(m_hit.m_vPoint[2], 0.0f, kTolerance) << x;
    }
}

TEST_F(PhysicsModuleTest, AVerticalRayHitsTheTopOfABoxOfAnySizeAnywhereToTheMillimetre)
{
    // Half sizes from a kerb stone to a ground of 4 km across, slabs and cubes, at the origin and
    // kilometres out; the rays fall as a wheel's does, from under a metre above the top.
    const struct
    {
        float half, halfHeight, x, y;
    } boxes[] = {
        {50, 50, 0, 0},
        {1000, 50, 0, 0},
        {10000, 50, 0, 0},
        {100000, 50, 0, 0},
        {100000, 100000, 0, 0},
        {150000, 50, 0, 0},
        {200000, 50, 0, 0},
        {200000, 200000, 0, 0},
        {100000, 50, 250000, -180000},
        {200000, 50, -150000, 90000},
    };
    // Places across the top as fractions of the half size, towards every edge and corner.
    const float places[] = {0.0f, 0.013f,   -0.1f, 0.1f,   0.2371f, -0.38f,
                            0.5f, -0.6667f, 0.73f, -0.91f, 0.999f};
    for (const auto& box : boxes) {
        // Several of the boxes share the origin, so the previous one has to go or the rays could
        // hit it instead.
        m_world.RemoveAllBodies();
        const float half[3] = {box.half, box.half, box.halfHeight};
        // With its centre half a height below zero every box has its top at z = 0, whatever its
        // size.
        AddBox(box.x, box.y, -box.halfHeight, nullptr, half);
        int iWrong = 0;
        for (const float fx : places)
            for (const float fy : places) {
                // The minus sign in y means equal fractions fall on opposite sides. At 0.999 of a
                // half size of 50 the ray comes down 0.05 inside the edge.
                const float x = box.x + fx * box.half, y = box.y - fy * box.half;
                const bool bHit = Cast(x, y, 78, x, y, -100);
                // A ray that misses leaves the previous hit in m_hit, so bHit is asked first. The
                // top lies 78 below the start of a ray 178 long, which gives the fraction.
                const bool bRight = bHit && std::abs(m_hit.m_vPoint[2]) < kTolerance &&
                                    std::abs(m_hit.m_vPoint[0] - x) < kTolerance &&
                                    std::abs(m_hit.m_vPoint[1] - y) < kTolerance &&
                                    m_hit.m_vNormal[2] > 0.9999f &&
                                    std::abs(m_hit.m_fFraction - 78.0f / 178.0f) < 1e-4f;
                // The count goes up for every wrong ray, but only the first three of a box are
                // written out: there are 121 rays to a box, and one fault could fail them all.
                if (!bRight && iWrong++ < 3)
                    ADD_FAILURE() << "half size " << box.half << " at " << x << ", " << y << ": "
                                  << (bHit ? "" : "no hit, ") << "point z " << m_hit.m_vPoint[2]
                                  << ", normal z " << m_hit.m_vNormal[2];
            }
        EXPECT_EQ(iWrong, 0) << "of " << std::size(places) * std::size(places)
                             << " rays onto the box of half size " << box.half << " at " << box.x << ", "
                             << box.y;
    }
}

TEST_F(PhysicsModuleTest, TheApplicationHasOneWorld)
{
    EXPECT_EQ(&vPhysXModule::Instance(), &vPhysXModule::Instance());
}

} // namespace
