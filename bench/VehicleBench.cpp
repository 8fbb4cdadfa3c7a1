// Cost of the road vehicles' frame (their think functions, then the physics step) with 1, 10 and
// 100 sample city buses from the prefab on a ground box: resting near the camera so that none
// sleeps, and driving on their wheels at full throttle with the camera riding along. The bare
// bodies' step alone is PhysicsBench's.
#include "engine/base/VFileManager.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "game/vehicles/data/VehicleData.h"
#include "game_vehicles/VehicleSpawn.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr int PER_ROW = 10;
constexpr float ROW_SPACING = 1500.0f; // along the buses
constexpr float LANE_SPACING = 400.0f;
constexpr int SETTLE_FRAMES = 120;
constexpr float CAMERA_HEIGHT = 500.0f;

void RunFrame()
{
    VTimer::Instance().Update();
    VisEntityManager::Instance().RunThinkFunctions();
    vPhysXModule::Instance().Step(STEP);
}

// The benchmark's count of buses in rows on a ground box, settled; all gone with it.
class BusGrid
{
public:
    explicit BusGrid(benchmark::State& state) : m_data("Prefabs\\Vehicles\\Cars\\CityBus.xml")
    {
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        VTimer::Instance().Reset();
        m_data.Load();
        const float ground[3] = {0, 0, -50}, half[3] = {1000000, 1000000, 50};
        m_iGround = vPhysXModule::Instance().AddStaticBox(ground, half);
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0.0f, 0.0f, CAMERA_HEIGHT);
        for (int i = 0; i < int(state.range(0)); ++i) {
            const float at[3] = {ROW_SPACING * float(i / PER_ROW), LANE_SPACING * float(i % PER_ROW), 0.0f};
            VehicleEntity* pBus = SpawnFromPrefab(m_data, "Prefabs\\Vehicles\\Cars\\CityBus.prefab", at);
            if (!pBus || !pBus->GetActor()) {
                state.SkipWithError("the city bus prefab made no vehicle body");
                break;
            }
            buses.push_back(pBus);
        }
        for (int i = 0; i < SETTLE_FRAMES; ++i)
            RunFrame();
    }
    ~BusGrid()
    {
        VisEntityManager::Instance().RemoveAll();
        vPhysXModule::Instance().RemoveStaticBox(m_iGround);
        VFileManager::Instance().RemoveAllDataDirectories();
    }
    BusGrid(const BusGrid&) = delete;
    BusGrid& operator=(const BusGrid&) = delete;

    std::vector<VehicleEntity*> buses;

private:
    VehicleData m_data;
    int m_iGround = 0;
};

void BM_RestingBusesFrame(benchmark::State& state)
{
    BusGrid grid(state);
    for (auto _ : state)
        RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RestingBusesFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// As the driver's input leaves them with power, engine, drive and full throttle.
void Drive(VehicleEntity& bus)
{
    bus.m_iControlFlags =
        VehicleBase::CONTROL_POWER | VehicleBase::CONTROL_ENGINE_RUNNING | VehicleBase::CONTROL_THROTTLE;
    bus.m_fBrakeForce = 0.0f;
    bus.m_fMotorTorque = bus.m_fEngineTorque;
}

void BM_DrivingBusesFrame(benchmark::State& state)
{
    BusGrid grid(state);
    for (VehicleEntity* pBus : grid.buses)
        pBus->SelectorUp();
    VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    for (auto _ : state) {
        for (VehicleEntity* pBus : grid.buses)
            Drive(*pBus);
        if (!grid.buses.empty()) {
            const float* at = grid.buses[grid.buses.size() / 2]->GetPosition();
            context.SetCameraPosition(at[0], at[1], at[2] + CAMERA_HEIGHT);
        }
        RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrivingBusesFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
