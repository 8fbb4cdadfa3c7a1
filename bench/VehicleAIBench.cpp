// The road vehicles' AI per frame: every agent due, as with the AI manager's frequency at its
// highest, runs its decision step with its perception scan of the walkers and its three rays,
// for 10, 100 and 1000 cars (a quarter as many pedestrians beside them) on a network of 1000 or
// 10000 points. The agents stand at their places, so every frame decides the same things; the
// scan and the look for the vehicle ahead go only through the sectors around the car.
#include "support/AIBenchWorld.h"

#include "game/population/AIManager.h"

#include <benchmark/benchmark.h>

namespace {

void BM_VehicleAIFrame(benchmark::State& state)
{
    const int iCars = int(state.range(0));
    AIBenchWorld world(int(state.range(1)));
    world.SpawnAgents(iCars, 4);
    for (auto _ : state) {
        for (BenchAICar* pCar : world.m_Cars) {
            pCar->m_controller.m_bUpdated = false;
            pCar->m_controller.Update(pCar->GetPosition(), AIBenchWorld::SPEED, AIBenchWorld::MAX_SPEED,
                                      AIBenchWorld::DIRECTION);
        }
    }
    state.counters["agents"] = double(AIManager::Instance().GetVehicleAgents().size());
    AIBenchWorld::CountPerAgent(state, iCars);
}
BENCHMARK(BM_VehicleAIFrame)->ArgNames({"cars", "points"})->Apply(AIBenchWorld::Sizes);

} // namespace
