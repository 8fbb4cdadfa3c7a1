// The water of a world scene: the pond of tests/fixtures/onfoot/Pond.vscene, loaded as the game
// loads its world, is the water the player wades in; where it is deeper than he is tall he is
// put back on the nearest footpath.
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/VisMirror_cl.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "support/GameFixture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <filesystem>
#include <string>

namespace {

constexpr int kFramesPerSecond = 60; // the headless frame

class PondSceneTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        const std::string fixtures = std::string(SOLVARA_FIXTURES) + "/onfoot";
        VFileManager::Instance().AddDataDirectory(fixtures);
        std::filesystem::copy_file(fixtures + "/Pond.vscene", m_home / "world/Solvara.vscene",
                                   std::filesystem::copy_options::overwrite_existing);
        GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
        Run(2);
        ASSERT_TRUE(GameManager::Instance().m_bGameRunning);
        PathManager::ClearPoints(PathManager::Instance().m_Points);
    }
    void TearDown() override
    {
        VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(VKEY_W, false);
        PathManager::ClearPoints(PathManager::Instance().m_Points);
        GameFixture::TearDown();
    }
    static void AddPoint(const glm::vec3& at, bool bPedestrians)
    {
        auto* pPoint = new PathPoint();
        std::copy_n(&at.x, 3, pPoint->m_vPosition);
        pPoint->m_bCanBeUsedByPedestrians = bPedestrians;
        pPoint->m_bCanBeUsedByCars = !bPedestrians;
        PathManager::Instance().m_Points.push_back(pPoint);
    }
};

TEST_F(PondSceneTest, TheScenesWaterIsTheGamesWater)
{
    const VisMirror_cl* pWater = GameManager::Instance().m_pWaterMirror;
    ASSERT_NE(pWater, nullptr) << "the world load found no water";
    EXPECT_EQ(pWater, VisSceneElementManager::Instance().FindElementByKey(&VisMirror_cl::s_Type, "water"));
    const VisBoundingBox box = pWater->GetBoundingBox();
    EXPECT_FLOAT_EQ(box.min[0], 200.0f);
    EXPECT_FLOAT_EQ(box.max[0], 1000.0f);
    EXPECT_FLOAT_EQ(box.min[1], -200.0f);
    EXPECT_FLOAT_EQ(box.max[1], 200.0f);
    EXPECT_FLOAT_EQ(box.max[2], 0.0f);
}

TEST_F(PondSceneTest, HeWadesIntoThePondAndWhereItIsTooDeepIsPutOnTheNearestFootpath)
{
    AddPoint({100, 150, 0}, false); // the cars' point is nearer
    AddPoint({-100, 150, 0}, true);
    AddPoint({-3000, 0, 0}, true);
    const float at[3] = {0.0f, 0.0f, 5.0f}, facing[3] = {1.0f, 0.0f, 0.0f};
    auto* pCharacter = static_cast<KeyControlledCharacter*>(VisEntityManager::Instance().CreateEntity(
        KeyControlledCharacter::s_Type.m_szName, at, "Models\\Characters\\Player\\Player.MODEL",
        "m_szModelName = Models\\Characters\\Player\\Player"));
    Run(30); // he lands on the paving
    pCharacter->SetPositionAndDirection(facing, at);
    Run(2);
    EXPECT_EQ(pCharacter->m_iControlFlags & KeyControlledCharacter::CONTROL_OVER_WATER, 0u);

    // Walking on into the pond: in its shallows he wades, beyond them he sinks.
    VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(VKEY_W, true);
    bool bWaded = false, bPutBack = false;
    float fFurthest = 0.0f;
    for (int frame = 0; frame < 20 * kFramesPerSecond && !bPutBack; ++frame) {
        Run();
        const glm::vec3 now = glm::make_vec3(pCharacter->GetPosition());
        fFurthest = std::max(fFurthest, now.x);
        bWaded |= (pCharacter->m_iControlFlags & KeyControlledCharacter::CONTROL_OVER_WATER) &&
                  !(pCharacter->m_iControlFlags & KeyControlledCharacter::CONTROL_UNDER_WATER);
        bPutBack = glm::distance(glm::vec2(now), glm::vec2(-100, 150)) < 20.0f;
    }
    VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(VKEY_W, false);
    EXPECT_TRUE(bWaded) << "he never stood in the shallows";
    EXPECT_GT(fFurthest, 600.0f) << "he never reached the deep water";
    ASSERT_TRUE(bPutBack) << "he was not put on the footpath; furthest x " << fFurthest;
    // A metre above the point, and out of the water from the next frame on.
    EXPECT_NEAR(pCharacter->GetPosition()[2], KeyControlledCharacter::RESET_HEIGHT, 20.0f);
    Run();
    EXPECT_EQ(pCharacter->m_iControlFlags & KeyControlledCharacter::CONTROL_OVER_WATER, 0u);
}

} // namespace
