#include "engine/physics/PhysicsWheelAction.h"

#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsWheel.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine::detail {

namespace {

// Enough for four wheels on one body to agree on their share of a held load.
constexpr int kSolvePasses = 10;

} // namespace

PhysicsWheelAction::PhysicsWheelAction(PhysicsActor& actor) : m_actor(actor) {}

PhysicsWheelAction::~PhysicsWheelAction() = default;

PhysicsWheel* PhysicsWheelAction::Add(const vPhysXWheelShapeDesc& desc)
{
    m_wheels.push_back(std::make_unique<PhysicsWheel>(m_actor, GetCount(), desc));
    return m_wheels.back().get();
}

PhysicsWheel* PhysicsWheelAction::Get(int iWheel) const
{
    return iWheel >= 0 && iWheel < GetCount() ? m_wheels[size_t(iWheel)].get() : nullptr;
}

void PhysicsWheelAction::updateAction(btCollisionWorld*, btScalar fStep)
{
    btRigidBody& body = m_actor.Body();
    // A vehicle pulling slowly away is not at rest, however slow.
    if (std::any_of(m_wheels.begin(), m_wheels.end(), [](const auto& pWheel) { return pWheel->IsDriving(); }))
        body.activate();
    if (!body.isActive())
        return; // a sleeping vehicle stays as it fell asleep, wheels and all
    for (const auto& pWheel : m_wheels)
        pWheel->BeginStep(float(fStep));
    for (const auto& pWheel : m_wheels)
        pWheel->PushOnSpring();
    for (const auto& pWheel : m_wheels)
        pWheel->PrepareGrip();
    for (int i = 0; i < kSolvePasses; ++i)
        for (const auto& pWheel : m_wheels)
            pWheel->SolvePass();
    for (const auto& pWheel : m_wheels)
        pWheel->EndStep();
}

} // namespace engine::detail
