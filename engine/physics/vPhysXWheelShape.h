// A wheel on an actor: a ray cast down its suspension every fixed step, a spring and damper that
// hold the body up, an axle that spins from the motor and brake torques, and tire forces from two
// slip curves. Made by vPhysXActor::CreateWheelShape and owned by that actor: it goes with it.
//
// Its local frame: x is the axle, y points up along the suspension (the ray runs along -y from
// the mount), z is the rolling direction. Lengths are in world units (centimetres) like the rest
// of the physics; torques are in newton metres, forces in newtons, the spring in newtons per
// metre and the damper in newton seconds per metre (docs/formats.md).
#pragma once

#include "engine/core/VisMatrix3x3.h"

class vPhysXActor;

// The force a tire gives for a slip, as a part of the load on the wheel: rising from 0 to the
// extremum, easing down to the asymptote, level beyond; odd in the slip, smooth but for the two
// ends (docs/formats.md). Longitudinal slip is the slip ratio, lateral slip the slip angle in
// radians.
struct vPhysXTireFunction
{
    float fExtremumSlip = 0.1f;
    float fExtremumValue = 1.0f;
    float fAsymptoteSlip = 0.8f;
    float fAsymptoteValue = 0.75f;
    // Scales the whole curve; 0 gives no force in that direction.
    float fStiffnessFactor = 1.0f;

    // The curve at this slip, before the stiffness factor.
    float Evaluate(float fSlip) const;
};

struct vPhysXWheelShapeDesc
{
    float localPosition[3] = {0, 0, 0}; // the mount, in the owner's frame
    VisMatrix3x3 localRotation;         // the wheel's axes in the owner's frame
    float fRadius = 0.0f;
    float fSuspensionTravel = 0.0f;
    float fSpring = 0.0f;
    float fDamper = 0.0f;
    // Where along the travel the spring pushes nothing: 0 fully extended, 1 fully compressed.
    float fTargetValue = 0.0f;
    float fInverseWheelMass = 1.0f; // per kilogram; the axle's inertia is radius^2 / it
    vPhysXTireFunction longitudinal;
    vPhysXTireFunction lateral;
    int iGroup = 2; // kept for the callers; what the ray skips is set by the ray filter alone
    float fMotorTorque = 0.0f;
    float fBrakeTorque = 0.0f;
    float fSteerAngle = 0.0f; // radians about the suspension axis; positive turns z towards +x
    void* pUserData = nullptr;
};

struct vPhysXWheelContact
{
    float point[3] = {0, 0, 0}; // where the ray met the ground, world units
    float normal[3] = {0, 0, 1};
    float fContactForce = 0.0f; // the suspension's push along its axis, newtons
};

class vPhysXWheelShape
{
public:
    virtual ~vPhysXWheelShape() = default;

    virtual vPhysXActor* GetActor() const = 0;

    // Drive and brake act together: a brake at least as strong as the motor holds a slow axle.
    // A torque that is not finite is taken as 0. A change of motor, brake, steering or travel
    // wakes a sleeping body.
    virtual void SetMotorTorque(float fTorque) = 0;
    virtual float GetMotorTorque() const = 0;
    // A negative torque is taken as 0.
    virtual void SetBrakeTorque(float fTorque) = 0;
    virtual float GetBrakeTorque() const = 0;
    // Turns the rolling direction about the suspension axis; a value that is not finite is ignored.
    virtual void SetSteerAngle(float fRadians) = 0;
    virtual float GetSteerAngle() const = 0;
    // Can change at any time (a lifting bus lengthens it); below 0 is taken as 0, a value that is
    // not finite ignored.
    virtual void SetSuspensionTravel(float fTravel) = 0;
    virtual float GetSuspensionTravel() const = 0;
    virtual float GetRadius() const = 0;
    // A function with a value that is not finite is ignored.
    virtual void SetLongitudinalTireForceFunction(const vPhysXTireFunction& function) = 0;
    virtual void SetLateralTireForceFunction(const vPhysXTireFunction& function) = 0;

    // Radians per second, positive when rolling forward (along local z); a value that is not
    // finite is ignored.
    virtual float GetAxleSpeed() const = 0;
    virtual void SetAxleSpeed(float fSpeed) = 0;
    // False, with the contact left as it was, while the wheel touches nothing.
    virtual bool GetContact(vPhysXWheelContact& contact) const = 0;
    // The mount's pose in the world: the actor's pose times the local pose (no steer, no roll).
    virtual void GetGlobalPosition(float position[3]) const = 0;
    virtual VisMatrix3x3 GetGlobalOrientation() const = 0;

    virtual void SetUserData(void* pUserData) = 0;
    virtual void* GetUserData() const = 0;
};
