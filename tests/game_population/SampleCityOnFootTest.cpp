// The player on foot in a new game of the sample city, headless through the game module and only
// by his keys: walking from his home his steps sound of the plain ground and the distance he
// walks counts; the reset key puts him on the nearest footpath, but not under the covered stop.
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputActions.h"
#include "game/core/input/InputManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/Variable.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"
#include "support/OnFootGameFixture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

constexpr int kFramesPerSecond = 60; // the headless frame
// tools/make_test_city.py: under the covered stop's roof, and on the street north of the home,
// clear of the stop, the pickup and the blocks.
constexpr float kUnderTheRoof[3] = {14300.0f, 4300.0f, 20.0f};
constexpr float kOnTheStreet[3] = {16500.0f, 5500.0f, 20.0f};

class SampleCityOnFootTest : public OnFootGameFixture
{
protected:
    static glm::vec2 Ground() { return glm::vec2(glm::make_vec3(Character()->GetPosition())); }
    static void Place(const float at[3])
    {
        const float facing[3] = {1, 0, 0};
        Character()->SetPositionAndDirection(facing, at);
        Run(30);
    }
    static void PressReset() { Press(KeyOf(InputManager::GROUP_INTERACTION, INTERACTION_RESET_POSITION)); }
};

TEST_F(SampleCityOnFootTest, WalkingFromHomeHisStepsSoundOfThePlainGroundAndTheDistanceCounts)
{
    Variable* pWalked = GameStateManager::Instance().m_pGameState->FindVariable("V_WalkDist");
    ASSERT_NE(pWalked, nullptr);
    const float fBefore = pWalked->GetFloat();
    Keyboard().SetKeyDown(VKEY_W, true);
    int iPlaying = 0;
    for (int frame = 0; frame < kFramesPerSecond; ++frame) {
        Run();
        const VSoundObject* pWalk = Character()->GetWalkSound();
        iPlaying += pWalk && pWalk->IsPlaying() && !Character()->GetRunSound()->IsPlaying();
    }
    ASSERT_NE(Character()->GetWalkSound(), nullptr);
    EXPECT_EQ(Character()->GetWalkSound()->GetFileName(), "Sounds\\Walk\\terrainWalk.wav");
    EXPECT_GT(iPlaying, kFramesPerSecond / 2);
    Keyboard().SetKeyDown(VKEY_W, false);
    Run(2);
    EXPECT_FALSE(Character()->GetWalkSound()->IsPlaying());
    // A second at his walking pace of 1.4 m/s.
    EXPECT_NEAR(pWalked->GetFloat() - fBefore, 140.0f * KeyControlledCharacter::WALK_DISTANCE_SHARE, 0.0004f);
}

TEST_F(SampleCityOnFootTest, TheResetKeyPutsHimOnTheNearestFootpathButNotUnderTheCoveredStop)
{
    Place(kOnTheStreet);
    const PathPoint* pNearest = nullptr;
    for (const PathPoint* pPoint : PathManager::Instance().m_Points)
        if (pPoint->IsUsableBy(PathPoint::KIND_PEDESTRIAN) &&
            (!pNearest ||
             glm::distance(glm::make_vec3(pPoint->m_vPosition), glm::make_vec3(kOnTheStreet)) <
                 glm::distance(glm::make_vec3(pNearest->m_vPosition), glm::make_vec3(kOnTheStreet))))
            pNearest = pPoint;
    ASSERT_NE(pNearest, nullptr) << "the sample city has no footpath";
    ASSERT_GT(glm::distance(glm::vec2(glm::make_vec3(pNearest->m_vPosition)), Ground()), 100.0f);
    PressReset();
    EXPECT_LT(glm::distance(Ground(), glm::vec2(glm::make_vec3(pNearest->m_vPosition))), 1.0f);
    EXPECT_GT(Character()->GetPosition()[2], pNearest->m_vPosition[2] + 50.0f) << "not put above it";

    Place(kUnderTheRoof);
    PressReset();
    EXPECT_LT(glm::distance(Ground(), glm::vec2(glm::make_vec3(kUnderTheRoof))), 1.0f);
}

} // namespace
