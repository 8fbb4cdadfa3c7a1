// The whole AI frame as the game runs it: the AI manager marks the agents due by its update
// frequency at 60 frames a second, then every agent takes its per-frame step, the due ones their
// decision steps (a car's perception scan of the walkers, its look for the vehicle ahead and its
// three rays; a pedestrian's look for the walker ahead and his rays), for 10, 100 and 1000 agents,
// half of them cars and half pedestrians beside them, on networks of 1000 and 10000 points
// (BM_AIFrame/agents:N/points:P), with the time per agent and the heap allocations per frame.
#include "support/AIBenchWorld.h"
#include "support/AllocationCount.h"

#include "game/population/AIManager.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/CharacterAIController.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// Two seconds: the manager has measured its frame rate and every agent has decided at least once.
constexpr int WARM_UP_FRAMES = 120;

void Frame(const AIBenchWorld& world)
{
    AIManager::Instance().ScheduleUpdates(FRAME);
    for (BenchAICar* pCar : world.m_Cars)
        pCar->m_controller.Update(pCar->GetPosition(), AIBenchWorld::SPEED, AIBenchWorld::MAX_SPEED,
                                  AIBenchWorld::DIRECTION);
    for (AnimatedCharacter_cl* pWalker : world.m_Walkers) {
        float facing[3];
        pWalker->GetDirection(facing);
        pWalker->GetController()->Update(pWalker->GetPosition(), facing);
    }
}

void BM_AIFrame(benchmark::State& state)
{
    const int iAgents = int(state.range(0));
    AIBenchWorld world(int(state.range(1)));
    world.SpawnAgents(iAgents / 2, 1);
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
        Frame(world);
    long iAllocations = 0;
    for (auto _ : state) {
        const long iBefore = g_iAllocations.load();
        Frame(world);
        iAllocations += g_iAllocations.load() - iBefore;
    }
    const AIManager& ai = AIManager::Instance();
    state.counters["agents"] = double(ai.GetAgentCount());
    state.counters["due"] = double(ai.m_iUpdatesPerFrame);
    state.counters["allocations"] =
        benchmark::Counter(double(iAllocations), benchmark::Counter::kAvgIterations);
    AIBenchWorld::CountPerAgent(state, iAgents);
}
BENCHMARK(BM_AIFrame)->ArgNames({"agents", "points"})->Apply(AIBenchWorld::Sizes);

} // namespace
