#include "engine/physics/PhysicsWheel.h"

#include "engine/base/VUnits.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsScene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine::detail {

namespace {

// Below this speed (m/s) the slips are taken against it, so a wheel at rest has a slip of 0,
// not 0 / 0.
constexpr float kSlipSpeedFloor = 0.1f;
// Below this speed (m/s) the tire may grip up to its extremum whatever its slip, so that a
// braked vehicle on a slope, or held against its motor, stays where it is.
constexpr float kStaticSpeed = 0.5f;
// An axle whose rim moves slower than this (m/s) under a brake at least as strong as its motor
// is held: the brake takes the motor's torque whole and still holds against the ground.
constexpr float kHeldSpeed = 0.1f;
// An axle without an inverse mass is taken as very heavy (1/kg), never as infinitely heavy.
constexpr float kMinInverseMass = 1e-4f;
// Below this a direction has nothing to speak of: a normal facing away from the mount, a wheel
// rolling straight into the ground.
constexpr float kMinDirection = 1e-6f;

constexpr uint32_t kNotUnderWheels = vPhysXActor::SHAPE_DISABLE_RAYCAST |
                                     vPhysXActor::SHAPE_DISABLE_SCENE_QUERIES |
                                     vPhysXActor::SHAPE_DISABLE_COLLISION;

bool IsFinite(const vPhysXTireFunction& f)
{
    for (const float v :
         {f.fExtremumSlip, f.fExtremumValue, f.fAsymptoteSlip, f.fAsymptoteValue, f.fStiffnessFactor})
        if (!std::isfinite(v))
            return false;
    return true;
}

float Finite(float fValue, float fElse)
{
    return std::isfinite(fValue) ? fValue : fElse;
}

// The tire's grip this step (N s): the curve at the slip, or at low speed up to the extremum.
float GripLimit(const vPhysXTireFunction& f, float fSlip, float fStill, float fLoad, float fStep)
{
    const float fCurve = std::max(std::abs(f.Evaluate(fSlip)), fStill * std::abs(f.fExtremumValue));
    return std::max(0.0f, fCurve * f.fStiffnessFactor) * fLoad * fStep;
}

} // namespace

PhysicsWheel::PhysicsWheel(PhysicsActor& actor, int iIndex, const vPhysXWheelShapeDesc& desc)
    : m_actor(actor), m_body(actor.Body()), m_iIndex(iIndex), m_desc(desc),
      m_local(ToPhysics(desc.localRotation, desc.localPosition))
{
    m_desc.fRadius = VUnits::ToMetres(desc.fRadius);
    m_desc.fSuspensionTravel = VUnits::ToMetres(std::max(0.0f, desc.fSuspensionTravel));
    m_desc.fBrakeTorque = std::max(0.0f, desc.fBrakeTorque);
    m_desc.fInverseWheelMass = std::max(kMinInverseMass, desc.fInverseWheelMass);
}

bool PhysicsWheel::IsValid(const vPhysXWheelShapeDesc& d)
{
    for (const float v : {d.fRadius, d.fSuspensionTravel, d.fSpring, d.fDamper, d.fTargetValue,
                          d.fInverseWheelMass, d.fMotorTorque, d.fBrakeTorque, d.fSteerAngle})
        if (!std::isfinite(v))
            return false;
    return d.fRadius > 0.0f && engine::detail::IsFinite(d.localPosition) &&
           engine::detail::IsFinite(d.localRotation) && IsFinite(d.longitudinal) && IsFinite(d.lateral);
}

vPhysXActor* PhysicsWheel::GetActor() const
{
    return &m_actor;
}

void PhysicsWheel::SetMotorTorque(float fTorque)
{
    const float fNew = Finite(fTorque, 0.0f);
    if (fNew != m_desc.fMotorTorque)
        m_body.activate(true);
    m_desc.fMotorTorque = fNew;
}

void PhysicsWheel::SetBrakeTorque(float fTorque)
{
    const float fNew = std::max(0.0f, Finite(fTorque, 0.0f));
    if (fNew != m_desc.fBrakeTorque)
        m_body.activate(true);
    m_desc.fBrakeTorque = fNew;
}

void PhysicsWheel::SetSteerAngle(float fRadians)
{
    if (!std::isfinite(fRadians) || fRadians == m_desc.fSteerAngle)
        return;
    m_desc.fSteerAngle = fRadians;
    m_body.activate(true);
}

void PhysicsWheel::SetSuspensionTravel(float fTravel)
{
    if (!std::isfinite(fTravel))
        return;
    const float fNew = VUnits::ToMetres(std::max(0.0f, fTravel));
    if (fNew != m_desc.fSuspensionTravel)
        m_body.activate(true);
    m_desc.fSuspensionTravel = fNew;
}

void PhysicsWheel::SetAxleSpeed(float fSpeed)
{
    if (!std::isfinite(fSpeed) || fSpeed == m_fAxleSpeed)
        return;
    m_fAxleSpeed = fSpeed;
    m_body.activate(true);
}

float PhysicsWheel::GetSuspensionTravel() const
{
    return VUnits::ToCentimetres(m_desc.fSuspensionTravel);
}

float PhysicsWheel::GetRadius() const
{
    return VUnits::ToCentimetres(m_desc.fRadius);
}

void PhysicsWheel::SetLongitudinalTireForceFunction(const vPhysXTireFunction& function)
{
    if (IsFinite(function))
        m_desc.longitudinal = function;
}

void PhysicsWheel::SetLateralTireForceFunction(const vPhysXTireFunction& function)
{
    if (IsFinite(function))
        m_desc.lateral = function;
}

bool PhysicsWheel::GetContact(vPhysXWheelContact& contact) const
{
    if (!m_bContact)
        return false;
    ToWorld(m_point, contact.point);
    for (int i = 0; i < 3; ++i)
        contact.normal[i] = float(m_normal[i]);
    contact.fContactForce = m_fLoad;
    return true;
}

void PhysicsWheel::GetGlobalPosition(float position[3]) const
{
    ToWorld(MountPose().getOrigin(), position);
}

VisMatrix3x3 PhysicsWheel::GetGlobalOrientation() const
{
    return ToWorld(MountPose().getBasis());
}

btTransform PhysicsWheel::MountPose() const
{
    return m_actor.GetOwnerPose() * m_local;
}

bool PhysicsWheel::IsHeld() const
{
    return m_desc.fBrakeTorque > 0.0f && m_desc.fBrakeTorque >= std::abs(m_desc.fMotorTorque) &&
           std::abs(m_fAxleSpeed) * m_desc.fRadius < kHeldSpeed;
}

bool PhysicsWheel::IsDriving() const
{
    return m_desc.fMotorTorque != 0.0f && !IsHeld();
}

float PhysicsWheel::Inertia() const
{
    return m_desc.fRadius * m_desc.fRadius / m_desc.fInverseWheelMass;
}

void PhysicsWheel::BeginStep(float fStep)
{
    m_fStep = fStep;
    if (!IsHeld())
        m_fAxleSpeed += m_desc.fMotorTorque * fStep / Inertia();
    m_fBrakeImpulse = 0.0f;
    m_roll = GripState();
    m_side = GripState();
    m_bContact = Probe();
    if (!m_bContact) {
        m_fLoad = 0.0f;
        return;
    }
    m_arm = m_point - m_body.getCenterOfMassPosition();
    m_up = MountPose().getBasis().getColumn(1);
    m_fLoad = SpringLoad(fStep);
}

bool PhysicsWheel::Probe()
{
    const PhysicsScene& scene = m_actor.GetScene();
    const int iOwn = m_actor.GetId();
    const RayPassesActor passes = [&](int iActor) {
        return iActor == iOwn || scene.Filter().IsActorPairIgnored(iActor, iOwn);
    };
    const RayStopsAt stopsAt = [&](const PhysicsActor& actor, int iChild) {
        if ((actor.GetShapeFlags(iChild) & kNotUnderWheels) != 0 ||
            actor.GetShapeGroup(iChild) == vPhysXActor::CHARACTER_SHAPE_GROUP)
            return false;
        return !scene.Filter().IsWheelPairIgnored(iOwn, m_iIndex, actor.GetId(), iChild);
    };
    const btTransform mount = MountPose();
    const btVector3 up = mount.getBasis().getColumn(1);
    const float fLength = m_desc.fSuspensionTravel + m_desc.fRadius;
    PhysicsRayHit hit;
    if (!ClosestHit(scene, mount.getOrigin(), mount.getOrigin() - up * fLength, stopsAt, hit, nullptr,
                    &passes))
        return false;
    m_point = hit.point;
    // A ray that starts inside what it hits may give no normal, or one facing away.
    m_normal = hit.normal.dot(up) > kMinDirection ? hit.normal : up;
    m_fDistance = hit.fFraction * fLength;
    m_pGround = btRigidBody::upcast(const_cast<btCollisionObject*>(hit.pObject));
    if (m_pGround && m_pGround->getInvMass() <= 0.0f && !m_pGround->isKinematicObject())
        m_pGround = nullptr; // static ground neither moves nor takes a push
    return true;
}

float PhysicsWheel::SpringLoad(float fStep) const
{
    const float fCompression = m_desc.fSuspensionTravel + m_desc.fRadius - m_fDistance;
    const float fCompressionSpeed = -GroundSpeedAlong(m_up, false);
    const float fSpring =
        std::max(0.0f, m_desc.fSpring * (fCompression - m_desc.fTargetValue * m_desc.fSuspensionTravel));
    // A damper stronger than the step can follow would throw the body back: it never does more
    // than stop the compression within the step.
    const float fMostDamping = std::abs(fCompressionSpeed) / (BodyInverseMassAlong(m_up) * fStep);
    const float fDamping = std::clamp(m_desc.fDamper * fCompressionSpeed, -fMostDamping, fMostDamping);
    return std::max(0.0f, fSpring + fDamping);
}

void PhysicsWheel::PushOnSpring()
{
    if (!m_bContact)
        return;
    // The ground pushes back along its normal; what the strut's tilt would add (a body standing
    // nose down on its springs would be pushed forwards) the suspension's arms take, not the road.
    const btVector3 impulse = m_normal * (m_fLoad * m_fStep);
    m_body.applyImpulse(impulse, m_arm);
    if (m_pGround)
        m_pGround->applyImpulse(-impulse, m_point - m_pGround->getCenterOfMassPosition());
}

void PhysicsWheel::PrepareGrip()
{
    if (!m_bContact)
        return;
    const float fStep = m_fStep;
    const btTransform mount = MountPose();
    const btMatrix3x3 steered =
        mount.getBasis() * btMatrix3x3(btQuaternion(btVector3(0, 1, 0), m_desc.fSteerAngle));
    btVector3 forward = steered.getColumn(2);
    forward -= m_normal * forward.dot(m_normal);
    if (forward.length2() < kMinDirection)
        return; // rolling straight into the ground: no grip to share
    forward.normalize();
    const btVector3 side = m_normal.cross(forward);

    // Gravity and the body's forces act in this step after the wheels: a held vehicle must be
    // held against them too, or it would creep by that much every step.
    m_external = (m_body.getTotalForce() * m_body.getInvMass() +
                  (m_body.getInvInertiaTensorWorld() * m_body.getTotalTorque()).cross(m_arm)) *
                 fStep;
    PrepareDirection(m_roll, forward, m_desc.fRadius);
    PrepareDirection(m_side, side, 0.0f);

    const float fRolling = GroundSpeedAlong(forward), fSliding = GroundSpeedAlong(side);
    const float fWheel = m_fAxleSpeed * m_desc.fRadius;
    const float fSpeed = std::max(std::abs(fRolling), kSlipSpeedFloor);
    const float fSlipRatio = (fWheel - fRolling) / fSpeed;
    const float fSlipAngle = std::atan2(std::abs(fSliding), fSpeed);
    const float fStill =
        std::clamp(1.0f - std::max(std::abs(fRolling), std::abs(fWheel)) / kStaticSpeed, 0.0f, 1.0f);
    m_roll.fLimit = GripLimit(m_desc.longitudinal, fSlipRatio, fStill, m_fLoad, fStep);
    m_side.fLimit = GripLimit(m_desc.lateral, fSlipAngle, fStill, m_fLoad, fStep);
}

void PhysicsWheel::PrepareDirection(GripState& grip, const btVector3& direction, float fRollArm) const
{
    grip.direction = direction;
    grip.fBodyInverseMass = BodyInverseMassAlong(direction);
    grip.fInverseMass = grip.fBodyInverseMass + fRollArm * fRollArm / Inertia();
}

float PhysicsWheel::BodyInverseMassAlong(const btVector3& direction) const
{
    const btVector3 turn = m_arm.cross(direction);
    return float(m_body.getInvMass() + turn.dot(m_body.getInvInertiaTensorWorld() * turn));
}

float PhysicsWheel::GroundSpeedAlong(const btVector3& direction, bool bWithExternal) const
{
    btVector3 velocity = m_body.getVelocityInLocalPoint(m_arm);
    if (bWithExternal)
        velocity += m_external;
    if (m_pGround)
        velocity -= m_pGround->getVelocityInLocalPoint(m_point - m_pGround->getCenterOfMassPosition());
    return float(velocity.dot(direction));
}

void PhysicsWheel::SolvePass()
{
    SolveBrake();
    if (!m_bContact)
        return;
    if (m_desc.fBrakeTorque > 0.0f)
        SolveBrakedRoll();
    else
        SolveGrip(m_roll, m_desc.fRadius);
    SolveGrip(m_side, 0.0f);
}

void PhysicsWheel::SolveBrake()
{
    const float fLimit = m_desc.fBrakeTorque * m_fStep;
    if (fLimit <= 0.0f)
        return;
    const float fInertia = Inertia();
    // Never past 0: a brake stops the spin, it does not reverse it.
    const float fTotal = std::clamp(m_fBrakeImpulse - m_fAxleSpeed * fInertia, -fLimit, fLimit);
    m_fAxleSpeed += (fTotal - m_fBrakeImpulse) / fInertia;
    m_fBrakeImpulse = fTotal;
}

float PhysicsWheel::Grip(GripState& grip, float fSlip, float fInverseMass)
{
    const float fTotal = std::clamp(grip.fImpulse - fSlip / fInverseMass, -grip.fLimit, grip.fLimit);
    const float fChange = fTotal - grip.fImpulse;
    grip.fImpulse = fTotal;
    m_body.applyImpulse(grip.direction * fChange, m_arm);
    return fChange;
}

void PhysicsWheel::SolveGrip(GripState& grip, float fRollArm)
{
    if (grip.fInverseMass <= 0.0f || grip.fLimit <= 0.0f)
        return;
    const float fSlip = GroundSpeedAlong(grip.direction) - m_fAxleSpeed * fRollArm;
    m_fAxleSpeed -= Grip(grip, fSlip, grip.fInverseMass) * fRollArm / Inertia();
}

void PhysicsWheel::SolveBrakedRoll()
{
    if (m_roll.fBodyInverseMass <= 0.0f || m_roll.fLimit <= 0.0f)
        return;
    // The light axle between the brake and the heavy body would pass the grip on a little at a
    // time: while the brake can hold the axle, the body meets the ground alone and the brake
    // takes the axle's share. A brake that cannot leaves the axle to turn under the grip.
    const float fSlip = GroundSpeedAlong(m_roll.direction) - m_fAxleSpeed * m_desc.fRadius;
    const float fHeld =
        std::clamp(m_roll.fImpulse - fSlip / m_roll.fBodyInverseMass, -m_roll.fLimit, m_roll.fLimit);
    const float fBrake = m_fBrakeImpulse + (fHeld - m_roll.fImpulse) * m_desc.fRadius;
    if (std::abs(fBrake) > m_desc.fBrakeTorque * m_fStep) {
        SolveGrip(m_roll, m_desc.fRadius);
        return;
    }
    Grip(m_roll, fSlip, m_roll.fBodyInverseMass);
    m_fBrakeImpulse = fBrake;
}

void PhysicsWheel::EndStep()
{
    if (!m_bContact || !m_pGround)
        return;
    const btVector3 impulse = m_roll.direction * m_roll.fImpulse + m_side.direction * m_side.fImpulse;
    m_pGround->applyImpulse(-impulse, m_point - m_pGround->getCenterOfMassPosition());
}

} // namespace engine::detail
