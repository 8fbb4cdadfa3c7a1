// The AI manager in a running game, headless through the game module: AI vehicles made from
// their prefabs go with every part the prefab made, and a new game in the sample city fills the
// sectors round the camera within the limits, loses the agents left behind and leaves none when
// the world goes.
#include "engine/base/VFourCC.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/SpawnRequest.h"
#include "game/core/app/EntityLoader.h"
#include "game/population/AIController.h"
#include "game/population/AIManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/vehicles/VehicleManager.h"
#include "support/GameFixture.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <map>

namespace {

class AIManagerGameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
    }
    static AIManager& AI() { return AIManager::Instance(); }
    static int EntityCount() { return VisEntityManager::Instance().GetEntityCount(); }
    // Every entity below the agents' entities, themselves included.
    static std::vector<const VisBaseEntity_cl*> AgentTrees()
    {
        std::vector<const VisBaseEntity_cl*> tree;
        std::function<void(const VisObject3D_cl&)> collect = [&](const VisObject3D_cl& object) {
            if (const auto* pEntity = dynamic_cast<const VisBaseEntity_cl*>(&object))
                tree.push_back(pEntity);
            for (const VisObject3D_cl* pChild : object.GetChildren())
                collect(*pChild);
        };
        for (const VisBaseEntity_cl* pEntity : AI().GetAgentEntities())
            collect(*pEntity);
        return tree;
    }
    static int LiveOf(const std::vector<const VisBaseEntity_cl*>& entities)
    {
        return int(std::count_if(entities.begin(), entities.end(), [](const VisBaseEntity_cl* p) {
            return VisEntityManager::Instance().Contains(p);
        }));
    }
};

// Each removal of an AI vehicle made from its prefab leaves the scene as it was before it came.
TEST_F(AIManagerGameTest, AnAIVehicleGoesWithEveryPartItsPrefabMade)
{
    StartGameWithoutSpawns();
    PathPoint start, next;
    for (PathPoint* pPoint : {&start, &next})
        pPoint->m_bCanBeUsedByCars = 1;
    start.m_vPosition[1] = 500.0f;
    next.m_vPosition[1] = 3000.0f;
    start.m_pStraight = &next;
    const struct
    {
        const char* how;
        int cars;
        std::function<void()> remove;
    } cases[] = {{"RemoveAgent", 1, [] { AI().RemoveAgent(AI().GetAgents().front()); }},
                 {"RemoveRoadVehicles", 3, [] { AI().RemoveRoadVehicles(); }},
                 {"in a frame", 2, [] {
                      VisEntityManager::Instance().BeginFrame();
                      AI().RemoveRoadVehicles();
                      VisEntityManager::Instance().EndFrame();
                  }}};
    for (const auto& c : cases) {
        const int before = EntityCount();
        for (int i = 0; i < c.cars; ++i) {
            VehicleSpawnRequest request;
            request.type = VFourCC("VCAR");
            request.name = "Sedan";
            request.category = AIController::KIND_CAR;
            request.startPoint = &start;
            PostCreateVehicleMessage(request);
        }
        g_pMessageManager->ProcessMessages(&EntityLoader::HandleMessage, &EntityLoader::Instance());
        ASSERT_EQ(AI().GetAgentCount(), c.cars) << c.how;
        const std::vector<const VisBaseEntity_cl*> trees = AgentTrees();
        ASSERT_GT(trees.size(), size_t(c.cars)) << c.how << ": the prefab made no parts";
        EXPECT_EQ(EntityCount(), before + int(trees.size())) << c.how;
        c.remove();
        EXPECT_EQ(AI().GetAgentCount(), 0) << c.how;
        EXPECT_EQ(LiveOf(trees), 0) << c.how;
        EXPECT_EQ(EntityCount(), before) << c.how;
        start.m_iOccupancy = next.m_iOccupancy = 0;
    }
}

TEST_F(AIManagerGameTest, ANewGameFillsTheActiveSectorsWithinTheLimitsAndTheWorldTakesThemAway)
{
    StartNewGameFromMenu();
    // Fifteen seconds of the headless game's frames.
    for (int frame = 0; frame < 900; ++frame) {
        Run();
        for (int kind = 1; kind <= AIManager::KIND_COUNT; ++kind)
            ASSERT_LE(AI().GetLiveCount(kind), AI().GetLimit(kind)) << kind << " at frame " << frame;
        ASSERT_LE(AI().GetAgentCount(), AI().m_Config.MaxAICount);
    }
    EXPECT_GT(AI().m_iFps, AI().m_Config.MinFramesForSpawning);
    EXPECT_GT(AI().GetLiveCount(AIController::KIND_CAR), 0);
    EXPECT_GT(AI().GetLiveCount(AIController::KIND_PEDESTRIAN), 0);
    ASSERT_FALSE(AI().GetVehicleAgents().empty());
    for (const AIController* pAgent : AI().GetAgents()) {
        const Sector* pSector = SectorManager::Instance().GetSector(pAgent->m_iSector);
        EXPECT_TRUE(pSector && pSector->IsActive()) << pAgent->m_iSector;
    }

    // An agent left far behind the camera goes at the next early update.
    AIController* pLeft = AI().GetVehicleAgents().front();
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    const float behind[3] = {camera[0] > 15000.0f ? 500.0f : 29500.0f,
                             camera[1] > 15000.0f ? 500.0f : 29500.0f, 0.0f};
    pLeft->m_pEntity->SetPosition(behind);
    const int before = AI().GetAgentCount();
    Run();
    const std::vector<AIController*>& agents = AI().GetAgents();
    EXPECT_EQ(std::find(agents.begin(), agents.end(), pLeft), agents.end());
    EXPECT_LE(AI().GetAgentCount(), before);

    const std::vector<const VisBaseEntity_cl*> trees = AgentTrees();
    ASSERT_FALSE(trees.empty());
    g_pGameApp->UnloadWorld();
    EXPECT_TRUE(AI().GetAgents().empty());
    EXPECT_TRUE(AI().GetVehicleAgents().empty());
    EXPECT_TRUE(AI().GetPassengerAgents().empty());
    EXPECT_TRUE(AI().GetAgentEntities().empty());
    EXPECT_EQ(LiveOf(trees), 0);
}

// A new game fills the sectors round the camera: every kind the city has models for comes out
// onto the network's points up to its limit within the first game minutes, and never beyond it;
// walkers and passengers round the camera, the cars, buses, trolley buses and trucks in the
// sectors beside it.
TEST_F(AIManagerGameTest, ANewGameFillsTheActiveSectorsUpToTheLimitOfEveryKindThatHasModels)
{
    StartNewGameFromMenu();
    const auto hasModels = [](int kind) {
        if (kind == AIController::KIND_PEDESTRIAN)
            return !AI().m_Config.pedestrians.empty();
        if (kind == AIController::KIND_PASSENGER)
            return !AI().m_Config.passengers.empty();
        return !VehicleManager::Instance().m_AITypes[size_t(kind - AIController::KIND_CAR)].empty();
    };
    std::array<int, AIController::KIND_TRUCK> most{};
    for (int frame = 0; frame < 120 * 60; ++frame) {
        Run();
        for (int kind = 1; kind <= AIController::KIND_TRUCK; ++kind) {
            int& iMost = most[size_t(kind - 1)];
            iMost = std::max(iMost, AI().GetLiveCount(kind));
            ASSERT_LE(AI().GetLiveCount(kind), AI().GetLimit(kind)) << kind << " at frame " << frame;
        }
    }
    for (int kind = 1; kind <= AIController::KIND_TRUCK; ++kind)
        if (hasModels(kind)) {
            EXPECT_GT(AI().GetLimit(kind), 0) << kind;
            EXPECT_EQ(most[size_t(kind - 1)], AI().GetLimit(kind)) << "kind " << kind << " never filled up";
        }
    for (const AIController* pAgent : AI().GetAgents()) {
        const Sector* pSector = SectorManager::Instance().GetSector(pAgent->m_iSector);
        EXPECT_TRUE(pSector && pSector->IsActive()) << pAgent->m_iKind << " in sector " << pAgent->m_iSector;
    }
}

// While the game is paused the AI stands still: nothing is marked, measured, spawned or
// despawned; it goes on where it stood once the game resumes.
TEST_F(AIManagerGameTest, APausedGameStopsTheAIAndAResumedOneGoesOn)
{
    StartNewGameFromMenu();
    for (int frame = 0; frame < 120; ++frame)
        Run();
    ASSERT_GT(AI().m_iFps, 0);
    GameManager::Instance().m_iFlags |= GameManager::FLAG_PAUSED;
    const int agents = AI().GetAgentCount();
    const int frames = AI().m_iMeasuredFrames, position = AI().m_iSchedulePosition;
    const int rotation = AI().m_iRotationState;
    const std::array<int, AIManager::KIND_COUNT> counters = AI().m_SpawnCounter;
    for (int frame = 0; frame < 60; ++frame)
        Run();
    EXPECT_EQ(AI().GetAgentCount(), agents);
    EXPECT_EQ(AI().m_iMeasuredFrames, frames);
    EXPECT_EQ(AI().m_iSchedulePosition, position);
    EXPECT_EQ(AI().m_iRotationState, rotation);
    EXPECT_EQ(AI().m_SpawnCounter, counters);

    GameManager::Instance().m_iFlags &= ~GameManager::FLAG_PAUSED;
    Run();
    EXPECT_TRUE(AI().m_iMeasuredFrames != frames || AI().m_iSchedulePosition != position);
}

// The cars the manager sends out in a new game leave their spawn points along the network: the
// manager marks them due and their controllers drive them.
TEST_F(AIManagerGameTest, TheCarsOfANewGameDriveOffAlongTheNetwork)
{
    StartNewGameFromMenu();
    std::map<const AIController*, glm::vec2> spawnedAt;
    float fFarthest = 0.0f;
    for (int frame = 0; frame < 1800 && fFarthest < 1000.0f; ++frame) {
        Run();
        const std::vector<AIController*>& vehicles = AI().GetVehicleAgents();
        for (auto it = spawnedAt.begin(); it != spawnedAt.end();)
            it = std::find(vehicles.begin(), vehicles.end(), it->first) == vehicles.end()
                     ? spawnedAt.erase(it)
                     : std::next(it);
        for (const AIController* pAgent : vehicles) {
            const float* position = pAgent->m_pEntity->GetPosition();
            const glm::vec2 at(position[0], position[1]);
            fFarthest = std::max(fFarthest, glm::distance(spawnedAt.emplace(pAgent, at).first->second, at));
        }
    }
    EXPECT_GE(fFarthest, 1000.0f) << "no car drove 10 m from where it came";
}

// The pedestrians the manager sends out in a new game walk off their spawn points along the
// pavement's points.
TEST_F(AIManagerGameTest, ThePedestriansOfANewGameWalkOffTheirSpawnPoints)
{
    StartNewGameFromMenu();
    std::map<const AIController*, glm::vec2> spawnedAt;
    float fFarthest = 0.0f;
    for (int frame = 0; frame < 1800 && fFarthest < 200.0f; ++frame) {
        Run();
        std::vector<const AIController*> walkers;
        for (const AIController* pAgent : AI().GetAgents())
            if (pAgent->m_iKind == AIController::KIND_PEDESTRIAN && pAgent->m_pEntity)
                walkers.push_back(pAgent);
        for (auto it = spawnedAt.begin(); it != spawnedAt.end();)
            it = std::find(walkers.begin(), walkers.end(), it->first) == walkers.end() ? spawnedAt.erase(it)
                                                                                       : std::next(it);
        for (const AIController* pAgent : walkers) {
            const float* position = pAgent->m_pEntity->GetPosition();
            const glm::vec2 at(position[0], position[1]);
            fFarthest = std::max(fFarthest, glm::distance(spawnedAt.emplace(pAgent, at).first->second, at));
        }
    }
    EXPECT_GE(fFarthest, 200.0f) << "no pedestrian walked 2 m from where he came";
}

} // namespace
