// Cost of the entity loader's drain of 1, 10 and 100 queued player buses (the sample city bus:
// its prefab loaded, the vehicle placed and listed), in a headless game brought up as the tests'
// game fixture does.
#include "engine/backend/VBackendChoice.h"
#include "engine/base/VFourCC.h"
#include "engine/core/VisEntityManager.h"
#include "game/core/EntityLoader.h"
#include "game/core/MessageManager.h"
#include "game/core/SpawnRequest.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "support/GameFixture.h"

#include <benchmark/benchmark.h>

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

void RemoveBuses()
{
    for (VisBaseEntity_cl* pEntity : VisEntityManager::Instance().GetEntities())
        if (pEntity->IsOfType(&VehicleEntity::s_Type))
            VisEntityManager::Instance().RemoveEntity(pEntity);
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
        g_pMessageManager->ProcessMessages(&EntityLoader::HandleMessage, &EntityLoader::Instance());
        state.PauseTiming();
        if (VehicleManager::Instance().m_LiveVehicles.size() != size_t(buses))
            state.SkipWithError("the buses were not all made");
        RemoveBuses();
        state.ResumeTiming();
    }
    state.SetComplexityN(buses);
    game.Stop();
}

BENCHMARK(BM_DrainPlayerBuses)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
