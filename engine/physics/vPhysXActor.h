// One rigid body of the physics world: dynamic (moved by the solver, it moves its owner entity) or
// kinematic (moved by the game). Its collision shape is a compound whose children keep the order
// they were added in: for an entity's body child 0 is the body itself, then whatever the game adds
// (a vehicle's inner box, its door boxes). Everything in world units (VUnits): centimetres,
// centimetres per second, kilograms, and forces in kilogram centimetres per second squared.
#pragma once

#include "engine/core/VisMatrix3x3.h"

#include <cstdint>

class vPhysXObject;
class vPhysXWheelShape;
struct vPhysXWheelShapeDesc;

class vPhysXActor
{
public:
    // Per-child flags; each set flag takes the child out of that part of the world.
    static constexpr uint32_t SHAPE_DISABLE_COLLISION = 0x1;     // no contacts at all
    static constexpr uint32_t SHAPE_DISABLE_RAYCAST = 0x2;       // rays pass through it
    static constexpr uint32_t SHAPE_DISABLE_RESPONSE = 0x4;      // contacts reported, no push
    static constexpr uint32_t SHAPE_DISABLE_SCENE_QUERIES = 0x8; // no ray, no overlap query
    // The group of a character's capsule: wheels roll over the ground, never over a passenger.
    static constexpr int CHARACTER_SHAPE_GROUP = 31;

    virtual ~vPhysXActor() = default;

    virtual vPhysXObject* GetObject() const = 0;
    // Exactly one of the two is true.
    virtual bool IsDynamic() const = 0;
    virtual bool IsKinematic() const = 0;

    // Children of the compound, in the order they were added.
    virtual int GetShapeCount() const = 0;
    // A box child in the body's own frame; the body's mass and centre of mass stay as they were.
    // Its index, or -1 (with a warning) for a box without size or with a value that is not finite.
    virtual int AddBoxShape(const float center[3], const float halfExtents[3],
                            const VisMatrix3x3& rotation = VisMatrix3x3()) = 0;
    // An index that names no child is ignored (and reads as no flags, group 0).
    virtual void SetShapeFlags(int iShape, uint32_t iFlags) = 0;
    virtual uint32_t GetShapeFlags(int iShape) const = 0;
    // The collision group of a child (the group the vehicle's door boxes copy from child 0).
    virtual void SetShapeGroup(int iShape, int iGroup) = 0;
    virtual int GetShapeGroup(int iShape) const = 0;

    // A wheel on this body, owned by the actor and gone with it. Null, with a warning, on a
    // kinematic actor, for a radius not above 0 or for a value that is not finite.
    virtual vPhysXWheelShape* CreateWheelShape(const vPhysXWheelShapeDesc& desc) = 0;
    virtual int GetWheelShapeCount() const = 0;
    // Null for an index that names no wheel.
    virtual vPhysXWheelShape* GetWheelShape(int iWheel) const = 0;

    virtual float GetMass() const = 0;
    // kg; a dynamic body keeps its centre of mass and scales its inertia. A kinematic body only
    // keeps it: the solver gives it none, but a character's capsule pushes with it.
    // Not above 0 or not finite: ignored, with a warning.
    virtual void SetMass(float fMass) = 0;
    // The centre of mass in the body's frame; the owner entity's origin stays where it is.
    virtual void SetCMassOffsetLocalPosition(const float offset[3]) = 0;
    virtual void GetCMassLocalPosition(float offset[3]) const = 0;
    // Kept for the callers only: the solver treats every pair alike whatever their groups.
    virtual void SetDominanceGroup(int iGroup) = 0;
    virtual int GetDominanceGroup() const = 0;

    // Sleep: with automatic sleep off the body sleeps only when told to; with it on (the default)
    // it falls asleep after resting for two seconds. A sleeping body does not move until woken,
    // by WakeUp, a force, a velocity, a teleport or an awake body that touches it. Kinematic
    // bodies never sleep.
    virtual void SetAutoSleep(bool bAutoSleep) = 0;
    virtual bool IsSleeping() const = 0;
    virtual void PutToSleep() = 0;
    // With automatic sleep, it may fall asleep again after resting this many seconds.
    virtual void WakeUp(float fWakeCounter) = 0;

    virtual void GetLinearVelocity(float velocity[3]) const = 0;
    virtual void SetLinearVelocity(const float velocity[3]) = 0;
    // Radians per second about the world's axes.
    virtual void GetAngularVelocity(float velocity[3]) const = 0;
    virtual void SetAngularVelocity(const float velocity[3]) = 0;
    // Applied during the next step, then forgotten.
    virtual void AddForce(const float force[3]) = 0;
    virtual void AddForceAtPos(const float force[3], const float position[3]) = 0;

    virtual void GetGlobalPosition(float position[3]) const = 0;
    virtual VisMatrix3x3 GetGlobalOrientation() const = 0;
    // Teleports: the body is put there at once, its velocities kept.
    virtual void SetGlobalPosition(const float position[3]) = 0;
    virtual void SetGlobalOrientation(const VisMatrix3x3& rotation) = 0;
    // A kinematic body's target, reached by the end of the next frame that steps, in even parts
    // over that frame's fixed steps, with the matching velocity, so it pushes what is in its way.
    // Its pose reads as before until then. Ignored for a dynamic body.
    virtual void MoveGlobalPose(const float position[3], const VisMatrix3x3& rotation) = 0;
};
