// The wheels of one body, a Bullet action stepped at the start of each fixed step, before the
// solver (PhysicsDynamicsWorld): every wheel casts its ray and springs, then a few passes share
// the brake and the tire grip between the body and the axles, so that wheels that hold the body
// together hold it still.
#pragma once

#include <BulletDynamics/Dynamics/btActionInterface.h>

#include <memory>
#include <vector>

struct vPhysXWheelShapeDesc;

namespace engine::detail {

class PhysicsActor;
class PhysicsWheel;

class PhysicsWheelAction final : public btActionInterface
{
public:
    explicit PhysicsWheelAction(PhysicsActor& actor);
    ~PhysicsWheelAction() override;
    PhysicsWheelAction(const PhysicsWheelAction&) = delete;
    PhysicsWheelAction& operator=(const PhysicsWheelAction&) = delete;

    // The description checked by the caller.
    PhysicsWheel* Add(const vPhysXWheelShapeDesc& desc);
    int GetCount() const { return int(m_wheels.size()); }
    // Null for an index that names no wheel.
    PhysicsWheel* Get(int iWheel) const;

    void updateAction(btCollisionWorld* pWorld, btScalar fStep) override;
    void debugDraw(btIDebugDraw*) override {}

private:
    PhysicsActor& m_actor;
    std::vector<std::unique_ptr<PhysicsWheel>> m_wheels;
};

} // namespace engine::detail
