// Cost of the road vehicles' frame (their think functions, then the physics step with the wheels)
// with 1, 10 and 100 sample city buses driving on a flat ground at full throttle in drive. The
// camera rides with the middle bus so that none falls asleep far from it.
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
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    VTimer::Instance().Reset();
    VehicleData data("Prefabs\\Vehicles\\Cars\\CityBus.xml");
    data.Load();
    const float ground[3] = {0, 0, -50}, half[3] = {1000000, 1000000, 50};
    const int iGround = vPhysXModule::Instance().AddStaticBox(ground, half);
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0.0f, 0.0f, 500.0f);
    const int buses = int(state.range(0));
    std::vector<VehicleEntity*> driving;
    for (int i = 0; i < buses; ++i) {
        const float at[3] = {ROW_SPACING * float(i / PER_ROW), LANE_SPACING * float(i % PER_ROW), 0.0f};
        VehicleEntity* pBus = SpawnFromPrefab(data, "Prefabs\\Vehicles\\Cars\\CityBus.prefab", at);
        if (!pBus || !pBus->GetActor()) {
            state.SkipWithError("the city bus prefab made no vehicle body");
            break;
        }
        driving.push_back(pBus);
    }
    for (int i = 0; i < SETTLE_FRAMES; ++i)
        RunFrame();
    for (VehicleEntity* pBus : driving)
        pBus->SelectorUp();
    VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    for (auto _ : state) {
        for (VehicleEntity* pBus : driving)
            Drive(*pBus);
        if (!driving.empty()) {
            const float* at = driving[driving.size() / 2]->GetPosition();
            context.SetCameraPosition(at[0], at[1], at[2] + CAMERA_HEIGHT);
        }
        RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * buses);
    VisEntityManager::Instance().RemoveAll();
    vPhysXModule::Instance().RemoveStaticBox(iGround);
    VFileManager::Instance().RemoveAllDataDirectories();
}
BENCHMARK(BM_DrivingBusesFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
