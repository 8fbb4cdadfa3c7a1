#include "engine/physics/PhysicsWheelAction.h"

#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsWheel.h"

#include <btBulletDynamicsCommon.h>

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
    if (!m_actor.Body().isActive())
        return; // a sleeping vehicle stays as it fell asleep, wheels and all
    for (const auto& pWheel : m_wheels)
        pWheel->BeginStep(float(fStep));
    for (int i = 0; i < kSolvePasses; ++i)
        for (const auto& pWheel : m_wheels)
            pWheel->SolvePass();
    for (const auto& pWheel : m_wheels)
        pWheel->EndStep();
}

} // namespace engine::detail
