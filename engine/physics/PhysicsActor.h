// vPhysXActor on a Bullet rigid body. Bullet keeps a body's frame at its centre of mass, so the
// actor keeps the owner's frame apart from it: the body sits at owner pose x centre-of-mass
// offset, and the compound's children are placed against that offset, so moving the centre of
// mass moves neither the children nor the owner. Registered with its scene for its whole life;
// its wheels, stepped by the world as one action, go with it.
#pragma once

#include "engine/physics/vPhysXActor.h"

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <memory>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btStridingMeshInterface;

namespace engine::detail {

class PhysicsCharacter;
class PhysicsScene;
class PhysicsWheelAction;

class PhysicsActor final : public vPhysXActor
{
public:
    struct Child
    {
        std::unique_ptr<btStridingMeshInterface> pMesh; // a triangle child's triangles
        std::unique_ptr<btCollisionShape> pShape;
        // What a character's capsule meets in place of the shape: a hull's own triangles, with
        // the doorways its model leaves open. Null: the shape itself.
        std::unique_ptr<btStridingMeshInterface> pSweptMesh;
        std::unique_ptr<btCollisionShape> pSweptShape;
        btTransform local = btTransform::getIdentity(); // in the owner's frame, metres
        uint32_t iFlags = 0;
        int iGroup = 0;
    };

    // A kinematic actor has no mass; a dynamic one needs fMass > 0 (kg).
    PhysicsActor(PhysicsScene& scene, vPhysXObject& object, bool bKinematic, float fMass,
                 const btTransform& ownerPose, Child firstChild);
    ~PhysicsActor() override;
    PhysicsActor(const PhysicsActor&) = delete;
    PhysicsActor& operator=(const PhysicsActor&) = delete;

    int GetId() const { return m_iId; }
    PhysicsScene& GetScene() const { return m_scene; }
    btRigidBody& Body() const { return *m_pBody; }
    // The child a contact or ray hit names: Bullet gives a triangle child's triangle (part 0 or
    // more) instead of the child's index. -1 when it names none.
    int ChildOfHit(int iPart, int iIndex) const;
    // What a character's capsule meets of a child, and where that is in the world.
    const btCollisionShape& SweptShape(int iShape, btTransform& worldPose) const;

    btTransform GetOwnerPose() const;
    // Puts the owner's frame there at once; velocities stay.
    void SetOwnerPose(const btTransform& pose);
    // Re-enters the broadphase with this mask, so pairs it no longer shares a bit with go.
    void ApplyCollisionBitmask(uint32_t iMask);
    // The forces added since the last frame that stepped, applied for the coming fixed step.
    void ApplyPendingForces();
    void ClearPendingForces();
    // A kinematic target is reached in even parts over the frame's steps: part iStep of iSteps.
    void ApproachTarget(int iStep, int iSteps);
    // The capsule controller that moves this actor; null for every other actor.
    PhysicsCharacter* GetCharacter() const { return m_pCharacter; }
    void SetCharacter(PhysicsCharacter* pCharacter) { m_pCharacter = pCharacter; }

    vPhysXObject* GetObject() const override { return &m_object; }
    bool IsDynamic() const override { return !m_bKinematic; }
    bool IsKinematic() const override { return m_bKinematic; }

    int GetShapeCount() const override { return int(m_children.size()); }
    int AddBoxShape(const float center[3], const float halfExtents[3], const VisMatrix3x3& rotation) override;
    void SetShapeFlags(int iShape, uint32_t iFlags) override;
    uint32_t GetShapeFlags(int iShape) const override;
    void SetShapeGroup(int iShape, int iGroup) override;
    int GetShapeGroup(int iShape) const override;

    vPhysXWheelShape* CreateWheelShape(const vPhysXWheelShapeDesc& desc) override;
    int GetWheelShapeCount() const override;
    vPhysXWheelShape* GetWheelShape(int iWheel) const override;

    float GetMass() const override { return m_fMass; }
    void SetMass(float fMass) override;
    void SetCMassOffsetLocalPosition(const float offset[3]) override;
    void GetCMassLocalPosition(float offset[3]) const override;
    void SetDominanceGroup(int iGroup) override { m_iDominanceGroup = iGroup; }
    int GetDominanceGroup() const override { return m_iDominanceGroup; }

    void SetAutoSleep(bool bAutoSleep) override;
    bool IsSleeping() const override;
    void PutToSleep() override;
    void WakeUp(float fWakeCounter) override;

    void GetLinearVelocity(float velocity[3]) const override;
    void SetLinearVelocity(const float velocity[3]) override;
    void GetAngularVelocity(float velocity[3]) const override;
    void SetAngularVelocity(const float velocity[3]) override;
    void AddForce(const float force[3]) override;
    void AddForceAtPos(const float force[3], const float position[3]) override;

    void GetGlobalPosition(float position[3]) const override;
    VisMatrix3x3 GetGlobalOrientation() const override;
    void SetGlobalPosition(const float position[3]) override;
    void SetGlobalOrientation(const VisMatrix3x3& rotation) override;
    void MoveGlobalPose(const float position[3], const VisMatrix3x3& rotation) override;

private:
    bool IsChild(int iShape) const { return iShape >= 0 && iShape < GetShapeCount(); }
    btTransform CentreOfMassFrame() const;
    void PlaceChildren();
    void UpdateInertia();
    void RefreshBroadphase();

    PhysicsScene& m_scene;
    vPhysXObject& m_object;
    const bool m_bKinematic;
    float m_fMass;
    std::vector<Child> m_children;
    std::unique_ptr<btCompoundShape> m_pCompound;
    std::unique_ptr<btRigidBody> m_pBody;
    std::unique_ptr<PhysicsWheelAction> m_pWheels; // made with the first wheel
    PhysicsCharacter* m_pCharacter = nullptr;
    btVector3 m_vCentreOfMass{0, 0, 0}; // in the owner's frame, metres
    btVector3 m_vPendingForce{0, 0, 0}; // newtons, at the centre of mass
    btVector3 m_vPendingTorque{0, 0, 0};
    int m_iDominanceGroup = 0;
    int m_iId = 0;
    bool m_bHasTarget = false;
    btTransform m_targetFrom = btTransform::getIdentity(); // the body's frame, where the move began
    btTransform m_target = btTransform::getIdentity();
};

} // namespace engine::detail
