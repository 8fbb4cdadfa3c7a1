// The physics step with 1, 10 and 100 bus-sized bodies (12 m x 2.5 m x 3 m, 12000 kg, an inner
// box child, no sleep of their own, as the road vehicles are) resting on a ground mesh, and with
// as many of them driving on four wheels along a flat plane; beside them the same fleet as Bullet's
// own raycast vehicles on the same ground and step, so the wheel model's cost reads as a ratio; and
// 10, 100 and 1000 characters' capsules walking.
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "engine/physics/vPhysXWheelShape.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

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
    float velocity[3];
    objects.front()->GetActor()->GetLinearVelocity(velocity);
    state.counters["speed_kmh"] = double(velocity[0]) * 0.036;
}
BENCHMARK(BM_PhysicsStepDriving)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Bullet's own vehicle, in metres: the same chassis boxes, mass, wheels, springs and cruise control
// as the driving fleet above, each wheel ray cast by Bullet's default vehicle ray caster.
struct BulletFleet
{
    explicit BulletFleet(int iVehicles)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          raycaster(&world)
    {
        world.setGravity(btVector3(0, 0, -9.81f));
        const float fHalf = 20000.0f;
        ground.addTriangle({-fHalf, -fHalf, 0}, {fHalf, -fHalf, 0}, {fHalf, fHalf, 0});
        ground.addTriangle({-fHalf, -fHalf, 0}, {fHalf, fHalf, 0}, {-fHalf, fHalf, 0});
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&ground, true);
        groundBody = std::make_unique<btRigidBody>(0.0f, nullptr, groundShape.get());
        world.addRigidBody(groundBody.get());
        btTransform up(btQuaternion::getIdentity(), btVector3(0, 0, 1.5f));
        chassis.addChildShape(up, &hull);
        chassis.addChildShape(up, &inner);
        btVector3 inertia;
        chassis.calculateLocalInertia(kBusMass, inertia);
        for (int i = 0; i < iVehicles; ++i)
            AddVehicle(btVector3(float(i % 10) * 20.0f, float(i / 10) * 6.0f, 0.62f), inertia);
    }
    ~BulletFleet()
    {
        for (auto& pVehicle : vehicles)
            world.removeAction(pVehicle.get());
        for (auto& pBody : bodies)
            world.removeRigidBody(pBody.get());
        world.removeRigidBody(groundBody.get());
    }

    void AddVehicle(const btVector3& position, const btVector3& inertia)
    {
        states.push_back(
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), position)));
        btRigidBody::btRigidBodyConstructionInfo info(kBusMass, states.back().get(), &chassis, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = kSpring / kBusMass; // Bullet scales spring and damper by the mass
        tuning.m_suspensionDamping = 2.0f * std::sqrt(kSpring * kBusMass / 4.0f) / kBusMass;
        tuning.m_suspensionCompression = tuning.m_suspensionDamping;
        tuning.m_maxSuspensionTravelCm = 20.0f;
        tuning.m_maxSuspensionForce = 4.0f * kBusMass * 9.81f; // its default carries a car, not a bus
        vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, bodies.back().get(), &raycaster));
        btRaycastVehicle& vehicle = *vehicles.back();
        vehicle.setCoordinateSystem(1, 2, 0);
        // The rays start 10 cm inside the hull, which a ray leaving a box does not hit.
        for (const float x : {4.0f, -4.0f})
            for (const float y : {1.1f, -1.1f})
                vehicle.addWheel({x, y, 0.1f}, {0, 0, -1}, {0, -1, 0}, 0.3f, 0.5f, tuning, x > 0);
        world.addAction(&vehicle);
    }

    void Drive()
    {
        for (auto& pVehicle : vehicles) {
            const float fForce =
                kCruiseTorque *
                (kCruise - 100.0f * float(pVehicle->getRigidBody()->getLinearVelocity().x())) / 0.5f;
            for (int i = 0; i < pVehicle->getNumWheels(); ++i)
                pVehicle->applyEngineForce(fForce, i);
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btDefaultVehicleRaycaster raycaster;
    btTriangleMesh ground;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::unique_ptr<btRigidBody> groundBody;
    btBoxShape hull{btVector3(6.0f, 1.25f, 1.5f)};
    btBoxShape inner{btVector3(4.8f, 1.0f, 1.11f)};
    btCompoundShape chassis;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
};

void BM_BulletRaycastVehicles(benchmark::State& state)
{
    BulletFleet fleet(int(state.range(0)));
    for (int i = 0; i < 300; ++i) { // up to speed first
        fleet.Drive();
        fleet.world.stepSimulation(FRAME, 0);
    }
    for (auto _ : state) {
        fleet.Drive();
        fleet.world.stepSimulation(FRAME, 0);
    }
    state.counters["bodies"] = double(state.range(0));
    state.counters["speed_kmh"] = double(fleet.vehicles.front()->getCurrentSpeedKmHour());
}
BENCHMARK(BM_BulletRaycastVehicles)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Characters' capsules walking at 1.4 m/s on the ground mesh, ten abreast 200 apart, each turning
// slowly so that none walks off the grid; a frame is their moves and the step.
struct Crowd
{
    explicit Crowd(int iCharacters)
    {
        const float fHalf = 100000.0f;
        world.AddStaticMesh({-fHalf, -fHalf, 0, fHalf, -fHalf, 0, fHalf, fHalf, 0, -fHalf, fHalf, 0},
                            {0, 1, 2, 0, 2, 3});
        for (int i = 0; i < iCharacters; ++i) {
            owners.push_back(std::make_unique<VisBaseEntity_cl>());
            owners.back()->SetPosition(float(i % 10) * 200.0f, float(i / 10) * 200.0f, 0.0f);
            objects.push_back(std::make_unique<vPhysXObject>(owners.back().get(), &world));
            objects.back()->InitCapsuleController(72.0f, 10.0f, -1.0f, 50.0f, 75.0f, 0.1f);
        }
    }
    ~Crowd() { objects.clear(); }

    void Walk()
    {
        fHeading += FRAME * 0.5f;
        const float move[3] = {140.0f * FRAME * std::cos(fHeading), 140.0f * FRAME * std::sin(fHeading),
                               0.0f};
        for (const auto& pObject : objects)
            pObject->Move(move);
        world.Step(FRAME);
    }

    vPhysXModule world;
    std::vector<std::unique_ptr<VisBaseEntity_cl>> owners;
    std::vector<std::unique_ptr<vPhysXObject>> objects;
    float fHeading = 0.0f;
};

void BM_PhysicsStepWalkingCapsules(benchmark::State& state)
{
    Crowd crowd(int(state.range(0)));
    for (int i = 0; i < 30; ++i) // on the ground first
        crowd.Walk();
    for (auto _ : state)
        crowd.Walk();
    state.counters["capsules"] = double(state.range(0));
    state.counters["on_ground"] = crowd.objects.back()->IsOnGround() ? 1.0 : 0.0;
}
BENCHMARK(BM_PhysicsStepWalkingCapsules)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
