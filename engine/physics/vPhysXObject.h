// An entity's physics object: its actor in the application's physics world and what ties the two
// together. Placing the object places the actor and the owner entity; after each step a dynamic
// actor's pose is copied to the owner. Deleting the object takes its actor out of the world, and
// with it every joint and ignored pair that named it.
#pragma once

#include "engine/core/VisMatrix3x3.h"

#include <cstdint>
#include <memory>

class VisBaseEntity_cl;
class VisModel_cl;
class vPhysXActor;

class vPhysXObject
{
public:
    explicit vPhysXObject(VisBaseEntity_cl* pOwner);
    ~vPhysXObject();
    vPhysXObject(const vPhysXObject&) = delete;
    vPhysXObject& operator=(const vPhysXObject&) = delete;

    // A dynamic body at the owner's pose: one box child (centre in the owner's frame, half
    // extents), or one convex hull of the model's collision node (its triangles when it has
    // none). A mass above 0 is taken as it is, else the density (kg per cubic metre) times the
    // volume. False, with a warning, when no body can be made; the object then has no actor.
    bool CreateDynamicBox(const float center[3], const float halfExtents[3], float fMass, float fDensity);
    bool CreateDynamicConvex(const VisModel_cl& model, float fMass, float fDensity);
    // A kinematic body of the model's triangles (collision node, else every drawn triangle).
    bool CreateKinematicMesh(const VisModel_cl& model, const float scaling[3]);

    VisBaseEntity_cl* GetOwner() const { return m_pOwner; }
    // Null until a body was made.
    vPhysXActor* GetActor() const;

    // Move the actor and the owner together.
    void SetPosition(const float position[3]);
    void SetRotation(const VisMatrix3x3& rotation);
    // The owner takes the actor's pose (the owner rotation offset applied).
    void UpdateOwner();
    // Turns the drawn model against its body (a kneeling bus tilts; its body does not).
    void SetOwnerRotationOffset(const VisMatrix3x3& offset);
    const VisMatrix3x3& GetOwnerRotationOffset() const { return m_mOwnerRotationOffset; }

    void AddForce(const float force[3]);

    // Which other objects' bits it collides with; every bit set by default.
    void SetCollisionBitmask(uint32_t iMask);
    uint32_t GetCollisionBitmask() const { return m_iCollisionBitmask; }

private:
    struct Body;
    VisBaseEntity_cl* m_pOwner;
    std::unique_ptr<Body> m_pBody;
    VisMatrix3x3 m_mOwnerRotationOffset;
    uint32_t m_iCollisionBitmask = 0xFFFFFFFFu;
};
