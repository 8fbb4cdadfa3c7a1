/*
 * Decides whether points and boxes lie in a rain-free volume that follows its owner. A trigger box
 * owner is asked directly in world space; for other owners the point is carried into the owner's
 * frame and compared with the stored local box plus its reach. ContainsPoint caches the inverse
 * rotation between calls, while Touches works from the owner's current transform and leaves the
 * cache alone. Init must come first, and both tests answer false once the owner is gone.
 */
#include "game/environment/RainExclusion.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"

#include <algorithm>
#include <cmath>

namespace {

// Boxes that merely share a face count as overlapping.
bool Overlap(const VisBoundingBox& a, const VisBoundingBox& b)
{
    for (int i = 0; i < 3; ++i)
        if (a.max[i] < b.min[i] || b.max[i] < a.min[i])
            return false;
    return true;
}

TriggerBoxEntity_cl* AsTriggerBox(VisBaseEntity_cl* pEntity)
{
    return dynamic_cast<TriggerBoxEntity_cl*>(pEntity);
}

// A vehicle keeps the rain out of its whole body, as large as its scaling makes it; an owner
// without a model, only its origin.
VisBoundingBox ModelBox(const VisBaseEntity_cl* pOwner)
{
    const VisModel_cl* pModel = pOwner ? pOwner->GetMesh() : nullptr;
    if (!pModel || !pModel->GetCollisionBoundingBox().IsValid()) {
        const float origin[3] = {0, 0, 0};
        return VisBoundingBox(origin, origin);
    }
    const VisBoundingBox& model = pModel->GetCollisionBoundingBox();
    const float* scaling = pOwner->GetScaling();
    VisBoundingBox box;
    // A negative scale swaps the two ends, so they are sorted again: -1 to 3 scaled by -2 gives 2
    // and -6, stored as -6 to 2.
    for (int i = 0; i < 3; ++i) {
        const float a = model.min[i] * scaling[i], b = model.max[i] * scaling[i];
        box.min[i] = std::min(a, b);
        box.max[i] = std::max(a, b);
    }
    return box;
}

} // namespace

void RainExclusion::Init(VisBaseEntity_cl* pOwner, const VisBoundingBox& localBox)
{
    m_owner = pOwner;
    // Identity and a zero position agree with each other, so an owner that really stands unturned
    // at the origin can use the cache without a refresh.
    m_mInverseRotation = VisMatrix3x3::Identity();
    m_mLastRotation = VisMatrix3x3::Identity();
    for (int i = 0; i < 3; ++i)
        m_vLastOwnerPosition[i] = 0.0f;
    m_vLastOwnerPosition[3] = 1.0f;
    m_LocalBox = localBox.IsValid() ? localBox : ModelBox(pOwner);
    TriggerBoxEntity_cl* pTrigger = AsTriggerBox(pOwner);
    if (pTrigger && pTrigger->GetTriggerBox().IsValid()) {
        // The deepened box is written back to the owner, so its own trigger volume changes too:
        // heights 0 to 300 become -5000 to 300.
        VisBoundingBox box = pTrigger->GetTriggerBox();
        box.min[2] = GROUND_DEPTH;
        pTrigger->SetTriggerBox(box);
    }
}

void RainExclusion::RefreshInverseTransform()
{
    const float* pos = m_owner->GetPosition();
    const VisMatrix3x3& rotation = m_owner->GetRotationMatrix();
    // A turn on the spot moves the volume too, so the rotation is watched with the position.
    if (pos[0] == m_vLastOwnerPosition[0] && pos[1] == m_vLastOwnerPosition[1] &&
        pos[2] == m_vLastOwnerPosition[2] && rotation.IsNear(m_mLastRotation, 0.0f))
        return;
    m_mInverseRotation = rotation.Inverted();
    m_mLastRotation = rotation;
    for (int i = 0; i < 3; ++i)
        m_vLastOwnerPosition[i] = pos[i];
}

// Widens x both ways and z unequally, and leaves y alone: x from -100 to 100 becomes -300 to 300,
// and z from 0 to 150 becomes -1000 to 180.
VisBoundingBox RainExclusion::GetReachBox() const
{
    VisBoundingBox box = m_LocalBox;
    box.min[0] -= SIDE_REACH;
    box.max[0] += SIDE_REACH;
    box.min[2] -= BELOW_REACH;
    box.max[2] += ABOVE_REACH;
    return box;
}

bool RainExclusion::ContainsPoint(const float point[3], const float margin[3])
{
    if (!point || !IsOwnerLive())
        return false;
    // The margin applies only to the local box test below; a trigger box is asked about the bare
    // point.
    if (TriggerBoxEntity_cl* pTrigger = AsTriggerBox(m_owner.Get()))
        return pTrigger->IsPointInside(point);
    // Must precede the subtraction, because the stored position and inverse rotation have to
    // describe the same moment.
    RefreshInverseTransform();
    float offset[3];
    for (int i = 0; i < 3; ++i)
        offset[i] = point[i] - m_vLastOwnerPosition[i];
    float local[3];
    m_mInverseRotation.Transform(offset, local);
    const VisBoundingBox reach = GetReachBox();
    for (int i = 0; i < 3; ++i) {
        const float m = margin ? margin[i] : 0.0f;
        if (local[i] < reach.min[i] - m || local[i] > reach.max[i] + m)
            return false;
    }
    return true;
}

// Needs a live owner, which Touches checks before calling.
VisBoundingBox RainExclusion::GetWorldReachBox() const
{
    // The rotated box's extent along each world axis, so a turned vehicle is never missed.
    const VisBoundingBox reach = GetReachBox();
    const VisMatrix3x3& r = m_owner->GetRotationMatrix();
    const float* pos = m_owner->GetPosition();
    VisBoundingBox world;
    for (int row = 0; row < 3; ++row) {
        float centre = pos[row];
        float extent = 0.0f;
        // Each local half-size adds its share by the absolute rotation entry. With half-sizes of
        // 200 and 100 turned by 45 degrees, the extent is 0.707 * 200 + 0.707 * 100, about 212.
        for (int col = 0; col < 3; ++col) {
            centre += r.m[row][col] * 0.5f * (reach.min[col] + reach.max[col]);
            extent += std::fabs(r.m[row][col]) * 0.5f * (reach.max[col] - reach.min[col]);
        }
        world.min[row] = centre - extent;
        world.max[row] = centre + extent;
    }
    return world;
}

bool RainExclusion::Touches(const VisBoundingBox& box) const
{
    if (!IsOwnerLive())
        return false;
    if (TriggerBoxEntity_cl* pTrigger = AsTriggerBox(m_owner.Get()))
        return Overlap(pTrigger->GetTriggerBox(), box);
    return Overlap(GetWorldReachBox(), box);
}
