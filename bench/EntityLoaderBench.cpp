// Cost of the entity loader's drain of 1, 10 and 100 queued player buses (the sample city bus:
// its prefab loaded, the vehicle placed and listed), in a headless game brought up as the tests'
// game fixture does; and of the first bus of a new game, which reads what later buses share.
#include "engine/backend/VBackendChoice.h"
#include "engine/base/VFourCC.h"
#include "engine/core/VisEntityManager.h"
#include "game/core/MessageManager.h"
#include "game/core/SpawnRequest.h"
#include "game/core/app/EntityLoader.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "support/GameFixture.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float BUS_SPACING = 2000.0f;

// The tests' headless game with an empty world, a game running, and no spawns of its own.
class HeadlessGame : public GameFixture
{
public:
    void Start()
    {
        VBackendChoice::Install("headless");
        SetUp();
        StartGameWithoutSpawns();
    }
    void Stop() { TearDown(); }
    void TestBody() override {}
};

void PostBuses(int count)
{
    for (int i = 0; i < count; ++i) {
        VehicleSpawnRequest request;
        request.type = VFourCC("VCAR");
        request.name = "CityBus";
        request.playerOwned = true;
        request.position[0] = BUS_SPACING * float(i);
        PostCreateVehicleMessage(request);
    }
}

void DrainSpawnQueue()
{
    g_pMessageManager->ProcessMessages(&EntityLoader::HandleMessage, &EntityLoader::Instance());
}

// The entity and every entity attached below it, in one pass.
void RemoveWithParts(VisBaseEntity_cl& entity)
{
    VisEntityManager& entities = VisEntityManager::Instance();
    std::vector<VisBaseEntity_cl*> parts = {&entity};
    for (size_t i = 0; i < parts.size(); ++i)
        for (VisObject3D_cl* pChild : parts[i]->GetChildren())
            if (auto* pPart = dynamic_cast<VisBaseEntity_cl*>(pChild))
                parts.push_back(pPart);
    entities.BeginFrame();
    for (VisBaseEntity_cl* pPart : parts)
        entities.RemoveEntity(pPart);
    entities.EndFrame();
}

// Each bus with its prefab's parts, which its removal alone leaves in the scene.
void RemoveBuses()
{
    for (VisBaseEntity_cl* pEntity : VisEntityManager::Instance().GetEntities())
        if (VisEntityManager::Instance().Contains(pEntity) && pEntity->IsOfType(&VehicleEntity::s_Type))
            RemoveWithParts(*pEntity);
}

void BM_DrainPlayerBuses(benchmark::State& state)
{
    HeadlessGame game;
    game.Start();
    const int buses = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        PostBuses(buses);
        state.ResumeTiming();
        DrainSpawnQueue();
        state.PauseTiming();
        if (VehicleManager::Instance().m_LiveVehicles.size() != size_t(buses))
            state.SkipWithError("the buses were not all made");
        RemoveBuses();
        state.ResumeTiming();
    }
    state.SetComplexityN(buses);
    game.Stop();
}

// Each bus removed with its parts outside a frame, one after the other, as a caller that removes
// one vehicle at a time does.
void BM_RemovePlayerBuses(benchmark::State& state)
{
    HeadlessGame game;
    game.Start();
    const int buses = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        PostBuses(buses);
        DrainSpawnQueue();
        state.ResumeTiming();
        RemoveBuses();
    }
    state.counters["left"] = VisEntityManager::Instance().GetEntityCount();
    state.SetComplexityN(buses);
    game.Stop();
}

BENCHMARK(BM_RemovePlayerBuses)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstBusOfANewGame(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessGame game;
        game.Start();
        PostBuses(1);
        state.ResumeTiming();
        DrainSpawnQueue();
        state.PauseTiming();
        if (VehicleManager::Instance().m_LiveVehicles.size() != 1)
            state.SkipWithError("the bus was not made");
        game.Stop();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FirstBusOfANewGame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

BENCHMARK(BM_DrainPlayerBuses)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Complexity()
    ->UseRealTime();

} // namespace
