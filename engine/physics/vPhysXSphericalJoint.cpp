/*
 * Ties two actors together with a Bullet cone-twist constraint. Create drops the earlier joint,
 * checks the description, expresses one world frame in each body's space and moves the constraint
 * into the scene's joint collection. This object keeps only a weak pointer to the collection and
 * the joint's number, so IsAttached and Detach still work once the collection is gone.
 */
#include "engine/physics/vPhysXSphericalJoint.h"

#include "engine/base/VMessageLog.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsJoints.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/vPhysXObject.h"

#include <btBulletDynamicsCommon.h>

using engine::detail::PhysicsActor;

namespace {

// Bullet's cone-twist limits are spans about the frame; the frame of the second body is turned
// by the middle of the twist range, so a span of half the range covers low to high.
constexpr float kFree = SIMD_PI;

// Limits must be finite even when switched off, but their ranges count only when on. The swing
// axis may be zero, since JointBasis then picks one; a zero twist axis cannot be normalized.
bool IsValid(const vPhysXSphericalJointDesc& d)
{
    using engine::detail::IsFinite;
    const float limits[3] = {d.m_fTwistLow, d.m_fTwistHigh, d.m_fSwingLimit};
    if (!IsFinite(d.m_vGlobalAnchor) || !IsFinite(d.m_vGlobalAxis) || !IsFinite(d.m_vSwingAxis) || !IsFinite(limits))
        return false;
    const btVector3 axis(d.m_vGlobalAxis[0], d.m_vGlobalAxis[1], d.m_vGlobalAxis[2]);
    if (axis.length2() < SIMD_EPSILON)
        return false;
    if (d.m_bTwistLimit && (d.m_fTwistLow > d.m_fTwistHigh || d.m_fTwistLow < -SIMD_PI || d.m_fTwistHigh > SIMD_PI))
        return false;
    return !d.m_bSwingLimit || (d.m_fSwingLimit >= 0.0f && d.m_fSwingLimit <= SIMD_PI);
}

// The joint's frame in the world: x the twist axis, y the swing axis made square to it.
btMatrix3x3 JointBasis(const vPhysXSphericalJointDesc& d)
{
    const btVector3 x = btVector3(d.m_vGlobalAxis[0], d.m_vGlobalAxis[1], d.m_vGlobalAxis[2]).normalized();
    btVector3 y = btVector3(d.m_vSwingAxis[0], d.m_vSwingAxis[1], d.m_vSwingAxis[2]);
    // Removes the part along x: with x (1, 0, 0), a swing axis (1, 0, 1) becomes (0, 0, 1).
    y -= x * x.dot(y);
    // A zero or parallel swing axis leaves nothing to normalize, so any perpendicular will do.
    if (y.length2() < SIMD_EPSILON) {
        btVector3 z;
        btPlaneSpace1(x, y, z);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    // The constructor takes rows, so the axes end up as columns.
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

} // namespace

struct vPhysXSphericalJoint::Link
{
    std::weak_ptr<engine::detail::PhysicsJoints> pJoints;
    int iJoint = 0;
};

vPhysXSphericalJoint::vPhysXSphericalJoint() : m_pLink(std::make_unique<Link>()) {}

vPhysXSphericalJoint::~vPhysXSphericalJoint()
{
    Detach();
}

bool vPhysXSphericalJoint::Create(vPhysXObject& first, vPhysXObject& second, const vPhysXSphericalJointDesc& desc)
{
    Detach();
    // The cast of a null actor is null, so an object without a body fails the check below.
    auto* pA = dynamic_cast<PhysicsActor*>(first.GetActor());
    auto* pB = dynamic_cast<PhysicsActor*>(second.GetActor());
    if (!pA || !pB || pA == pB || !IsValid(desc)) {
        VMessageLog::Warning("vPhysXSphericalJoint - two actors and finite limits in range are needed: no joint");
        return false;
    }
    const btMatrix3x3 basis = JointBasis(desc);
    const btTransform world(basis, engine::detail::ToPhysics(desc.m_vGlobalAnchor));
    // Limits -0.2 and 0.6 give a middle of 0.2 and below a span of 0.4, which reaches both ends.
    const float fMiddle = desc.m_bTwistLimit ? 0.5f * (desc.m_fTwistLow + desc.m_fTwistHigh) : 0.0f;
    const btTransform turned(basis * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -fMiddle)), world.getOrigin());
    auto pConstraint = std::make_unique<btConeTwistConstraint>(pA->Body(), pB->Body(),
                                                               pA->Body().getWorldTransform().inverse() * world,
                                                               pB->Body().getWorldTransform().inverse() * turned);
    const float fSwing = desc.m_bSwingLimit ? desc.m_fSwingLimit : kFree;
    const float fTwist = desc.m_bTwistLimit ? 0.5f * (desc.m_fTwistHigh - desc.m_fTwistLow) : kFree;
    // Equal swing spans make the cone round.
    pConstraint->setLimit(fSwing, fSwing, fTwist);
    const auto& pJoints = pA->GetScene().Joints();
    m_pLink->iJoint = pJoints->Add(std::move(pConstraint), pA->GetId(), pB->GetId());
    m_pLink->pJoints = pJoints;
    return true;
}

bool vPhysXSphericalJoint::IsAttached() const
{
    const auto pJoints = m_pLink->pJoints.lock();
    // The joint may be gone while the collection lives, so its number is looked up too.
    return pJoints && pJoints->Contains(m_pLink->iJoint);
}

void vPhysXSphericalJoint::Detach()
{
    if (const auto pJoints = m_pLink->pJoints.lock())
        pJoints->Remove(m_pLink->iJoint);
    // Makes a second Detach do nothing.
    m_pLink->pJoints.reset();
    m_pLink->iJoint = 0;
}
