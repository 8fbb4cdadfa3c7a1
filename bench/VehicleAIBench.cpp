// The road vehicles' AI per frame: every agent due, as with the AI manager's frequency at its
// highest, runs its decision step with its perception scan of the walkers and its three rays,
// for 10, 100 and 1000 cars (a quarter as many pedestrians beside them) on a network of 1000 or
// 10000 points. The agents stand at their places, so every frame decides the same things; the
// scan and the look for the vehicle ahead go over every agent.
#include "engine/base/VFileManager.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/physics/vPhysXModule.h"
#include "game/population/AIManager.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/CharacterAIController.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/VehicleData.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

// A car as the AI sees one: a vehicle entity 450 long with its own controller.
class BenchAICar : public VisBaseEntity_cl, public VehicleBase
{
    V_DECLARE_TYPE(BenchAICar)

public:
    BenchAICar() : VehicleBase(TAG_CAR)
    {
        m_pOwner = this;
        m_data.category = "CAR";
        m_data.maxSteerAngle = 42.0f;
        m_pData = &m_data;
        m_pAIController = &m_controller;
        const float box[2][3] = {{-225, -90, 0}, {225, 90, 150}};
        m_controller.m_BoundingBox = VisBoundingBox(box[0], box[1]);
    }
    void IgnorePlayerCollision() override {}
    void Reset() override {}
    void SwitchOffComponents() override {}
    void ShowSoundDebug() override {}

    VehicleData m_data{"Bench.xml"};
    VehicleAIController m_controller;
};

V_IMPLEMENT_TYPE(BenchAICar, VisBaseEntity_cl)

namespace {

constexpr float SPACING = 1000.0f;
constexpr float SECTOR = 10000.0f;
constexpr float SPEED = 10.0f;     // m/s
constexpr float MAX_SPEED = 14.0f; // m/s

// Rows of points along x, each leading to the next and the last row back to the first: no dead
// end anywhere.
void LayNetwork(int iPoints)
{
    const int iColumns = int(std::sqrt(float(iPoints)));
    const int iRows = (iPoints + iColumns - 1) / iColumns;
    const float vMin[3] = {0, 0, -500};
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
    for (int i = 0; i < iPoints; ++i)
        points[size_t(i)]->m_pStraight = points[size_t((i + 1) % iPoints)];
}

// Cars spread over the network, each halfway to its target; walkers beside every fourth.
std::vector<BenchAICar*> SpawnAgents(int iCars)
{
    const std::vector<PathPoint*>& points = PathManager::Instance().m_Points;
    const size_t iStride = points.size() / size_t(iCars);
    std::vector<BenchAICar*> cars;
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
        cars.push_back(pCar);
        if (i % 4 != 0)
            continue;
        const float beside[3] = {at[0] + 400.0f, at[1] + 150.0f, 0};
        auto* pWalker = static_cast<AnimatedCharacter_cl*>(
            VisEntityManager::Instance().CreateEntity(AnimatedCharacter_cl::s_Type.m_szName, beside));
        AIController& walker = *pWalker->GetController();
        walker.Start(nullptr, &pedestrian, nullptr, pWalker);
        ai.AddAgentEntity(pWalker);
        ai.RegisterAgent(&walker);
    }
    return cars;
}

void BM_VehicleAIFrame(benchmark::State& state)
{
    const int iCars = int(state.range(0));
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    LayNetwork(int(state.range(1)));
    VehicleAIController::SetBrakingDistance(300.0f);
    // There is no camera to live near: every agent stays for the whole run.
    AIConfig& config = AIManager::Instance().m_Config;
    const AIConfig kept = config;
    config.NPCLifeDistance = config.VehicleLifeDistance = FLT_MAX;
    const float ground[3] = {0, 0, -50}, half[3] = {1e6f, 1e6f, 50};
    const int iGround = vPhysXModule::Instance().AddStaticBox(ground, half);
    const std::vector<BenchAICar*> cars = SpawnAgents(iCars);
    const float direction[3] = {1, 0, 0};
    for (auto _ : state) {
        for (BenchAICar* pCar : cars) {
            pCar->m_controller.m_bUpdated = false;
            pCar->m_controller.Update(pCar->GetPosition(), SPEED, MAX_SPEED, direction);
        }
    }
    state.counters["agents"] = double(AIManager::Instance().GetVehicleAgents().size());
    state.counters["per_agent"] = benchmark::Counter(
        double(iCars), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    VisEntityManager::Instance().RemoveAll();
    vPhysXModule::Instance().RemoveStaticBox(iGround);
    PathManager::ClearPoints(PathManager::Instance().m_Points);
    SectorManager::Instance().FreeGrid();
    VehicleAIController::SetBrakingDistance(0.0f);
    config = kept;
}
BENCHMARK(BM_VehicleAIFrame)
    ->ArgNames({"cars", "points"})
    ->ArgsProduct({{10, 100, 1000}, {1000, 10000}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
