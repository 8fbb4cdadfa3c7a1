// Rain-free volumes: a vehicle's body reaches sideways and downwards and follows the vehicle,
// covered areas keep the ground dry, no drop stays inside a volume, and every record has one
// owner that frees it once.
#include "game/environment/RainExclusion.h"
#include "engine/base/VRandom.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "game/core/app/GameApp.h"
#include "game/environment/RainPGroup_cl.h"
#include "game/environment/WeatherManager.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// With a zero margin a point counts as inside just where the volume's own bounds hold it.
const float NO_MARGIN[3] = {0, 0, 0};
// A bus: 1200 long (x), 250 wide (y), 350 high (z), its origin at the floor's centre.
const float BUS_MIN[3] = {-600, -125, 0};
const float BUS_MAX[3] = {600, 125, 350};

// The volumes live in the WeatherManager singleton and the entities in the VisEntityManager one,
// and both outlive a test. TearDown has to clear what the test put into them, or the next test
// would start with leftover volumes and its counts would be wrong.
class RainExclusions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed seed gives the random drops the same course in each run, so a failing frame can
        // be reproduced.
        VRandom::Seed(99);
        // The rain box goes with the main camera, which the tests share, so each test starts with
        // it at the origin.
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0, 0, 0);
    }
    void TearDown() override
    {
        // The volumes go first, while the entities that own them still exist.
        Weather().ResetSceneState();
        for (VisBaseEntity_cl* pEntity : m_entities)
            VisEntityManager::Instance().RemoveEntity(pEntity);
    }

    static WeatherManager& Weather() { return WeatherManager::Instance(); }

    // Notes the entity in m_entities so that TearDown removes it. A test that removes an entity
    // itself must also clear that list, or TearDown would hand the manager the same pointer a
    // second time.
    VisBaseEntity_cl* MakeEntity(const char* szClass, float x, float y, float z)
    {
        const float pos[3] = {x, y, z};
        VisBaseEntity_cl* pEntity = VisEntityManager::Instance().CreateEntity(szClass, pos);
        m_entities.push_back(pEntity);
        return pEntity;
    }
    VisBaseEntity_cl* MakeBus(float x, float y, float z) { return MakeEntity("VisBaseEntity_cl", x, y, z); }
    // The bus has no model set here, so its box is passed in; the overload without a box takes the
    // bounds from the owner instead.
    RainExclusion* AddBusVolume(VisBaseEntity_cl* pBus)
    {
        return Weather().AddRainExclusion(pBus, VisBoundingBox(BUS_MIN, BUS_MAX));
    }

    static bool Contains(RainExclusion* pVolume, float x, float y, float z)
    {
        const float point[3] = {x, y, z};
        return pVolume->ContainsPoint(point, NO_MARGIN);
    }

    std::vector<VisBaseEntity_cl*> m_entities;
};

struct ReachCase
{
    // Printed when a case fails, since the cases of a table share one check in a loop.
    const char* what;
    float point[3];
    bool inside;
};

TEST_F(RainExclusions, AVehicleVolumeReachesSidewaysAndFarBelowButHardlyAbove)
{
    // Each limit is probed one unit to either side. Along x the nose at 600 plus a reach of 200
    // gives 800, so 799 is dry and 801 is not. Downwards the reach is 1000 from the floor at 0,
    // upwards it is 30 over the roof at 350, which gives 380. Along y the volume ends with the
    // body at 125.
    const ReachCase cases[] = {
        {"inside the body", {0, 0, 100}, true},          {"200 past the nose", {799, 0, 100}, true},
        {"beyond the side reach", {801, 0, 100}, false}, {"no reach along y", {0, 126, 100}, false},
        {"1000 below the floor", {0, 0, -999}, true},    {"deeper than that", {0, 0, -1001}, false},
        {"30 above the roof", {0, 0, 379}, true},        {"higher than that", {0, 0, 381}, false},
    };
    // With the bus at the origin and not turned, the case points can be read as the bus's own
    // coordinates.
    RainExclusion* pVolume = AddBusVolume(MakeBus(0, 0, 0));
    for (const ReachCase& c : cases)
        EXPECT_EQ(Contains(pVolume, c.point[0], c.point[1], c.point[2]), c.inside) << c.what;
}

TEST_F(RainExclusions, AVehicleGivenNoBoxIsDryThroughoutItsModelsCollisionBox)
{
    ScopedDataDirectories scoped;
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    VisBaseEntity_cl* pBus = MakeBus(0, 0, 0);
    pBus->SetModelFile("Models\\Box.model"); // 100 wide and high, standing on its origin
    ASSERT_NE(pBus->GetMesh(), nullptr);
    // A placeholder need not have the box that the cases below are worked out from, so the test
    // stops here if the real model did not load.
    ASSERT_FALSE(pBus->GetMesh()->IsPlaceholder());
    // The model reaches 50 to each side and 100 up. The same reaches as for a given box apply: 50
    // + 200 = 250 along x, 100 + 30 = 130 upwards, and nothing beyond 50 along y.
    const ReachCase cases[] = {
        {"inside the body", {0, 0, 50}, true},          {"30 above the roof", {0, 0, 129}, true},
        {"higher than that", {0, 0, 131}, false},       {"200 past the front", {249, 0, 50}, true},
        {"beyond the side reach", {251, 0, 50}, false}, {"no reach along y", {0, 51, 50}, false},
    };
    RainExclusion* pVolume = Weather().AddRainExclusion(pBus);
    for (const ReachCase& c : cases)
        EXPECT_EQ(Contains(pVolume, c.point[0], c.point[1], c.point[2]), c.inside) << c.what;
}

// The covered stop's roof is the box model scaled: its dry ground is as large as the roof.
TEST_F(RainExclusions, AScaledModelKeepsItsScaledBoxDry)
{
    ScopedDataDirectories scoped;
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    VisBaseEntity_cl* pRoof = MakeBus(0, 0, 300);
    pRoof->SetModelFile("Models\\Box.model");
    const float scaling[3] = {6, 3, 0.2f};
    // The roof is scaled before its volume is registered, so this test says nothing about a
    // scaling that changes afterwards.
    pRoof->SetScaling(scaling);
    RainExclusion* pVolume = Weather().AddRainExclusion(pRoof);
    // The 100 wide box becomes 600 by 300 and 20 thick. Half the length plus the reach is 300 +
    // 200 = 500, half the width is 150, and the top is at 300 + 20 + 30 = 350. The ground at 0
    // lies 300 under the roof, well within the downward reach of 1000.
    const ReachCase cases[] = {
        {"under the roof's far side", {0, 140, 0}, true},  {"past the roof's side", {0, 160, 0}, false},
        {"under its end, reaching on", {480, 0, 0}, true}, {"beyond the reach", {510, 0, 0}, false},
        {"just over the thin roof", {0, 0, 345}, true},    {"higher", {0, 0, 360}, false},
    };
    for (const ReachCase& c : cases)
        EXPECT_EQ(Contains(pVolume, c.point[0], c.point[1], c.point[2]), c.inside) << c.what;
}

TEST_F(RainExclusions, AMarginWidensTheVolume)
{
    RainExclusion* pVolume = AddBusVolume(MakeBus(0, 0, 0));
    // The point is 25 outside the body's side at 125. A margin of 50 moves that side to 175 and
    // takes the point in.
    const float point[3] = {0, 150, 100};
    const float margin[3] = {0, 50, 0};
    EXPECT_FALSE(pVolume->ContainsPoint(point, NO_MARGIN));
    EXPECT_TRUE(pVolume->ContainsPoint(point, margin));
}

TEST_F(RainExclusions, AVehicleVolumeFollowsItsVehicleAsItDrivesAndTurns)
{
    VisBaseEntity_cl* pBus = MakeBus(0, 0, 0);
    RainExclusion* pVolume = AddBusVolume(pBus);
    // 700 is past the nose at 600 but within the reach that ends at 800.
    EXPECT_TRUE(Contains(pVolume, 700, 0, 100));

    // Nothing is called on the volume between the move and the checks, so it must work from its
    // owner's current placement when asked, not from one stored at registration.
    pBus->SetPosition(5000, 2000, 0);
    EXPECT_FALSE(Contains(pVolume, 700, 0, 100));
    EXPECT_TRUE(Contains(pVolume, 5700, 2000, 100));

    // Turned a quarter round, the long axis now runs along y.
    pBus->SetOrientation(90, 0, 0);
    // After the turn the bus covers just 125 to each side of x = 5000, so 5700 is out, while along
    // y the reach now ends at 2000 + 800 = 2800 and takes 2700 in.
    EXPECT_FALSE(Contains(pVolume, 5700, 2000, 100));
    EXPECT_TRUE(Contains(pVolume, 5000, 2700, 100));
}

TEST_F(RainExclusions, ACoveredAreaKeepsTheGroundUnderItDry)
{
    auto* pTrigger = static_cast<TriggerBoxEntity_cl*>(MakeEntity("TriggerBoxEntity_cl", 0, 0, 0));
    ASSERT_NE(pTrigger, nullptr);
    // The box hangs in the air from 200 to 400, so the ground at 0 is outside it until the volume
    // is made.
    const float lo[3] = {-500, -500, 200};
    const float hi[3] = {500, 500, 400};
    pTrigger->SetTriggerBox(VisBoundingBox(lo, hi));
    RainExclusion* pVolume = Weather().AddRainExclusion(pTrigger);
    // Registering changes the trigger entity itself: the bottom of its own box is pulled down to
    // GROUND_DEPTH, and whoever reads that box later sees the deeper one.
    EXPECT_FLOAT_EQ(pTrigger->GetTriggerBox().min[2], RainExclusion::GROUND_DEPTH);
    EXPECT_TRUE(Contains(pVolume, 0, 0, 0));
    EXPECT_TRUE(Contains(pVolume, 0, 0, 300));
    // A covered area gets none of the extra reach of a vehicle. One unit over the top at 400 is
    // already out, and so is x = 600, which a side reach of 200 from 500 would have held.
    EXPECT_FALSE(Contains(pVolume, 0, 0, 401));
    EXPECT_FALSE(Contains(pVolume, 600, 0, 300));
}

TEST_F(RainExclusions, NoDropStaysInsideARegisteredVolume)
{
    VisBaseEntity_cl* pBus = MakeBus(0, 0, -200);
    RainExclusion* pVolume = AddBusVolume(pBus);
    RainPGroup_cl rain(5000, 1600.0f);
    rain.SetIntensity(1.0f);
    // In two seconds the bus goes from x = -600 to 590, so drops meet its volume from the front as
    // well as from above.
    for (int frame = 0; frame < 120; ++frame) {
        // The bus drives through the rain box; the dry space moves with it.
        pBus->SetPosition(frame * 10.0f - 600.0f, 0, -200);
        // The rain is updated after the bus has moved. The other way round, the bus would drive
        // over drops that had already been placed for this frame and the check below would fail.
        rain.Update(FRAME, Weather().m_RainExclusions);
        for (const RainParticle& p : rain.GetParticles()) {
            // Places without a living drop are skipped, as their position means nothing.
            if (p.m_bValid) {
                ASSERT_FALSE(pVolume->ContainsPoint(p.m_vPosition, NO_MARGIN)) << "frame " << frame;
            }
        }
    }
}

TEST_F(RainExclusions, RemovingAnEntitysVolumesRemovesAllOfThemAndOnlyThem)
{
    VisBaseEntity_cl* pBus = MakeBus(0, 0, 0);
    VisBaseEntity_cl* pTram = MakeBus(3000, 0, 0);
    AddBusVolume(pBus);
    AddBusVolume(pTram);
    // The bus is registered again after the tram, so its two records are not neighbours and a
    // removal that stopped at the first match, or took a run of them, would be caught.
    AddBusVolume(pBus);
    Weather().RemoveRainExclusion(pBus);
    ASSERT_EQ(Weather().m_RainExclusions.size(), 1u);
    EXPECT_EQ(Weather().m_RainExclusions.front()->GetOwner(), pTram);
    // A null entity matches no record and leaves the tram's volume alone.
    Weather().RemoveRainExclusion(nullptr);
    EXPECT_EQ(Weather().m_RainExclusions.size(), 1u);
}

TEST_F(RainExclusions, ANullOwnerRegistersNothing)
{
    // The caller gets null back and must not use the result unchecked when the owner may be
    // missing.
    EXPECT_EQ(Weather().AddRainExclusion(nullptr), nullptr);
    EXPECT_TRUE(Weather().m_RainExclusions.empty());
}

TEST_F(RainExclusions, TheSceneResetFreesEveryRecordOnceAndLeavesNothingToFreeAgain)
{
    VisBaseEntity_cl* pBus = MakeBus(0, 0, 0);
    AddBusVolume(pBus);
    AddBusVolume(pBus);
    Weather().ResetSceneState();
    EXPECT_TRUE(Weather().m_RainExclusions.empty());
    // The vehicle's own removal after the world unload finds nothing left to free.
    Weather().RemoveRainExclusion(pBus);
    // A list that still held freed pointers would have them freed again here.
    Weather().ResetSceneState();
    EXPECT_TRUE(Weather().m_RainExclusions.empty());
}

TEST_F(RainExclusions, AVolumeWhoseOwnerLeftTheSceneKeepsNoPointDry)
{
    VisBaseEntity_cl* pBus = MakeBus(0, 0, 0);
    RainExclusion* pVolume = AddBusVolume(pBus);
    VisEntityManager::Instance().RemoveEntity(pBus);
    // The bus is already gone, so TearDown must not remove it again.
    m_entities.clear();
    // The record outlives its owner in the list. It must notice that the owner is gone, as it
    // still gets asked about points until it is removed.
    EXPECT_FALSE(Contains(pVolume, 0, 0, 100));
    RainPGroup_cl rain(100, 800.0f);
    rain.SetIntensity(1.0f);
    rain.Update(FRAME, Weather().m_RainExclusions);
    // Index 99 is the last of 100 drops, so the update got through a list with an ownerless volume
    // and kept that drop alive.
    EXPECT_EQ(rain.GetHighestIndex(), 99);
}

TEST_F(RainExclusions, TheRainIsMadeFromTheParticleCountAndTheUsersDetailUpToTheMostDrops)
{
    constexpr int MOST = WeatherManager::MAX_RAIN_PARTICLES;
    struct Case
    {
        int count;
        float detail;
        float boxSize;
        int capacity;
        int warnings;
    };
    // The capacity is count times detail, held between 0 and MOST: 1500 x 0.5 gives 750 and 2000 x
    // 100000 gives MOST. Cutting down to MOST warns once, while negative products and NaN quietly
    // give 0. Reaching MOST exactly is no cut and does not warn, and a box size of 0 leaves the
    // count as it is.
    const Case cases[] = {{1500, 1.0f, 800.0f, 1500, 0},
                          {1500, 0.5f, 800.0f, 750, 0},
                          {1500, 0.0f, 800.0f, 0, 0},
                          {-10, 1.0f, 800.0f, 0, 0},
                          {100, 1.0f, 0.0f, 100, 0},
                          {MOST, 1.0f, 800.0f, MOST, 0},
                          {MOST + 1, 1.0f, 800.0f, MOST, 1},
                          {100000000, 1.0f, 800.0f, MOST, 1},
                          {2147483647, 1.0f, 800.0f, MOST, 1},
                          {2000, 100000.0f, 800.0f, MOST, 1},
                          {2000, -1.0f, 800.0f, 0, 0},
                          {2000, 1e30f, 800.0f, MOST, 1},
                          {2000, std::numeric_limits<float>::infinity(), 800.0f, MOST, 1},
                          {2000, std::numeric_limits<float>::quiet_NaN(), 800.0f, 0, 0}};
    VSmartPtr<GameApp> spApp = new GameApp();
    // The user's detail is read through this global, which does not keep the app alive; spApp does
    // that until the test ends.
    g_pGameApp = spApp.GetPtr();
    for (const Case& c : cases) {
        // Made anew for each case, so the warnings of one case are not counted in the next.
        MessageCapture log;
        g_pGameApp->m_Settings.ParticleDetail = c.detail;
        Weather().m_iParticleCount = c.count;
        Weather().m_fWeatherBoxSize = c.boxSize;
        Weather().CreateRainParticles();
        // Even a capacity of 0 gives a group, so an empty rain is a group without drops and not a
        // null pointer.
        ASSERT_NE(Weather().GetRainGroup(), nullptr);
        EXPECT_EQ(Weather().GetRainGroup()->GetCapacity(), c.capacity) << c.count << " x " << c.detail;
        EXPECT_EQ(log.Count(VMessageLevel::Warning), c.warnings) << c.count << " x " << c.detail;
    }
    // Cleared before spApp lets go of the app at the end of the scope, so the global does not
    // point to a freed object.
    g_pGameApp = nullptr;
    // These settings belong to the singleton and would otherwise carry the last case's values into
    // later tests.
    Weather().m_iParticleCount = 2000;
    Weather().m_fWeatherBoxSize = 1024.0f;
}

} // namespace
