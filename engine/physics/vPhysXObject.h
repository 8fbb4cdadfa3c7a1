// An entity's physics object: its actor in the application's physics world and what ties the two
// together. Placing the object places the actor and the owner entity; after each step the
// actor's pose is copied to the owner. Rays that hit the actor name the owner as user data. Deleting the
// object takes its actor out of the world, and with it every joint and ignored pair that named it.
#pragma once

#include "engine/core/VisMatrix3x3.h"

#include <cstdint>
#include <memory>

class VisBaseEntity_cl;
class VisModel_cl;
class vPhysXActor;
class vPhysXModule;

class vPhysXObject
{
public:
    // Its bodies go into pModule's world (the application's when null). The owner may be null.
    explicit vPhysXObject(VisBaseEntity_cl* pOwner, vPhysXModule* pModule = nullptr);
    ~vPhysXObject();
    vPhysXObject(const vPhysXObject&) = delete;
    vPhysXObject& operator=(const vPhysXObject&) = delete;

    // A dynamic body at the owner's pose: one box child (centre in the owner's frame, half
    // extents), or one convex hull of the model's collision node (its triangles when it has
    // none). A mass above 0 is taken as it is, else the density (kg per cubic metre) times the
    // volume. False, with a warning, when no body can be made; the object then has no actor.
    bool CreateDynamicBox(const float center[3], const float halfExtents[3], float fMass, float fDensity);
    // The hull is scaled as the drawn model is (null: not scaled).
    bool CreateDynamicConvex(const VisModel_cl& model, float fMass, float fDensity,
                             const float scaling[3] = nullptr);
    // A kinematic body of the model's triangles (collision node, else every drawn triangle),
    // scaled (null: not scaled). It moves only when the game moves it (vPhysXActor).
    // Each Create first takes away the body the object had, whether it makes one or not.
    bool CreateKinematicMesh(const VisModel_cl& model, const float scaling[3]);

    VisBaseEntity_cl* GetOwner() const { return m_pOwner; }
    // Null until a body was made, and again once it was released.
    vPhysXActor* GetActor() const;
    // Takes the actor out of the world (with its joints and ignored pairs); the object stays,
    // without a body. The world does this to every object when it removes all bodies.
    void ReleaseActor();

    // Move the actor and the owner together (the owner alone when there is no actor).
    void SetPosition(const float position[3]);
    void SetRotation(const VisMatrix3x3& rotation);
    // The owner takes the actor's pose (the owner rotation offset applied).
    void UpdateOwner();
    // Turns the drawn model against its body (a kneeling bus tilts; its body does not).
    void SetOwnerRotationOffset(const VisMatrix3x3& offset);
    const VisMatrix3x3& GetOwnerRotationOffset() const { return m_mOwnerRotationOffset; }

    // kg cm/s^2 at the centre of mass, for the next step (vPhysXActor::AddForce).
    void AddForce(const float force[3]);

    // Which other objects' bits it collides with: two bodies collide when their masks share a
    // bit. Every bit set by default; a new mask applies to the actor at once.
    void SetCollisionBitmask(uint32_t iMask);
    uint32_t GetCollisionBitmask() const { return m_iCollisionBitmask; }

private:
    struct Body;
    VisBaseEntity_cl* m_pOwner;
    std::unique_ptr<Body> m_pBody;
    VisMatrix3x3 m_mOwnerRotationOffset;
    uint32_t m_iCollisionBitmask = 0xFFFFFFFFu;
};
