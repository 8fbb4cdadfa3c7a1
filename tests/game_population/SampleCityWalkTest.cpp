// Walkers on the sample city's pavements in a new game, headless through the game module, with
// the AI sending out nobody else: one stands at the kerb of the crossing while its walk light
// shows red and crosses once the light's phase turns it green, and walkers left to the network
// for minutes keep walking, never ending at a point that leads nowhere.
#include "engine/base/VFourCC.h"
#include "game/core/SpawnRequest.h"
#include "game/population/AIManager.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/CharacterAIController.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/TrafficController.h"
#include "game/population/TrafficManager.h"
#include "support/GameFixture.h"
#include "support/SampleCity.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <functional>

namespace {

constexpr int kFramesPerSecond = 60; // the headless frame
constexpr const char* kWalker = "Models\\Pedestrian\\AnnaL\\model";
constexpr float kKerb = 150.0f; // how far from its kerb's point a walker waiting there stands

class SampleCityWalkTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
        StartNewGameFromMenu();
        AIManager::Instance().m_Config.MaxAICount = 0;
        Run();
    }
    // A walker the entity loader makes at the point, as the AI manager asks for one.
    static CharacterAIController* SpawnWalker(PathPoint& start)
    {
        CharacterSpawnRequest request;
        request.type = VFourCC("PEDS");
        request.modelName = kWalker;
        std::copy_n(start.m_vPosition, 3, request.position);
        request.startPoint = &start;
        PostCreateCharacterMessage(request);
        Run();
        const std::vector<AIController*>& agents = AIManager::Instance().GetAgents();
        return agents.empty() ? nullptr : dynamic_cast<CharacterAIController*>(agents.back());
    }
    static bool IsRegistered(const AIController* pAgent)
    {
        const std::vector<AIController*>& agents = AIManager::Instance().GetAgents();
        return std::find(agents.begin(), agents.end(), pAgent) != agents.end();
    }
    static float GroundDistance(const AIController& walker, const PathPoint& point)
    {
        const float* at = walker.m_pCharacter->GetPosition();
        return glm::distance(glm::vec2(at[0], at[1]), glm::vec2(point.m_vPosition[0], point.m_vPosition[1]));
    }
    // Frames until the condition holds or the seconds are up; whether it held.
    static bool RunUntil(const std::function<bool()>& done, float fSeconds)
    {
        for (int i = 0; i < int(fSeconds * kFramesPerSecond); ++i) {
            Run();
            if (done())
                return true;
        }
        return false;
    }
};

TEST_F(SampleCityWalkTest, AWalkerWaitsAtTheKerbWhileTheCrossingIsRedAndCrossesAtGreen)
{
    PathPoint* pBranch = SampleCity::PointNamed("Way_0");
    PathPoint* pKerb = SampleCity::PointNamed("Way_Crossing");
    const PathPoint* pFarKerb = SampleCity::PointNamed("Way_Crossed");
    const TrafficController* pLight = SampleCity::Light(SampleCity::WALK_LIGHT);
    ASSERT_TRUE(pBranch && pKerb && pFarKerb && pLight);
    const TrafficPhase* pPhase = TrafficManager::Instance().GetPhase(pLight->m_ePhaseType);
    ASSERT_NE(pPhase, nullptr);
    // A new game starts in the cars' phase: the walk light is red.
    ASSERT_FALSE(pPhase->m_bActive);
    ASSERT_EQ(pLight->GetLampState(), TrafficController::LAMP_STOP);
    CharacterAIController* pWalker = SpawnWalker(*pBranch);
    ASSERT_NE(pWalker, nullptr);
    // With a cup in his hand, which stands him by a play of its own.
    static_cast<AnimatedCharacter_cl*>(pWalker->m_pCharacter)->SetHeldItem(AnimatedCharacter_cl::ITEM_CUP);
    // At the pavement's branch the walker takes the crossing.
    pWalker->m_pNextPoint = pKerb;

    ASSERT_TRUE(RunUntil([&] { return pWalker->m_pPreviousPoint == pKerb; }, 20.0f))
        << "never reached the kerb";
    ASSERT_FALSE(pPhase->m_bActive) << "the walker took too long to test the red light";
    // It stands at the kerb for as long as its light is red.
    int iRedFrames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (pPhase->m_bActive)
                return true;
            ++iRedFrames;
            EXPECT_EQ(pLight->GetLampState(), TrafficController::LAMP_STOP);
            EXPECT_EQ(pWalker->m_pPreviousPoint, pKerb);
            EXPECT_LT(GroundDistance(*pWalker, *pKerb), kKerb) << "walked off the kerb at red";
            return false;
        },
        40.0f))
        << "the walk light never turned green";
    EXPECT_GT(iRedFrames, 5 * kFramesPerSecond);
    EXPECT_EQ(pWalker->m_iMotion, CharacterAIController::MOTION_STAND);

    // Green: across to the far kerb within the walk light's phase.
    ASSERT_TRUE(RunUntil([&] { return pWalker->m_pPreviousPoint == pFarKerb; }, 15.0f))
        << "still " << GroundDistance(*pWalker, *pFarKerb) << " from the far kerb";
    EXPECT_TRUE(pPhase->m_bActive);
    EXPECT_EQ(pLight->GetLampState(), TrafficController::LAMP_WALK);
    EXPECT_TRUE(IsRegistered(pWalker));
}

// A walker started on each side of the road walks the pavements for five game minutes, going on
// from every point it reaches.
TEST_F(SampleCityWalkTest, WalkersLeftToThePavementsWalkOnForMinutes)
{
    std::vector<CharacterAIController*> walkers;
    for (const char* szStart : {"Walk_0_0", "Walk_1_0"}) {
        PathPoint* pStart = SampleCity::PointNamed(szStart);
        ASSERT_NE(pStart, nullptr) << szStart;
        walkers.push_back(SpawnWalker(*pStart));
        ASSERT_NE(walkers.back(), nullptr) << szStart;
    }
    std::vector<int> arrivals(walkers.size());
    std::vector<const PathPoint*> last(walkers.size());
    std::vector<std::string> heading(walkers.size());
    for (int frame = 0; frame < 5 * 60 * kFramesPerSecond; ++frame) {
        Run();
        for (size_t i = 0; i < walkers.size(); ++i) {
            ASSERT_TRUE(IsRegistered(walkers[i]))
                << "walker " << i << " removed after " << frame << " frames, on its way to " << heading[i];
            arrivals[i] += walkers[i]->m_pPreviousPoint != last[i];
            last[i] = walkers[i]->m_pPreviousPoint;
            heading[i] = walkers[i]->m_pTargetPoint->m_szName;
        }
    }
    // A lap of either loop has seven or eight points and takes two or three minutes.
    for (size_t i = 0; i < walkers.size(); ++i)
        EXPECT_GE(arrivals[i], 10) << "walker " << i << " stood still";
}

} // namespace
