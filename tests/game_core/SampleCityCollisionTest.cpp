// The sample city as the physics sees it once a new game has started at home: the zones around
// the player stand in the physics world with their ground and blocks, and leave it with them.
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/app/GameManager.h"
#include "game/ui/MainMenu.h"
#include "support/GameFixture.h"

namespace {

// Zone 0_1 of tools/make_test_city.py: its first block, 1200 x 800 units, stands at 12500, 2500.
constexpr float kBlockWestWall = 12500.0f - 600.0f;
constexpr float kBlockY = 2500.0f;

class SampleCityCollisionTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
        StartNewGameFromMenu();
    }
    static const VisStaticMeshInstance_cl* HitInstance(const VRayHit& hit)
    {
        // The cast is unchecked: call this only for hits on static mesh instances, as the ground
        // and the blocks are.
        return static_cast<const VisStaticMeshInstance_cl*>(hit.m_pUserData);
    }
    static bool CastDown(float x, float y, VRayHit& hit)
    {
        // The ray runs from 500 above to 500 below zero height, so it crosses the ground at 0
        // halfway.
        const float from[3] = {x, y, 500.0f}, to[3] = {x, y, -500.0f};
        return vPhysXModule::Instance().Raycast(from, to, hit);
    }
};

TEST_F(SampleCityCollisionTest, ARayDownOntoTheStreetAtHomeHitsTheGroundAndOneAcrossHitsABlock)
{
    VRayHit hit;
    // Clear of the first block, which covers x 11900 to 13100 and y 2100 to 2900.
    ASSERT_TRUE(CastDown(15000.0f, 4000.0f, hit));
    EXPECT_NEAR(hit.m_vPoint[2], 0.0f, 0.5f);
    EXPECT_NEAR(hit.m_vNormal[2], 1.0f, 1e-3f);
    ASSERT_NE(hit.m_pUserData, nullptr);
    EXPECT_STREQ(HitInstance(hit)->GetObjectKey(), "Ground_0_1");

    // Runs along x towards the middle of the block and meets its west wall at 11900, after 900 of
    // its 1500 units. The wall faces the ray, hence the normal of -1.
    const float from[3] = {11000.0f, kBlockY, 500.0f}, to[3] = {12500.0f, kBlockY, 500.0f};
    ASSERT_TRUE(vPhysXModule::Instance().Raycast(from, to, hit));
    EXPECT_NEAR(hit.m_vPoint[0], kBlockWestWall, 0.5f);
    EXPECT_NEAR(hit.m_vNormal[0], -1.0f, 1e-3f);
    EXPECT_STREQ(HitInstance(hit)->GetObjectKey(), "Block_0_1_1");
}

TEST_F(SampleCityCollisionTest, ACrateDroppedOnTheStreetComesToRestOnTheGround)
{
    const float above[3] = {15000.0f, 4000.0f, 300.0f};
    VisBaseEntity_cl* pCrate = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", above);
    vPhysXObject crate(pCrate);
    // The box reaches from 0 to 100 above the entity's origin, so a crate at rest has its origin
    // at ground height, 0.
    const float centre[3] = {0, 0, 50}, half[3] = {50, 50, 50}; // standing on its origin
    ASSERT_TRUE(crate.CreateDynamicBox(centre, half, 50.0f, 0.0f));
    Run(180);
    EXPECT_NEAR(pCrate->GetPosition()[2], 0.0f, 2.0f);
    // A second stretch catches a crate that only passed through the right height while sinking or
    // bouncing.
    Run(60);
    EXPECT_NEAR(pCrate->GetPosition()[2], 0.0f, 2.0f) << "it did not stay";
}

TEST_F(SampleCityCollisionTest, AnUnloadedZoneNoLongerHoldsTheRayUp)
{
    VRayHit hit;
    // Shows that the ray does hit while the zone is loaded; otherwise the miss below would prove
    // nothing.
    ASSERT_TRUE(CastDown(15000.0f, 4000.0f, hit));
    VisZoneResource_cl* pZone = FindZoneByFileName("Zone_0_1");
    ASSERT_NE(pZone, nullptr);
    ASSERT_TRUE(pZone->IsLoaded());
    pZone->EnsureUnloaded();
    EXPECT_FALSE(CastDown(15000.0f, 4000.0f, hit));
    // Loading the zone again must bring its collision back as well.
    ASSERT_TRUE(pZone->EnsureLoaded());
    EXPECT_TRUE(CastDown(15000.0f, 4000.0f, hit));
}

} // namespace
