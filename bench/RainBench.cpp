// The cost of one frame of rain against the number of drops, with the camera walking and one
// vehicle's rain-free volume in the box, as a city street in the rain would have, without ground
// or with the drops splashing on it (the splashes' own frame included); and of the
// whole weather frame (clock, weather, sky, lights, rain, rain sounds) in full rain; and the
// search for the ground under the camera among 10, 100 and 300 parked bus-sized vehicles, each
// with its rain-free volume and the 66 modelled children a city bus has.
#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VRandom.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/environment/RainExclusion.h"
#include "game/environment/RainPGroup_cl.h"
#include "game/environment/SplatPGroup_cl.h"
#include "game/environment/WeatherManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float BOX_SIZE = 1024.0f;
constexpr float GROUND = -200.0f; // the street under the camera, for the splashing case

void BM_RainUpdate(benchmark::State& state)
{
    VRandom::Seed(1);
    VisRenderContext_cl& camera = VisRenderContext_cl::GetMainRenderContext();
    camera.SetCameraPosition(0, 0, 0);
    const float origin[3] = {0, 0, -200};
    VisBaseEntity_cl* pBus = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", origin);
    const float lo[3] = {-600, -125, 0};
    const float hi[3] = {600, 125, 350};
    RainPGroup_cl::ExclusionList volumes;
    volumes.push_back(std::make_unique<RainExclusion>());
    volumes.back()->Init(pBus, VisBoundingBox(lo, hi));

    const float wind[3] = {30, 10, 0};
    RainPGroup_cl rain(static_cast<int>(state.range(0)), BOX_SIZE, wind);
    rain.SetIntensity(1.0f);
    const bool bSplashing = state.range(1) != 0;
    if (bSplashing)
        rain.SetGroundHeight(GROUND);
    float x = 0.0f;
    for (auto _ : state) {
        x += 2.0f;
        camera.SetCameraPosition(x, 0, 0);
        pBus->SetPosition(x, 0, -200);
        rain.Update(FRAME, volumes);
        if (bSplashing)
            rain.GetSplashes().Update(FRAME);
        benchmark::DoNotOptimize(rain.GetParticles().data());
    }
    state.counters["splashes"] = rain.GetSplashes().CountDrawn();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    volumes.clear();
    VisEntityManager::Instance().RemoveEntity(pBus);
    camera.SetCameraPosition(0, 0, 0);
}

// The weather as a scene load leaves it without data files (the built-in defaults), raining at
// full strength with the given number of drops.
void BM_WeatherFrame(benchmark::State& state)
{
    VMessageLog::SetEcho(false);
    VRandom::Seed(1);
    WeatherManager& weather = WeatherManager::Instance();
    weather.Init();
    VisEngineEvents::OnAfterSceneLoaded.TriggerCallbacks();
    const float wind[3] = {30, 10, 0};
    weather.m_pRainGroup = std::make_unique<RainPGroup_cl>(static_cast<int>(state.range(0)), BOX_SIZE, wind);
    weather.m_iWeatherState = WeatherManager::WEATHER_RAIN;
    weather.m_fRainIntensity = 1.0f;
    weather.m_fRainFade = 1.0f;
    for (auto _ : state) {
        VTimer::Instance().Update();
        VisEngineEvents::OnUpdateSceneFinished.TriggerCallbacks();
        benchmark::DoNotOptimize(weather.m_pRainGroup->GetParticles().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    weather.DeInit();
    VMessageLog::SetEcho(true);
}

constexpr int BUS_CHILDREN = 66;

void BM_RainGroundSearch(benchmark::State& state)
{
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    VisEntityManager& entities = VisEntityManager::Instance();
    RainPGroup_cl::ExclusionList volumes;
    std::vector<VisBaseEntity_cl*> buses, parked;
    const float lo[3] = {-600, -125, 0}, hi[3] = {600, 125, 350};
    for (int i = 0; i < int(state.range(0)); ++i) {
        const float at[3] = {float(i % 20) * 1500.0f, float(i / 20) * 400.0f, 0.0f};
        buses.push_back(entities.CreateEntity("VisBaseEntity_cl", at, "Models\\Box.model"));
        parked.push_back(buses.back());
        for (int j = 0; j < BUS_CHILDREN; ++j) {
            parked.push_back(entities.CreateEntity("VisBaseEntity_cl", at, "Models\\Box.model"));
            parked.back()->AttachToParent(buses.back());
        }
        volumes.push_back(std::make_unique<RainExclusion>());
        volumes.back()->Init(buses.back(), VisBoundingBox(lo, hi));
    }
    VisRenderContext_cl& camera = VisRenderContext_cl::GetMainRenderContext();
    camera.SetCameraPosition(750.0f, 200.0f, 170.0f); // on the pavement between two buses
    const float wind[3] = {0, 0, 0};
    const RainPGroup_cl rain(1000, BOX_SIZE, wind);
    for (auto _ : state)
        benchmark::DoNotOptimize(rain.FindGroundUnderCamera(volumes));
    state.counters["entities"] = double(entities.GetEntityCount());
    volumes.clear();
    entities.BeginFrame(); // one pass for the whole fleet
    for (VisBaseEntity_cl* pEntity : parked)
        entities.RemoveEntity(pEntity);
    entities.EndFrame();
    camera.SetCameraPosition(0, 0, 0);
}

} // namespace

BENCHMARK(BM_RainGroundSearch)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RainUpdate)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"drops", "splashing"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WeatherFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
