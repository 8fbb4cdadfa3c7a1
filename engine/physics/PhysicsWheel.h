// vPhysXWheelShape on a Bullet body, stepped by its actor's PhysicsWheelAction: each step it
// casts its ray and pushes the body up on its spring, then takes part in the small solve that
// shares the tire forces and the brake between the body and its axle. Everything inside is in
// metres, newtons and seconds; world units only at the vPhysXWheelShape calls.
#pragma once

#include "engine/physics/vPhysXWheelShape.h"

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btRigidBody;

namespace engine::detail {

class PhysicsActor;

class PhysicsWheel final : public vPhysXWheelShape
{
public:
    // The description is checked by the caller (finite, radius above 0).
    PhysicsWheel(PhysicsActor& actor, int iIndex, const vPhysXWheelShapeDesc& desc);

    // A description a wheel can be made of.
    static bool IsValid(const vPhysXWheelShapeDesc& desc);
    // Its place among its actor's wheels, which names it with the actor's id.
    int GetIndex() const { return m_iIndex; }
    PhysicsActor& Owner() const { return m_actor; }
    // Its motor turns it: no brake holds it against the motor.
    bool IsDriving() const;

    // The step, wheel by wheel in turn at each stage: the motor on the axle, the ray and what the
    // spring pushes (from the body as every wheel found it); the push; the tire's limits.
    void BeginStep(float fStep);
    void PushOnSpring();
    void PrepareGrip();
    // One pass of the solve: brake, rolling and side grip, each within its limit.
    void SolvePass();
    // The step's last half: the ground body takes the tire's reaction.
    void EndStep();

    vPhysXActor* GetActor() const override;
    void SetMotorTorque(float fTorque) override;
    float GetMotorTorque() const override { return m_desc.fMotorTorque; }
    void SetBrakeTorque(float fTorque) override;
    float GetBrakeTorque() const override { return m_desc.fBrakeTorque; }
    void SetSteerAngle(float fRadians) override;
    float GetSteerAngle() const override { return m_desc.fSteerAngle; }
    void SetSuspensionTravel(float fTravel) override;
    float GetSuspensionTravel() const override;
    float GetRadius() const override;
    void SetLongitudinalTireForceFunction(const vPhysXTireFunction& function) override;
    void SetLateralTireForceFunction(const vPhysXTireFunction& function) override;
    float GetAxleSpeed() const override { return m_fAxleSpeed; }
    void SetAxleSpeed(float fSpeed) override;
    bool GetContact(vPhysXWheelContact& contact) const override;
    void GetGlobalPosition(float position[3]) const override;
    VisMatrix3x3 GetGlobalOrientation() const override;
    void SetUserData(void* pUserData) override { m_desc.pUserData = pUserData; }
    void* GetUserData() const override { return m_desc.pUserData; }

private:
    // One direction of grip at the contact: the body along a direction in the ground's plane,
    // and for rolling also the axle.
    struct GripState
    {
        btVector3 direction{0, 0, 0};
        float fInverseMass = 0.0f;     // of the body and axle at the contact along direction
        float fBodyInverseMass = 0.0f; // of the body alone
        float fLimit = 0.0f;           // newton seconds this step
        float fImpulse = 0.0f;         // given so far this step
    };

    btTransform MountPose() const;
    bool Probe();
    float SpringLoad(float fStep) const;
    void PrepareDirection(GripState& grip, const btVector3& direction, float fRollArm) const;
    // The contact's speed over the ground, with what gravity and the body's forces add this step
    // unless told not to.
    float GroundSpeedAlong(const btVector3& direction, bool bWithExternal = true) const;
    // How easily a push at the contact along the direction moves the body there (1/kg).
    float BodyInverseMassAlong(const btVector3& direction) const;
    void SolveBrake();
    // Grips the body within the limit against the slip, seen through the inverse mass; the change.
    float Grip(GripState& grip, float fSlip, float fInverseMass);
    void SolveGrip(GripState& grip, float fRollArm);
    void SolveBrakedRoll();
    float Inertia() const;
    bool IsHeld() const;

    PhysicsActor& m_actor;
    btRigidBody& m_body;
    const int m_iIndex;
    vPhysXWheelShapeDesc m_desc; // radius and travel in metres from here on
    btTransform m_local;         // the mount in the owner's frame
    float m_fAxleSpeed = 0.0f;   // rad/s

    // This step's contact.
    bool m_bContact = false;
    btVector3 m_point{0, 0, 0};
    btVector3 m_normal{0, 0, 1};
    btVector3 m_up{0, 0, 1};  // the suspension's axis
    float m_fDistance = 0.0f; // along the ray, from the mount
    float m_fLoad = 0.0f;     // the spring's push, newtons
    btRigidBody* m_pGround = nullptr;
    btVector3 m_arm{0, 0, 0};      // from the body's centre of mass to the contact
    btVector3 m_external{0, 0, 0}; // what gravity and the body's forces add at the contact this step
    float m_fStep = 0.0f;
    float m_fBrakeImpulse = 0.0f;
    GripState m_roll;
    GripState m_side;
};

} // namespace engine::detail
