// A ball joint between two actors: their bodies keep the anchor point in common, and the second
// may twist about the axis and swing the axis away within limits. It holds while both actors
// live; when either goes (its object deleted, the world's bodies removed) the joint is detached,
// and the joint object may be deleted before or after the actors, in any order.
#pragma once

#include <memory>

class vPhysXObject;

struct vPhysXSphericalJointDesc
{
    float m_vGlobalAnchor[3] = {0, 0, 0}; // world units
    float m_vGlobalAxis[3] = {1, 0, 0};   // the twist axis, in the world
    float m_vSwingAxis[3] = {0, 0, 1};    // orients the swing limit about the axis (world)
    // Radians: the second body's turn about the axis against the first, from low to high
    // (low <= high, each within -pi..pi), and how far the axis may swing away, within 0..pi.
    float m_fTwistLow = 0.0f;
    float m_fTwistHigh = 0.0f;
    float m_fSwingLimit = 0.0f;
    bool m_bTwistLimit = false; // without it the twist is free
    bool m_bSwingLimit = false; // without it the swing is free
};

class vPhysXSphericalJoint
{
public:
    vPhysXSphericalJoint();
    // Detaches when still attached.
    ~vPhysXSphericalJoint();
    vPhysXSphericalJoint(const vPhysXSphericalJoint&) = delete;
    vPhysXSphericalJoint& operator=(const vPhysXSphericalJoint&) = delete;

    // Joins the two objects' actors at their present poses, replacing a joint it had. False, with
    // a warning, when either has no actor, both are one, or a value is not finite or out of range.
    bool Create(vPhysXObject& first, vPhysXObject& second, const vPhysXSphericalJointDesc& desc);
    bool IsAttached() const;
    void Detach();

private:
    struct Link;
    std::unique_ptr<Link> m_pLink;
};
