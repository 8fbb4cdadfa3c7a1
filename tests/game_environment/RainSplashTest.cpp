// Splashes: drops that pass the ground open rings there, never inside a rain-free volume; the
// rings grow, fade and give their places back, and a full group or a splash value of 0 opens none.
#include "engine/base/VRandom.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisMatrix3x3.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "game/environment/RainExclusion.h"
#include "game/environment/RainPGroup_cl.h"
#include "game/environment/SplatPGroup_cl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// Lies 200 under the camera and so within the 1600 high rain boxes used here, where falling drops
// can pass it.
constexpr float GROUND = -200.0f;
// The alpha is above 0 so that there is something left to fade, and the three equal colour values
// let a test recognise the drops' grey.
const uint8_t GREY[4] = {120, 120, 120, 30};

// Unlike the game's own volumes these are held by the fixture and handed to the rain directly, so
// the WeatherManager takes no part and needs no reset.
class RainSplashes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VRandom::Seed(5);
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0, 0, 0);
    }
    void TearDown() override
    {
        // The volumes are freed before the entities that own them are removed.
        m_volumes.clear();
        for (VisBaseEntity_cl* pEntity : m_entities)
            VisEntityManager::Instance().RemoveEntity(pEntity);
    }

    VisBaseEntity_cl* MakeEntity(const char* szClass, float x, float y, float z)
    {
        const float pos[3] = {x, y, z};
        VisBaseEntity_cl* pEntity = VisEntityManager::Instance().CreateEntity(szClass, pos);
        m_entities.push_back(pEntity);
        return pEntity;
    }

    // Full rain falling for a while onto the ground, every landing splashing.
    static std::vector<VisParticle_t> SplashesAfterRain(RainPGroup_cl& rain,
                                                        const RainPGroup_cl::ExclusionList& volumes)
    {
        // Turns chance off, so that the number of rings depends on the falling drops alone.
        rain.GetSplashes().SetSplashValue(1.0f);
        rain.SetGroundHeight(GROUND);
        rain.SetIntensity(1.0f);
        std::vector<VisParticle_t> all;
        for (int frame = 0; frame < 60; ++frame) {
            rain.Update(FRAME, volumes);
            // The rings are gathered after the rain has opened them and before the next step ages
            // them. A ring that lives for several frames is gathered in each of them, so the
            // result counts sightings, not separate rings.
            for (const VisParticle_t& p : rain.GetSplashes().GetParticles())
                if (p.m_bValid)
                    all.push_back(p);
            // The rain's update does not have to age its splashes for this; the loop does it, and
            // without this step the rings would hold their places and fill the group.
            rain.GetSplashes().Update(FRAME);
        }
        return all;
    }

    std::vector<VisBaseEntity_cl*> m_entities;
    RainPGroup_cl::ExclusionList m_volumes;
};

TEST_F(RainSplashes, DropsPassingTheGroundOpenRingsOnItAndNoGroundMeansNone)
{
    RainPGroup_cl rain(2000, 1600.0f);
    const std::vector<VisParticle_t> splashes = SplashesAfterRain(rain, m_volumes);
    ASSERT_GT(splashes.size(), 100u);
    for (const VisParticle_t& p : splashes) {
        ASSERT_FLOAT_EQ(p.m_vPosition[2], GROUND);
        ASSERT_EQ(p.m_Colour[0], p.m_Colour[1]); // the drops' grey
    }
    EXPECT_EQ(rain.GetSplashes().GetTexture()->GetName(), SplatPGroup_cl::TEXTURE);

    // The same rain without a ground height. Its splash value is 1 as well, so the missing ground
    // is what keeps the rings away.
    RainPGroup_cl dry(2000, 1600.0f);
    dry.GetSplashes().SetSplashValue(1.0f);
    dry.SetIntensity(1.0f);
    for (int frame = 0; frame < 60; ++frame)
        dry.Update(FRAME, m_volumes);
    EXPECT_EQ(dry.GetSplashes().GetUsedCount(), 0);
}

TEST_F(RainSplashes, NoRingOpensUnderACoveredAreaOrBesideAVehicle)
{
    auto* pRoof = static_cast<TriggerBoxEntity_cl*>(MakeEntity("TriggerBoxEntity_cl", 0, 0, 0));
    // The roof hangs 300 above the ground. Its volume still has to reach the ground, as the rings
    // open there and not at roof height.
    const float lo[3] = {-400, -400, 100}, hi[3] = {0, 400, 120};
    pRoof->SetTriggerBox(VisBoundingBox(lo, hi));
    m_volumes.push_back(std::make_unique<RainExclusion>());
    m_volumes.back()->Init(pRoof);
    // The bus stands at x = 400 with 100 to each side, and the reach of 200 along its length makes
    // x = 100 to 700 dry. Across, it ends at 100.
    VisBaseEntity_cl* pBus = MakeEntity("VisBaseEntity_cl", 400, 0, GROUND);
    const float busMin[3] = {-100, -100, 0}, busMax[3] = {100, 100, 300};
    m_volumes.push_back(std::make_unique<RainExclusion>());
    m_volumes.back()->Init(pBus, VisBoundingBox(busMin, busMax));

    RainPGroup_cl rain(4000, 1600.0f);
    const std::vector<VisParticle_t> splashes = SplashesAfterRain(rain, m_volumes);
    // Without this the loop below would also pass when no ring opened anywhere.
    ASSERT_GT(splashes.size(), 100u);
    for (const VisParticle_t& p : splashes) {
        const float x = p.m_vPosition[0], y = p.m_vPosition[1];
        // Comparing x and y is enough, since the rings lie on the one ground height.
        ASSERT_FALSE(x >= -400 && x <= 0 && y >= -400 && y <= 400) << x << ", " << y << " under the roof";
        ASSERT_FALSE(x >= 100 && x <= 700 && y >= -100 && y <= 100) << x << ", " << y << " by the bus";
    }
}

TEST_F(RainSplashes, ARingGrowsAndFadesThenGivesItsPlaceBack)
{
    SplatPGroup_cl splashes(8);
    splashes.SetSplashValue(1.0f);
    const float at[3] = {10, 20, 0};
    ASSERT_TRUE(splashes.Land(at, GREY));
    // The first landing takes place 0. The reference stays on that place, so the checks below
    // follow it through fading and reuse.
    const VisParticle_t& ring = splashes.GetParticles()[0];
    const float size = ring.m_fSize;
    const uint8_t alpha = ring.m_Colour[3];
    splashes.Update(0.1f);
    EXPECT_GT(ring.m_fSize, size);
    EXPECT_LT(ring.m_Colour[3], alpha);
    EXPECT_EQ(splashes.CountDrawn(), 1);

    // Together with the first step this makes 0.3 seconds, past the quarter of a second a ring
    // lives.
    splashes.Update(0.2f); // a ring lives a quarter of a second
    EXPECT_FALSE(ring.m_bValid);
    EXPECT_EQ(splashes.GetUsedCount(), 0);
    EXPECT_EQ(splashes.CountDrawn(), 0);
    // The place is free again, so the next landing takes it and does not move on to place 1.
    ASSERT_TRUE(splashes.Land(at, GREY));
    EXPECT_TRUE(ring.m_bValid) << "the faded ring's place is taken again";
}

TEST_F(RainSplashes, AFullGroupOpensNoMoreAndItsPlacesComeBackPastTheFreeList)
{
    // More places than the free list holds, so the used count finds the rest again.
    constexpr int CAPACITY = 600;
    SplatPGroup_cl splashes(CAPACITY);
    splashes.SetSplashValue(1.0f);
    const float at[3] = {0, 0, 0};
    for (int i = 0; i < CAPACITY; ++i)
        ASSERT_TRUE(splashes.Land(at, GREY));
    // A full group refuses the landing and leaves the rings it has alone.
    EXPECT_FALSE(splashes.Land(at, GREY));
    // A whole second is far beyond a ring's life, so all 600 places come free in one update.
    splashes.Update(1.0f);
    // The free list stops at its limit and the freed places beyond it are not written there.
    EXPECT_LE(splashes.GetFreeIndexCount(), SplatPGroup_cl::MAX_FREE_INDICES);
    // A second full round proves that no place was lost: one missing from both the free list and
    // the used count would make a landing fail here.
    for (int i = 0; i < CAPACITY; ++i)
        ASSERT_TRUE(splashes.Land(at, GREY)) << i;
    EXPECT_EQ(splashes.CountDrawn(), CAPACITY);
}

TEST_F(RainSplashes, TheSplashValueIsTheShareOfLandingsThatSplash)
{
    struct Case
    {
        // Held between 0 and 1, so -3 acts like 0 and 7 like 1.
        float value;
        // At a share of 0.1 about 100 rings are expected, and chance moves that by roughly 10, so
        // 60 to 140 is a wide enough band. At 0 and 1 there is no chance involved and both limits
        // are the same.
        int least, most; // rings of 1000 landings
    } cases[] = {{0.0f, 0, 0}, {0.1f, 60, 140}, {1.0f, 1000, 1000}, {-3.0f, 0, 0}, {7.0f, 1000, 1000}};
    const float at[3] = {0, 0, 0};
    for (const Case& c : cases) {
        // As many places as landings, so a refusal can come just from the splash value and not
        // from a full group.
        SplatPGroup_cl splashes(1000);
        splashes.SetSplashValue(c.value);
        int opened = 0;
        for (int i = 0; i < 1000; ++i)
            opened += splashes.Land(at, GREY);
        EXPECT_GE(opened, c.least) << c.value;
        EXPECT_LE(opened, c.most) << c.value;
    }
    // The share a new group starts with when nobody sets one.
    EXPECT_FLOAT_EQ(SplatPGroup_cl(1).GetSplashValue(), 0.1f);
}

TEST_F(RainSplashes, TheGroundIsTheTopOfTheModelBelowTheCameraButNotAVehicle)
{
    ScopedDataDirectories scoped;
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    RainPGroup_cl rain(10, 1600.0f);
    // An empty scene has no ground, and NO_GROUND is what tells the caller so.
    EXPECT_EQ(rain.FindGroundUnderCamera(m_volumes), RainPGroup_cl::NO_GROUND);

    VisBaseEntity_cl* pBlock = MakeEntity("VisBaseEntity_cl", 0, 0, -300); // 100 high
    pBlock->SetModelFile("Models\\Box.model");
    EXPECT_FLOAT_EQ(rain.FindGroundUnderCamera(m_volumes), -200.0f);

    // The top of this bus is at -50, nearer to the camera than the block's at -200, so it would
    // win if it were not left out.
    VisBaseEntity_cl* pBus = MakeEntity("VisBaseEntity_cl", 0, 0, -150);
    pBus->SetModelFile("Models\\Box.model");
    m_volumes.push_back(std::make_unique<RainExclusion>());
    // Owning one of the volumes in the list is what marks the entity as a vehicle; its model is
    // the same as the block's.
    m_volumes.back()->Init(pBus);
    EXPECT_FLOAT_EQ(rain.FindGroundUnderCamera(m_volumes), -200.0f) << "the bus is no ground";

    // Far below the rain box is out of reach.
    pBlock->SetPosition(0, 0, -5000);
    EXPECT_EQ(rain.FindGroundUnderCamera(m_volumes), RainPGroup_cl::NO_GROUND);
}

TEST_F(RainSplashes, AStretchedTurnedModelIsGroundWhereverItsOriginStands)
{
    ScopedDataDirectories scoped;
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    RainPGroup_cl rain(10, 1600.0f);
    // A box 100 across stretched to a deck 3000 long, its origin 1200 from the camera's column,
    // turned so the deck runs under the camera.
    VisBaseEntity_cl* pDeck = MakeEntity("VisBaseEntity_cl", 0, 1200, -300);
    pDeck->SetModelFile("Models\\Box.model");
    const float stretch[3] = {30.0f, 1.0f, 1.0f};
    pDeck->SetScaling(stretch);
    EXPECT_EQ(rain.FindGroundUnderCamera(m_volumes), RainPGroup_cl::NO_GROUND) << "it runs along x";
    pDeck->SetOrientation(90.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(rain.FindGroundUnderCamera(m_volumes), -200.0f) << "turned, it runs under the camera";
}

// The street and the blocks are static meshes: the top of the nearest under the camera is the
// ground, one beside the camera or around it is not.
TEST_F(RainSplashes, TheGroundIsAlsoTheTopOfTheStaticMeshBelowTheCamera)
{
    ScopedDataDirectories scoped;
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    VisStaticMesh_cl* pBox = VisStaticMesh_cl::LoadStaticMeshFile("Models\\Box.model"); // 100 wide and high
    ASSERT_NE(pBox, nullptr);
    RainPGroup_cl rain(10, 1600.0f);
    // The boxes stay in place from case to case. The street's top is -700 + 100 = -600. The box at
    // x = 300 starts at 250 and misses the camera. The one at x = 20 covers -30 to 70 and its top
    // at -200 is nearer. The last has its top at 50, over the camera, so -200 stays.
    const struct
    {
        const char* name;
        float x, z;   // where a box is placed
        float ground; // the ground found with it and the boxes before it
    } cases[] = {
        {"street far below", 0, -700, -600},
        {"beside the camera", 300, -300, -600},
        {"a block nearer below", 20, -300, -200},
        {"around the camera", 0, -50, -200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float position[3] = {c.x, 0, c.z};
        pBox->CreateInstance(VisMatrix3x3(), position)->ReComputeBoundingBoxes();
        EXPECT_FLOAT_EQ(rain.FindGroundUnderCamera(m_volumes), c.ground);
    }
    // The instances are not in m_entities, so TearDown would not remove them. They have to go
    // before the purge, because a mesh that still has instances is in use.
    VisSceneElementManager::Instance().RemoveAll();
    EXPECT_EQ(rain.FindGroundUnderCamera(m_volumes), RainPGroup_cl::NO_GROUND);
    VisStaticMesh_cl::PurgeUnusedMeshes();
}

} // namespace
