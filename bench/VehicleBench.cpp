// Cost of the road vehicles' frame (their think functions, then the physics step) with 1, 10 and
// 100 sample city buses from the prefab resting on a ground box, all near the camera so that none
// sleeps. The bare bodies' step alone is PhysicsBench's.
#include "engine/base/VFileManager.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/EntityLoader.h"
#include "game/core/prefab/PrefabLoader.h"
#include "game/vehicles/VehicleEntity.h"
#include "game/vehicles/data/VehicleData.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr int PER_ROW = 10;
constexpr float ROW_SPACING = 1500.0f; // along the buses
constexpr float LANE_SPACING = 400.0f;
constexpr int SETTLE_FRAMES = 120;

void RunFrame()
{
    VisEntityManager::Instance().RunThinkFunctions();
    vPhysXModule::Instance().Step(STEP);
}

VehicleEntity* SpawnBus(VehicleData& data, float x, float y)
{
    PrefabLoader loader;
    EntityLoader::m_pCurrentVehicleData = &data;
    loader.Load("Prefabs\\Vehicles\\Cars\\CityBus.prefab");
    EntityLoader::m_pCurrentVehicleData = nullptr;
    auto* pBus =
        loader.GetShapeCount() > 1 ? dynamic_cast<VehicleEntity*>(loader.GetShapes()[1].m_pObject) : nullptr;
    if (!pBus || !pBus->GetPhysicsObject())
        return nullptr;
    pBus->m_pData = &data;
    pBus->m_bPlayerOwned = true;
    const float position[3] = {x, y, 0.0f};
    pBus->GetPhysicsObject()->SetPosition(position);
    return pBus;
}

void BM_RestingBusesFrame(benchmark::State& state)
{
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    VehicleData data("Prefabs\\Vehicles\\Cars\\CityBus.xml");
    data.Load();
    const float ground[3] = {0, 0, -50}, half[3] = {100000, 100000, 50};
    const int iGround = vPhysXModule::Instance().AddStaticBox(ground, half);
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0.0f, 0.0f, 500.0f);
    const int buses = int(state.range(0));
    for (int i = 0; i < buses; ++i)
        if (!SpawnBus(data, ROW_SPACING * float(i / PER_ROW), LANE_SPACING * float(i % PER_ROW))) {
            state.SkipWithError("the city bus prefab made no vehicle body");
            break;
        }
    for (int i = 0; i < SETTLE_FRAMES; ++i)
        RunFrame();
    for (auto _ : state)
        RunFrame();
    state.SetItemsProcessed(state.iterations() * buses);
    VisEntityManager::Instance().RemoveAll();
    vPhysXModule::Instance().RemoveStaticBox(iGround);
    VFileManager::Instance().RemoveAllDataDirectories();
}
BENCHMARK(BM_RestingBusesFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
