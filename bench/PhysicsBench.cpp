// The physics step with 1, 10 and 100 bus-sized bodies (12 m x 2.5 m x 3 m, 12000 kg, an inner
// box child, no sleep of their own, as the road vehicles are) resting on a ground mesh, and with
// as many of them driving on four wheels along a flat plane.
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "engine/physics/vPhysXWheelShape.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float kBusMass = 12000.0f;

// A world with a flat ground mesh fHalf each way and iBodies bus-sized bodies on a grid of ten
// abreast, their undersides fHeight above the ground.
struct Fleet
{
    Fleet(int iBodies, float fHalf, float fHeight)
    {
        const std::vector<float> ground = {-fHalf, -fHalf, 0, fHalf,  -fHalf, 0,
                                           fHalf,  fHalf,  0, -fHalf, fHalf,  0};
        world.AddStaticMesh(ground, {0, 1, 2, 0, 2, 3});
        for (int i = 0; i < iBodies; ++i) {
            owners.push_back(std::make_unique<VisBaseEntity_cl>());
            owners.back()->SetPosition(float(i % 10) * 2000.0f, float(i / 10) * 600.0f, fHeight);
            objects.push_back(std::make_unique<vPhysXObject>(owners.back().get(), &world));
            const float centre[3] = {0, 0, 150}, half[3] = {600, 125, 150};
            objects.back()->CreateDynamicBox(centre, half, kBusMass, -1.0f);
            vPhysXActor& actor = *objects.back()->GetActor();
            const float innerHalf[3] = {480, 100, 111};
            actor.AddBoxShape(centre, innerHalf);
            actor.SetAutoSleep(false);
        }
    }
    ~Fleet() { objects.clear(); }

    vPhysXModule world;
    std::vector<std::unique_ptr<VisBaseEntity_cl>> owners;
    std::vector<std::unique_ptr<vPhysXObject>> objects;
};

void BM_PhysicsStep(benchmark::State& state)
{
    Fleet fleet(int(state.range(0)), 100000.0f, 10.0f);
    for (int i = 0; i < 120; ++i) // settle first
        fleet.world.Step(FRAME);
    for (auto _ : state)
        fleet.world.Step(FRAME);
    state.counters["bodies"] = double(state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// A bus-sized body on four wheels of 0.5 m with 20 cm of travel, springs that carry it 8 cm down.
constexpr float kSpring = kBusMass * 9.81f / 4.0f / 0.08f;
constexpr float kCruise = 800.0f;      // cm/s
constexpr float kCruiseTorque = 10.0f; // N m per cm/s below the cruising speed, per wheel

void AddWheels(vPhysXActor& actor)
{
    VisMatrix3x3 axes; // axle along y, suspension along z, rolling along x
    axes.m[0][0] = 0, axes.m[0][2] = 1, axes.m[1][0] = 1, axes.m[1][1] = 0, axes.m[2][1] = 1,
    axes.m[2][2] = 0;
    for (const float x : {400.0f, -400.0f})
        for (const float y : {110.0f, -110.0f}) {
            vPhysXWheelShapeDesc desc;
            desc.localPosition[0] = x, desc.localPosition[1] = y, desc.localPosition[2] = 0;
            desc.localRotation = axes;
            desc.fRadius = 50.0f;
            desc.fSuspensionTravel = 20.0f;
            desc.fSpring = kSpring;
            desc.fDamper = 2.0f * std::sqrt(kSpring * kBusMass / 4.0f);
            desc.fInverseWheelMass = 0.01f;
            actor.CreateWheelShape(desc);
        }
}

void BM_PhysicsStepDriving(benchmark::State& state)
{
    Fleet fleet(int(state.range(0)), 2000000.0f, 62.0f); // 20 km each way: they never reach the edge
    std::vector<std::unique_ptr<vPhysXObject>>& objects = fleet.objects;
    for (const auto& pObject : objects)
        AddWheels(*pObject->GetActor());
    const auto drive = [&objects] {
        for (const auto& pObject : objects) {
            vPhysXActor& actor = *pObject->GetActor();
            float velocity[3];
            actor.GetLinearVelocity(velocity);
            for (int i = 0; i < actor.GetWheelShapeCount(); ++i)
                actor.GetWheelShape(i)->SetMotorTorque(kCruiseTorque * (kCruise - velocity[0]));
        }
    };
    for (int i = 0; i < 300; ++i) { // up to speed first
        drive();
        fleet.world.Step(FRAME);
    }
    for (auto _ : state) {
        drive();
        fleet.world.Step(FRAME);
    }
    state.counters["bodies"] = double(state.range(0));
}
BENCHMARK(BM_PhysicsStepDriving)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
