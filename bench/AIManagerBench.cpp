// Cost of a mass despawn against the number of agents: every agent's controller goes, as the
// removal of their entities takes them, and the AI manager's lists are looked at once after.
#include "engine/core/VisBaseEntity_cl.h"
#include "game/population/AIController.h"
#include "game/population/AIManager.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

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
