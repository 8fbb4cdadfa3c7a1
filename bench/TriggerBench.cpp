// The frame's trigger-box pass over a parked fleet of 10, 100 and 300 bus-sized vehicles, each
// with the 66 children a city bus has and a trigger box at each of its three doors and its
// driver's seat, as the streets of a busy city hold them.
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/effects/TriggerBoxEntity_cl.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int BUS_CHILDREN = 66;
constexpr float DOORS[4] = {-500.0f, -100.0f, 300.0f, 550.0f}; // along the bus, cm from its middle

void BM_TriggerBoxesFrame(benchmark::State& state)
{
    VisEntityManager& entities = VisEntityManager::Instance();
    std::vector<VisBaseEntity_cl*> made;
    for (int i = 0; i < int(state.range(0)); ++i) {
        const float at[3] = {float(i % 20) * 1500.0f, float(i / 20) * 400.0f, 0.0f};
        for (int j = 0; j <= BUS_CHILDREN; ++j)
            made.push_back(entities.CreateEntity("VisBaseEntity_cl", at));
        for (const float x : DOORS) {
            const float lo[3] = {at[0] + x - 60.0f, at[1] + 125.0f, 0.0f};
            const float hi[3] = {at[0] + x + 60.0f, at[1] + 225.0f, 250.0f};
            auto* pBox = static_cast<TriggerBoxEntity_cl*>(
                entities.CreateEntity(TriggerBoxEntity_cl::s_Type.m_szName, at));
            pBox->SetTriggerBox(VisBoundingBox(lo, hi));
            made.push_back(pBox);
        }
    }
    for (auto _ : state)
        VisFrameHooks::Run(VisFrameHooks::Stage::AfterPhysicsStep, 1.0f / 60.0f);
    state.counters["entities"] = double(entities.GetEntityCount());
    entities.BeginFrame(); // one pass for the whole fleet
    for (VisBaseEntity_cl* pEntity : made)
        entities.RemoveEntity(pEntity);
    entities.EndFrame();
}
BENCHMARK(BM_TriggerBoxesFrame)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
