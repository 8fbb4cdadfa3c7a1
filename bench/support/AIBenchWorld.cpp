/*
 * Sets up and clears away the surroundings in which vehicle AI is timed. The constructor lays the
 * points and their grid and prepares the AI manager; SpawnAgents must come after it, as it takes
 * its start points from PathManager's list. Points, grid, agents and entities sit in singletons,
 * so one world has to be gone before the next is made. The world's own lists are plain pointers,
 * which end with the entities and not with the lists.
 */
#include "AIBenchWorld.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VisEntityManager.h"
#include "engine/physics/vPhysXModule.h"
#include "game/population/AIManager.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/CharacterAIController.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"

#include <cfloat>
#include <cmath>

// SpawnAgents creates the car by this name as a string, so a renamed class needs changing there
// too.
V_IMPLEMENT_TYPE(BenchAICar, VisBaseEntity_cl)

BenchAICar::BenchAICar() : VehicleBase(TAG_CAR)
{
    // These pointers aim back into the same object, so a car must never be copied or moved.
    m_pOwner = this;
    m_data.category = "CAR";
    m_data.maxSteerAngle = 42.0f;
    m_pData = &m_data;
    m_pAIController = &m_controller;
    const float box[2][3] = {{-225, -90, 0}, {225, 90, 150}};
    m_controller.m_BoundingBox = VisBoundingBox(box[0], box[1]);
}

namespace {

constexpr float SPACING = 1000.0f;
constexpr float SECTOR = 10000.0f;
constexpr float BRAKING_DISTANCE = 300.0f;

// Rows of points along x, each leading to the next and the last row back to the first: no dead
// end anywhere.
void LayNetwork(int iPoints)
{
    // The columns round down and the rows up, so that every point has a place: 1000 points make 31
    // columns and 33 rows, the last with 8 points. At least one point is needed, or the division
    // is by zero.
    const int iColumns = int(std::sqrt(float(iPoints)));
    const int iRows = (iPoints + iColumns - 1) / iColumns;
    const float vMin[3] = {0, 0, -500};
    // One sector of margin keeps the last row and column within the grid.
    const float vMax[3] = {SPACING * float(iColumns) + SECTOR, SPACING * float(iRows) + SECTOR, 500};
    SectorManager::Instance().BuildGrid(VisBoundingBox(vMin, vMax));
    std::vector<PathPoint*>& points = PathManager::Instance().m_Points;
    for (int i = 0; i < iPoints; ++i) {
        auto* pPoint = new PathPoint;
        pPoint->m_iID = i;
        pPoint->m_vPosition[0] = SPACING * float(i % iColumns);
        pPoint->m_vPosition[1] = SPACING * float(i / iColumns);
        pPoint->m_bCanBeUsedByCars = pPoint->m_bCanBeUsedByPedestrians = 1;
        pPoint->m_fSpeedLimit = 50.0f;
        if (Sector* pSector = SectorManager::Instance().GetSectorAt(pPoint->m_vPosition))
            pSector->AddPoint(pPoint);
        points.push_back(pPoint);
    }
    // A second pass, since a point can only lead to one that already exists. Among 1000 points,
    // point 30 at (30000, 0) leads to point 31 at (0, 1000), and point 999 back to 0.
    for (int i = 0; i < iPoints; ++i)
        points[size_t(i)]->m_pStraight = points[size_t((i + 1) % iPoints)];
}

} // namespace

void AIBenchWorld::Sizes(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->ArgsProduct({{10, 100, 1000}, {1000, 10000}})->Unit(benchmark::kMicrosecond);
}

void AIBenchWorld::CountPerAgent(benchmark::State& state, int iAgents)
{
    // The two flags together yield time / (iterations * agents): a frame of 50 microseconds with
    // 100 agents shows as 0.5 microseconds.
    state.counters["per_agent"] = benchmark::Counter(
        double(iAgents), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

AIBenchWorld::AIBenchWorld(int iPoints)
{
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    LayNetwork(iPoints);
    AIManager& ai = AIManager::Instance();
    ai.Reset();
    VehicleAIController::SetBrakingDistance(BRAKING_DISTANCE);
    // There is no camera to live near: every agent stays for the whole run.
    ai.m_Config.NPCLifeDistance = ai.m_Config.VehicleLifeDistance = FLT_MAX;
    // Centre -50 and half height 50 put the top of the ground at z = 0, where the agents are
    // placed.
    const float ground[3] = {0, 0, -50}, half[3] = {1e6f, 1e6f, 50};
    m_iGround = vPhysXModule::Instance().AddStaticBox(ground, half);
}

AIBenchWorld::~AIBenchWorld()
{
    VisEntityManager::Instance().RemoveAll();
    vPhysXModule::Instance().RemoveStaticBox(m_iGround);
    PathManager::ClearPoints(PathManager::Instance().m_Points);
    SectorManager::Instance().FreeGrid();
    // This setting is not tied to one controller and would outlast the world, so it goes to 0
    // here.
    VehicleAIController::SetBrakingDistance(0.0f);
    AIManager::Instance().Clear();
}

void AIBenchWorld::SpawnAgents(int iCars, int iCarsPerWalker)
{
    const std::vector<PathPoint*>& points = PathManager::Instance().m_Points;
    // Needs between one car and as many cars as points; with more, the stride is 0 and all cars
    // share point 0. Ten cars on 10000 points start at points 0, 1000, 2000 and so on.
    const size_t iStride = points.size() / size_t(iCars);
    AIManager& ai = AIManager::Instance();
    const int car = AIController::KIND_CAR;
    const int pedestrian = AIController::KIND_PEDESTRIAN;
    for (int i = 0; i < iCars; ++i) {
        PathPoint* pStart = points[size_t(i) * iStride];
        const float at[3] = {pStart->m_vPosition[0] - SPACING * 0.5f, pStart->m_vPosition[1], 0};
        auto* pCar = static_cast<BenchAICar*>(VisEntityManager::Instance().CreateEntity("BenchAICar", at));
        const bool bServesStops = false;
        pCar->m_controller.Attach(pCar, pStart, &car, nullptr, &bServesStops);
        ai.AddAgentEntity(pCar);
        ai.RegisterAgent(&pCar->m_controller);
        m_Cars.push_back(pCar);
        // With 4 cars to a walker, cars 0, 4 and 8 out of ten get one.
        if (i % iCarsPerWalker != 0)
            continue;
        // The car's box reaches 225 forward and 90 sideways, so the walker stands 175 ahead of its
        // front and 60 clear of its side, 100 short of the shared target along x.
        const float beside[3] = {at[0] + 400.0f, at[1] + 150.0f, 0};
        auto* pWalker = static_cast<AnimatedCharacter_cl*>(
            VisEntityManager::Instance().CreateEntity(AnimatedCharacter_cl::s_Type.m_szName, beside));
        AIController& walker = *pWalker->GetController();
        walker.Start(pStart, &pedestrian, nullptr, pWalker);
        ai.AddAgentEntity(pWalker);
        ai.RegisterAgent(&walker);
        m_Walkers.push_back(pWalker);
    }
}
