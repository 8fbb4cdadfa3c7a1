// An entity's physics object: its actor in the application's physics world and what ties the two
// together. Placing the object places the actor and the owner entity; after each step the
// actor's pose is copied to the owner. Rays that hit the actor name the owner as user data. Deleting the
// object takes its actor out of the world, and with it every joint and ignored pair that named it.
// Or a character's capsule controller: its actor is an upright kinematic capsule whose foot is the
// object's place, moved only by the displacements the game gives it (docs/formats.md).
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

    // A capsule controller at the owner's position (less the alignment offset): half the distance
    // between its end spheres' centres and their radius (world units), its gravity as a factor of
    // the world's along +z (-1 falls as everything does), the highest ledge it walks up (world
    // units), the steepest ground it stands on (degrees from level) and the gap it keeps to what it
    // touches (world units). pUserData is what rays that hit the capsule name (null: the owner).
    // Its child 0, the capsule, is in CHARACTER_SHAPE_GROUP and pushes nothing by itself.
    // False, with a warning and no actor, for a size not above 0 or a value that is not finite.
    bool InitCapsuleController(float fHalfHeight, float fRadius, float fGravityFactor, float fStepHeight,
                               float fSlopeLimit, float fSkinWidth, void* pUserData = nullptr);
    bool IsCapsuleController() const;
    // The owner stands this far from the capsule's foot (its model's origin against the capsule).
    void SetAllignmentOffset(const float offset[3]);
    // A capsule controller's move: added to what the next frame's fixed steps move it by, in even
    // parts, sliding, stepping and falling on the way. Ignored without a controller.
    void Move(const float displacement[3]);
    // The highest ledge it walks up (world units); not below 0.
    void SetStepHeight(float fHeight);
    // CHARACTERS_BLOCK (the default) or CHARACTERS_PASS: whether other characters' capsules stop it.
    static constexpr int CHARACTERS_BLOCK = 0;
    static constexpr int CHARACTERS_PASS = 1;
    void SetCharacterInteraction(int iInteraction);
    // Whether a capsule moves with the body it stands on (the default); one that its owner
    // carries itself, from frame to frame, does not.
    void SetCarriedByGround(bool bCarried);
    // Whether its last step ended on walkable ground (false without a controller).
    bool IsOnGround() const;

    VisBaseEntity_cl* GetOwner() const { return m_pOwner; }
    // Null until a body was made, and again once it was released.
    vPhysXActor* GetActor() const;
    // Takes the actor out of the world (with its joints and ignored pairs); the object stays,
    // without a body. The world does this to every object when it removes all bodies.
    void ReleaseActor();

    // Move the actor and the owner together (the owner alone when there is no actor). A capsule's
    // foot goes to the position less the alignment offset, its fall stopped; it never turns.
    void SetPosition(const float position[3]);
    // The same, but a capsule is put there as a body carrying it would: it goes on falling or
    // standing, and the displacement it was given still comes.
    void ShiftPosition(const float position[3]);
    void SetRotation(const VisMatrix3x3& rotation);
    // The owner takes the actor's pose (the owner rotation offset applied); a capsule's owner takes
    // the foot plus the alignment offset and keeps its rotation.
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
    float m_vAlignmentOffset[3] = {0, 0, 0};
    uint32_t m_iCollisionBitmask = 0xFFFFFFFFu;
};
