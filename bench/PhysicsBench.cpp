// The physics step with 1, 10 and 100 bus-sized bodies (12 m x 2.5 m x 3 m, 12000 kg, an inner
// box child, no sleep of their own, as the road vehicles are) resting on a ground mesh.
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void BM_PhysicsStep(benchmark::State& state)
{
    vPhysXModule world;
    const std::vector<float> ground = {-100000, -100000, 0, 100000, -100000, 0, 100000, 100000, 0, -100000, 100000, 0};
    world.AddStaticMesh(ground, {0, 1, 2, 0, 2, 3});

    const int iBodies = int(state.range(0));
    std::vector<std::unique_ptr<VisBaseEntity_cl>> owners;
    std::vector<std::unique_ptr<vPhysXObject>> objects;
    for (int i = 0; i < iBodies; ++i) {
        owners.push_back(std::make_unique<VisBaseEntity_cl>());
        owners.back()->SetPosition(float(i % 10) * 2000.0f, float(i / 10) * 600.0f, 10.0f);
        objects.push_back(std::make_unique<vPhysXObject>(owners.back().get(), &world));
        const float centre[3] = {0, 0, 150}, half[3] = {600, 125, 150};
        objects.back()->CreateDynamicBox(centre, half, 12000.0f, -1.0f);
        vPhysXActor& actor = *objects.back()->GetActor();
        const float innerHalf[3] = {480, 100, 111};
        actor.AddBoxShape(centre, innerHalf);
        actor.SetAutoSleep(false);
    }
    for (int i = 0; i < 120; ++i) // settle first
        world.Step(FRAME);
    for (auto _ : state)
        world.Step(FRAME);
    state.counters["bodies"] = iBodies;
    objects.clear();
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
