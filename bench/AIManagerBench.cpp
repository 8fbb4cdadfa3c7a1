// The AI manager's own cost per frame against the number of agents (10, 100, 1,000): marking the
// agents due (BM_ScheduleUpdates), one frame's despawn scan and spawn over a city of nine active
// sectors with spawn points of every kind (BM_SpawnAndDespawnFrame; the request it posts is taken
// back so every frame starts alike), and a mass despawn as the removal of the agents' entities
// takes their controllers (BM_DespawnAgents). The agents' own decision steps, perception scans
// and rays are not in these figures.
#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VRandom.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "game/core/MessageManager.h"
#include "game/population/AIController.h"
#include "game/population/AIManager.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/SectorManager.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr float SECTOR = 10000.0f;
constexpr float CAMERA[3] = {15000, 15000, 0};
constexpr int POINTS_PER_KIND = 20; // in each of the eight sectors round the camera's

// Cars, passengers and pedestrians in turn, each with an entity of its own.
void SpawnAgents(int count, std::deque<VisBaseEntity_cl>& entities,
                 std::vector<std::unique_ptr<AIController>>& agents)
{
    AIManager& ai = AIManager::Instance();
    for (int i = 0; i < count; ++i) {
        const bool bVehicle = i % 3 == 0;
        auto& pController = agents.emplace_back(std::make_unique<AIController>(
            bVehicle ? AIController::TAG_VEHICLE : AIController::TAG_CHARACTER));
        pController->m_iKind =
            bVehicle ? AIController::KIND_CAR
                     : (i % 3 == 1 ? AIController::KIND_PASSENGER : AIController::KIND_PEDESTRIAN);
        VisBaseEntity_cl& entity = entities.emplace_back();
        (bVehicle ? pController->m_pEntity : pController->m_pCharacter) = &entity;
        ai.AddAgentEntity(&entity);
        ai.RegisterAgent(pController.get());
    }
}

// A grid of three by three sectors round the camera, a loaded zone over it, spawn points of
// every kind and an AI type of each, and the counts of Config\AI.xml's sample values.
class City
{
public:
    City()
    {
        // Without a Config\AI.xml of its own each manager says so, every run: not news here.
        VMessageLog::SetEcho(false);
        std::filesystem::create_directories(m_dir / "Zones");
        std::ofstream(m_dir / "Zones/Bench.vzone") << "<zone />\n";
        VFileManager::Instance().AddDataDirectory(m_dir);
        const float lo[3] = {0, 0, -1000}, hi[3] = {3 * SECTOR, 3 * SECTOR, 1000};
        VisZoneResourceManager::Instance()
            .AddZone(new VisZoneResource_cl("Zones\\Bench.vzone", VisBoundingBox(lo, hi)))
            ->EnsureLoaded();
        for (int sector = 0; sector < 9; ++sector)
            for (int kind = 1; kind <= AIManager::KIND_COUNT; ++kind)
                for (int i = 0; i < POINTS_PER_KIND; ++i)
                    AddPair(sector, kind, i);
        SectorManager::Instance().BuildGrid(VisBoundingBox(lo, hi));
        PathPoint::IDMap byID;
        for (PathPoint* pPoint : PathManager::Instance().m_Points)
            byID.emplace(pPoint->m_iID, pPoint);
        for (PathPoint* pPoint : PathManager::Instance().m_Points)
            pPoint->ResolveLinks(byID);
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(CAMERA);
        SectorManager::Instance().UpdateActiveSectors(CAMERA);
        for (auto& list : VehicleManager::Instance().m_AITypes)
            list.push_back(std::make_unique<VehicleReference>(VehicleReference{"Bench", "", nullptr}));
        MessageManager::Create();
        AIManager& ai = AIManager::Instance();
        ai.Reset();
        AIConfig& config = ai.m_Config;
        config.MaxAICount = 2000;
        for (int& max : config.MaxCount)
            max = 1000;
        config.MaxNPCDistance = config.MaxVehicleDistance = 100000.0f;
        config.NPCToNPCDistance = config.VehicleToVehicleDistance = 10.0f;
        config.TrafficDensityDay = 1.0f;
        config.pedestrians = config.passengers = {"Bench"};
        ai.UpdateDensity();
    }
    ~City()
    {
        AIManager::Instance().Clear();
        MessageManager::Destroy();
        for (auto& list : VehicleManager::Instance().m_AITypes)
            list.clear();
        PathManager::ClearPoints(PathManager::Instance().m_Points);
        SectorManager::Instance().FreeGrid();
        VisZoneResourceManager::Instance().RemoveAllZones();
        VFileManager::Instance().RemoveAllDataDirectories();
        std::filesystem::remove_all(m_dir);
    }
    City(const City&) = delete;
    City& operator=(const City&) = delete;

    // What the last frame's spawn took, given back.
    static void TakeBackSpawns()
    {
        g_pMessageManager->DeleteAllMessages();
        AIManager::Instance().m_LiveCount.fill(0);
        for (PathPoint* pPoint : PathManager::Instance().m_Points)
            pPoint->m_iOccupancy = 0;
    }

private:
    // A spawn point of the kind and its successor, which comes towards the camera.
    static void AddPair(int sector, int kind, int i)
    {
        const float x = float(sector % 3) * SECTOR + 500.0f + 450.0f * float(i);
        const float y = float(sector / 3) * SECTOR + 1000.0f * float(kind);
        for (int end = 0; end < 2; ++end) {
            auto* pPoint = new PathPoint;
            pPoint->m_iID = int(PathManager::Instance().m_Points.size());
            pPoint->m_vPosition[0] = x;
            pPoint->m_vPosition[1] = y + (y < CAMERA[1] ? 300.0f : -300.0f) * float(end);
            pPoint->m_bCanBeUsedByCars =
                kind >= AIController::KIND_CAR && kind != AIController::KIND_TROLLEY_BUS;
            pPoint->m_bCanBeUsedByPedestrians = kind == AIController::KIND_PEDESTRIAN;
            pPoint->m_bCanBeUsedByPassengers = kind == AIController::KIND_PASSENGER;
            pPoint->m_bCanBeUsedByTrolleyBuses = kind == AIController::KIND_TROLLEY_BUS;
            pPoint->m_bCanBeUsedByTrams = kind == AIController::KIND_STREETCAR;
            pPoint->m_bCanBeUsedByCableCars = kind == AIController::KIND_CABLE_CAR;
            pPoint->m_bIsSpawnPoint = end == 0;
            pPoint->m_iStraightID = end == 0 ? pPoint->m_iID + 1 : -1;
            PathManager::Instance().m_Points.push_back(pPoint);
        }
    }

    std::filesystem::path m_dir = std::filesystem::temp_directory_path() / "AIManagerBench";
};

// Agents standing near the camera, in its sector: none is due for removal.
void PlaceNearCamera(std::deque<VisBaseEntity_cl>& entities,
                     std::vector<std::unique_ptr<AIController>>& agents)
{
    const int iCameraSector = SectorManager::Instance().GetCameraSector();
    for (size_t i = 0; i < agents.size(); ++i) {
        const float at[3] = {CAMERA[0] + float(i % 40) * 50.0f, CAMERA[1] + float(i / 40) * 50.0f, 0};
        entities[i].SetPosition(at);
        agents[i]->m_iSector = iCameraSector;
    }
}

void BM_ScheduleUpdates(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::deque<VisBaseEntity_cl> entities;
    std::vector<std::unique_ptr<AIController>> agents;
    AIManager& ai = AIManager::Instance();
    VMessageLog::SetEcho(false);
    ai.Reset();
    SpawnAgents(count, entities, agents);
    for (auto _ : state) {
        ai.ScheduleUpdates(1.0f / 60.0f);
        for (const auto& pAgent : agents)
            pAgent->m_bUpdated = true;
    }
    state.SetComplexityN(count);
    state.counters["perFrame"] = double(ai.m_iUpdatesPerFrame);
    agents.clear();
}
BENCHMARK(BM_ScheduleUpdates)->Arg(10)->Arg(100)->Arg(1000)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_SpawnAndDespawnFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    City city;
    std::deque<VisBaseEntity_cl> entities;
    std::vector<std::unique_ptr<AIController>> agents;
    SpawnAgents(count, entities, agents);
    PlaceNearCamera(entities, agents);
    AIManager& ai = AIManager::Instance();
    VRandom::Seed(VRandom::DEFAULT_SEED);
    int posted = 0;
    for (auto _ : state) {
        ai.DespawnAgents();
        ai.SpawnAgents();
        state.PauseTiming();
        posted += g_pMessageManager->GetMessageCount();
        City::TakeBackSpawns();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
    state.counters["spawnsPerFrame"] = benchmark::Counter(double(posted), benchmark::Counter::kAvgIterations);
    agents.clear();
}
BENCHMARK(BM_SpawnAndDespawnFrame)->Arg(10)->Arg(100)->Arg(1000)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_DespawnAgents(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::deque<VisBaseEntity_cl> entities;
    std::vector<std::unique_ptr<AIController>> agents;
    for (auto _ : state) {
        state.PauseTiming();
        SpawnAgents(count, entities, agents);
        state.ResumeTiming();
        agents.clear();
        benchmark::DoNotOptimize(AIManager::Instance().GetAgents().size());
        state.PauseTiming();
        entities.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
    state.counters["left"] = double(AIManager::Instance().GetAgentEntities().size());
}
BENCHMARK(BM_DespawnAgents)->Arg(10)->Arg(100)->Arg(1000)->Complexity()->Unit(benchmark::kMicrosecond);

} // namespace
