/*
 * Runs an actor on a Bullet rigid body whose compound shape holds the actor's children. Callers
 * speak in the owner's frame and the engine's units; the methods check the input, convert it and
 * apply the centre-of-mass offset before Bullet sees it. Two kinds of request wait for the step:
 * forces add up until they are applied and cleared, and a kinematic move is stored as a target
 * that ApproachTarget walks towards. Placing an actor directly takes effect at once and drops such
 * a target. The child list and the compound must keep the same order, since one index serves both.
 */
#include "engine/physics/PhysicsActor.h"

#include "engine/base/VMessageLog.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsDynamicsWorld.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/PhysicsWheelAction.h"
#include "engine/physics/vPhysXObject.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine::detail {

namespace {

// Bullet's own rest thresholds (m/s, rad/s), under which a body may fall asleep by itself.
constexpr float kSleepLinear = 0.8f;
constexpr float kSleepAngular = 1.0f;
// A body put to sleep must look as if it had rested, or Bullet wakes it in the next step.
constexpr float kRestedTime = 1.0f;

} // namespace

PhysicsActor::PhysicsActor(PhysicsScene& scene, vPhysXObject& object, bool bKinematic, float fMass,
                           const btTransform& ownerPose, Child firstChild)
    : m_scene(scene), m_object(object), m_bKinematic(bKinematic), m_fMass(bKinematic ? 0.0f : fMass),
      m_pCompound(std::make_unique<btCompoundShape>())
{
    m_children.push_back(std::move(firstChild));
    // The compound holds a bare pointer while the child owns the shape. The local pose needs no
    // correction yet, because the centre of mass starts at the owner's origin.
    m_pCompound->addChildShape(m_children[0].local, m_children[0].pShape.get());
    btVector3 inertia(0, 0, 0);
    if (!m_bKinematic)
        m_pCompound->calculateLocalInertia(m_fMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(m_fMass, nullptr, m_pCompound.get(), inertia);
    info.m_startWorldTransform = ownerPose;
    m_pBody = std::make_unique<btRigidBody>(info);
    // The id goes into the body's user index, so code that gets a body from Bullet can find its
    // actor again.
    m_iId = m_scene.Register(*this);
    m_pBody->setUserIndex(m_iId);
    m_pBody->setUserPointer(m_object.GetOwner());
    if (m_bKinematic) {
        m_pBody->setCollisionFlags(m_pBody->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet stops tracking the motion of a kinematic body that sleeps, so this one is never
        // allowed to. The flag and the state are set before the body enters the world.
        m_pBody->setActivationState(DISABLE_DEACTIVATION);
    }
    const int iMask = int(m_object.GetCollisionBitmask());
    // The same bits serve as group and mask, so under Bullet's default filter two bodies meet when
    // they share a bit: 6 and 4 do, 6 and 1 do not.
    m_scene.World().Dynamics().addRigidBody(m_pBody.get(), iMask, iMask);
}

PhysicsActor::~PhysicsActor()
{
    // The world holds bare pointers to the wheel action and the body, so both are taken out while
    // they still exist.
    if (m_pWheels)
        m_scene.World().Dynamics().RemoveEarlyAction(m_pWheels.get());
    m_scene.Unregister(*this);
    m_scene.World().Dynamics().removeRigidBody(m_pBody.get());
}

int PhysicsActor::ChildOfHit(int iPart, int iIndex) const
{
    // Here the index is a triangle's and says nothing about the child, so the first child with a
    // mesh is the answer.
    if (iPart >= 0) {
        for (int i = 0; i < GetShapeCount(); ++i)
            if (m_children[size_t(i)].pMesh)
                return i;
        return -1;
    }
    return IsChild(iIndex) ? iIndex : -1;
}

const btCollisionShape& PhysicsActor::SweptShape(int iShape, btTransform& worldPose) const
{
    const Child& child = m_children[size_t(iShape)];
    // The compound's child transform already contains the centre-of-mass offset, so it must not be
    // applied again. The index is not checked; the caller passes a valid child.
    worldPose = m_pBody->getWorldTransform() * m_pCompound->getChildTransform(iShape);
    return child.pSweptShape ? *child.pSweptShape : *child.pShape;
}

btTransform PhysicsActor::CentreOfMassFrame() const
{
    // Without a rotation, the body's axes are the owner's axes; GetGlobalOrientation relies on
    // that.
    return btTransform(btMatrix3x3::getIdentity(), m_vCentreOfMass);
}

btTransform PhysicsActor::GetOwnerPose() const
{
    // Undoes the offset in the body's own axes. With the centre of mass 1 above the owner's origin
    // and no rotation, a body at height 5 means an owner at height 4.
    return m_pBody->getWorldTransform() * CentreOfMassFrame().inverse();
}

void PhysicsActor::SetOwnerPose(const btTransform& pose)
{
    m_bHasTarget = false; // placed: a move asked for before is over
    m_pBody->setCenterOfMassTransform(pose * CentreOfMassFrame());
    m_pBody->activate(true);
    RefreshBroadphase();
}

void PhysicsActor::RefreshBroadphase()
{
    // Until the next step Bullet would keep the old bounding box, and queries would miss the moved
    // body. A body without a handle is not in the world and has no box to renew.
    if (m_pBody->getBroadphaseHandle())
        m_scene.World().Dynamics().updateSingleAabb(m_pBody.get());
}

void PhysicsActor::ApplyCollisionBitmask(uint32_t iMask)
{
    auto& world = m_scene.World().Dynamics();
    // Bullet takes group and mask when a body is added, so a change means removing it and adding
    // it again.
    world.removeRigidBody(m_pBody.get());
    world.addRigidBody(m_pBody.get(), int(iMask), int(iMask));
}

void PhysicsActor::ApplyPendingForces()
{
    if (m_bKinematic || (m_vPendingForce.isZero() && m_vPendingTorque.isZero()))
        return;
    // The sums are left in place, so a frame of several fixed steps applies the full force in each
    // of them until ClearPendingForces is called.
    m_pBody->applyCentralForce(m_vPendingForce);
    m_pBody->applyTorque(m_vPendingTorque);
}

void PhysicsActor::ClearPendingForces()
{
    m_vPendingForce.setZero();
    m_vPendingTorque.setZero();
}

int PhysicsActor::AddBoxShape(const float center[3], const float halfExtents[3], const VisMatrix3x3& rotation)
{
    if (!IsBox(center, halfExtents) || !IsFinite(rotation)) {
        VMessageLog::Warning("vPhysXActor - box shape without size or with a value that is not finite");
        return -1;
    }
    Child child;
    child.pShape = std::make_unique<btBoxShape>(ToPhysics(halfExtents));
    child.local = btTransform(ToPhysics(rotation), ToPhysics(center));
    // The child keeps its pose in the owner's frame, and the compound gets it relative to the
    // centre of mass: a box at x 2 with the centre at 0.5 sits at 1.5. Moving the child into the
    // list afterwards leaves the shape's address unchanged.
    m_pCompound->addChildShape(CentreOfMassFrame().inverse() * child.local, child.pShape.get());
    m_children.push_back(std::move(child));
    // PhysX keeps the mass and inertia of a body that gains a shape; so do we.
    RefreshBroadphase();
    return GetShapeCount() - 1;
}

void PhysicsActor::SetShapeFlags(int iShape, uint32_t iFlags)
{
    // Flags and group are stored on the child and not passed to Bullet here. An index out of range
    // is ignored by the setters and reads as 0.
    if (IsChild(iShape))
        m_children[size_t(iShape)].iFlags = iFlags;
}

uint32_t PhysicsActor::GetShapeFlags(int iShape) const
{
    return IsChild(iShape) ? m_children[size_t(iShape)].iFlags : 0;
}

void PhysicsActor::SetShapeGroup(int iShape, int iGroup)
{
    if (IsChild(iShape))
        m_children[size_t(iShape)].iGroup = iGroup;
}

int PhysicsActor::GetShapeGroup(int iShape) const
{
    return IsChild(iShape) ? m_children[size_t(iShape)].iGroup : 0;
}

vPhysXWheelShape* PhysicsActor::CreateWheelShape(const vPhysXWheelShapeDesc& desc)
{
    if (m_bKinematic) {
        VMessageLog::Warning("vPhysXActor - a kinematic body rolls on no wheels: no wheel");
        return nullptr;
    }
    if (!PhysicsWheel::IsValid(desc)) {
        VMessageLog::Warning("vPhysXActor - wheel with a radius not above 0 or a value that is not finite");
        return nullptr;
    }
    // The action is made and registered once, with the first valid wheel; later wheels join the
    // same one.
    if (!m_pWheels) {
        m_pWheels = std::make_unique<PhysicsWheelAction>(*this);
        m_scene.World().Dynamics().AddEarlyAction(m_pWheels.get());
    }
    m_pBody->activate(true);
    return m_pWheels->Add(desc);
}

int PhysicsActor::GetWheelShapeCount() const
{
    return m_pWheels ? m_pWheels->GetCount() : 0;
}

vPhysXWheelShape* PhysicsActor::GetWheelShape(int iWheel) const
{
    return m_pWheels ? m_pWheels->Get(iWheel) : nullptr;
}

void PhysicsActor::PlaceChildren()
{
    const btTransform toCentre = CentreOfMassFrame().inverse();
    // The compound's bounding box is recalculated with the last child alone: for three children
    // the flag is false, false, true.
    for (int i = 0; i < GetShapeCount(); ++i)
        m_pCompound->updateChildTransform(i, toCentre * m_children[size_t(i)].local,
                                          i + 1 == GetShapeCount());
}

void PhysicsActor::UpdateInertia()
{
    if (m_bKinematic)
        return;
    btVector3 inertia(0, 0, 0);
    // Uses the children present now, so a box added earlier without changing the inertia counts
    // from here on. Bullet derives a compound's inertia from its bounding box, which is an
    // approximation.
    m_pCompound->calculateLocalInertia(m_fMass, inertia);
    m_pBody->setMassProps(m_fMass, inertia);
    // The mass properties hold inertia in the body's axes; this turns it into world axes for the
    // current rotation.
    m_pBody->updateInertiaTensor();
}

void PhysicsActor::SetMass(float fMass)
{
    // Zero is refused because Bullet takes a body of mass 0 for one that forces cannot move.
    if (!std::isfinite(fMass) || fMass <= 0.0f) {
        VMessageLog::Warning("vPhysXActor - mass not above 0 or not finite ignored");
        return;
    }
    m_fMass = fMass;
    UpdateInertia();
}

void PhysicsActor::SetCMassOffsetLocalPosition(const float offset[3])
{
    if (!offset || !IsFinite(offset)) {
        VMessageLog::Warning("vPhysXActor - centre of mass with a value that is not finite");
        return;
    }
    // Must be read before the offset changes, as GetOwnerPose depends on it. With the owner at x
    // 10 and the offset going from 0 to 1, the body moves to 11 and a child at the origin to -1,
    // so both owner and child stay at 10.
    const btTransform ownerPose = GetOwnerPose();
    m_vCentreOfMass = ToPhysics(offset);
    PlaceChildren();
    UpdateInertia();
    // Also drops a kinematic target, which was computed with the old offset, and renews the
    // bounding box for the shifted children.
    SetOwnerPose(ownerPose);
}

void PhysicsActor::GetCMassLocalPosition(float offset[3]) const
{
    ToWorld(m_vCentreOfMass, offset);
}

void PhysicsActor::SetAutoSleep(bool bAutoSleep)
{
    // Sets thresholds alone: a body already asleep stays asleep until something activates it.
    if (bAutoSleep)
        m_pBody->setSleepingThresholds(kSleepLinear, kSleepAngular);
    else
        m_pBody->setSleepingThresholds(0.0f, 0.0f); // never slower than nothing: never rests
}

bool PhysicsActor::IsSleeping() const
{
    // A body that merely wants to deactivate still counts as awake.
    return m_pBody->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsActor::PutToSleep()
{
    if (m_bKinematic)
        return;
    // Without this the body would carry on at its old speed once woken.
    m_pBody->setLinearVelocity(btVector3(0, 0, 0));
    m_pBody->setAngularVelocity(btVector3(0, 0, 0));
    m_pBody->forceActivationState(ISLAND_SLEEPING);
    m_pBody->setDeactivationTime(kRestedTime);
}

void PhysicsActor::WakeUp(float fWakeCounter)
{
    if (m_bKinematic)
        return;
    // Activating resets the rest time to 0, so it has to come before the counter is applied. With
    // Bullet's default of 2 seconds, a counter of 0.4 starts the time at 1.6 and a counter of 5 at
    // -3.
    m_pBody->activate(true);
    // Bullet lets a body sleep after gDeactivationTime at rest; the counter shortens or lengthens it.
    if (std::isfinite(fWakeCounter))
        m_pBody->setDeactivationTime(btScalar(gDeactivationTime) - fWakeCounter);
}

void PhysicsActor::GetLinearVelocity(float velocity[3]) const
{
    // This is the speed of the centre of mass; a spinning body with an offset moves differently at
    // its owner's origin.
    ToWorld(m_pBody->getLinearVelocity(), velocity);
}

void PhysicsActor::SetLinearVelocity(const float velocity[3])
{
    if (m_bKinematic || !velocity || !IsFinite(velocity))
        return;
    m_pBody->setLinearVelocity(ToPhysics(velocity));
    m_pBody->activate(true);
}

void PhysicsActor::GetAngularVelocity(float velocity[3]) const
{
    const btVector3& w = m_pBody->getAngularVelocity();
    // Radians per second contain no length, so the values pass without conversion.
    for (int i = 0; i < 3; ++i)
        velocity[i] = float(w[i]);
}

void PhysicsActor::SetAngularVelocity(const float velocity[3])
{
    if (m_bKinematic || !velocity || !IsFinite(velocity))
        return;
    m_pBody->setAngularVelocity(btVector3(velocity[0], velocity[1], velocity[2]));
    m_pBody->activate(true);
}

void PhysicsActor::AddForce(const float force[3])
{
    if (m_bKinematic || !force || !IsFinite(force))
        return;
    m_vPendingForce += ToPhysics(force); // kg cm/s^2 to newtons: the same factor as lengths
    m_pBody->activate(true);
}

void PhysicsActor::AddForceAtPos(const float force[3], const float position[3])
{
    if (m_bKinematic || !force || !position || !IsFinite(force) || !IsFinite(position))
        return;
    const btVector3 f = ToPhysics(force);
    m_vPendingForce += f;
    // The lever arm is taken from the centre of mass at the time of the call. A force of 10 N
    // along z, 2 m out along x, adds a torque of -20 about y.
    m_vPendingTorque += (ToPhysics(position) - m_pBody->getCenterOfMassPosition()).cross(f);
    m_pBody->activate(true);
}

void PhysicsActor::GetGlobalPosition(float position[3]) const
{
    ToWorld(GetOwnerPose().getOrigin(), position);
}

VisMatrix3x3 PhysicsActor::GetGlobalOrientation() const
{
    return ToWorld(m_pBody->getWorldTransform().getBasis());
}

void PhysicsActor::SetGlobalPosition(const float position[3])
{
    if (!position || !IsFinite(position))
        return;
    btTransform pose = GetOwnerPose();
    pose.setOrigin(ToPhysics(position));
    SetOwnerPose(pose);
}

void PhysicsActor::SetGlobalOrientation(const VisMatrix3x3& rotation)
{
    if (!IsFinite(rotation))
        return;
    // The turn is about the owner's origin, so an offset centre of mass swings around it.
    btTransform pose = GetOwnerPose();
    pose.setBasis(ToPhysics(rotation));
    SetOwnerPose(pose);
}

void PhysicsActor::MoveGlobalPose(const float position[3], const VisMatrix3x3& rotation)
{
    if (!m_bKinematic || !position || !IsFinite(position) || !IsFinite(rotation))
        return;
    // A second call before the move has ended replaces the target but keeps the starting pose.
    if (!m_bHasTarget)
        m_targetFrom = m_pBody->getWorldTransform();
    m_target = ToPhysics(rotation, position) * CentreOfMassFrame();
    m_bHasTarget = true;
}

void PhysicsActor::ApproachTarget(int iStep, int iSteps)
{
    if (!m_bHasTarget)
        return;
    // Only the pose moves: Bullet takes the velocity from the last pose when it steps.
    const btScalar t = btScalar(iStep + 1) / btScalar(iSteps);
    // Interpolates from the stored start and not from the current pose, which makes the parts
    // even: with 4 steps t is 0.25, 0.5, 0.75 and 1. Steps count from 0, and iSteps must be above
    // 0.
    const btQuaternion rotation = m_targetFrom.getRotation().slerp(m_target.getRotation(), t);
    m_pBody->setWorldTransform(btTransform(rotation, m_targetFrom.getOrigin().lerp(m_target.getOrigin(), t)));
    // The last step sets the target itself, so no rounding from the interpolation remains.
    if (iStep + 1 == iSteps) {
        m_bHasTarget = false;
        m_pBody->setWorldTransform(m_target);
    }
}

} // namespace engine::detail
