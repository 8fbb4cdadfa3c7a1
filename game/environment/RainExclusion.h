// One rain-free volume: the body of a vehicle (its local box widened sideways and downwards) or
// a covered area given by a trigger box. The weather manager owns the records; the rain
// particles, the rain sounds and the player ask them whether a point stays dry.
#pragma once

#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisEntityHandle.h"
#include "engine/core/VisMatrix3x3.h"

class RainExclusion
{
public:
    // How far a vehicle's dry volume reaches beyond its model box.
    static constexpr float SIDE_REACH = 200.0f;
    static constexpr float BELOW_REACH = 1000.0f;
    static constexpr float ABOVE_REACH = 30.0f;
    // A covered area also keeps the ground under it dry.
    static constexpr float GROUND_DEPTH = -5000.0f;

    // localBox is the owner's body in its own frame; without one, its model's collision box.
    void Init(VisBaseEntity_cl* pOwner, const VisBoundingBox& localBox = VisBoundingBox());
    bool ContainsPoint(const float point[3], const float margin[3]);
    // Whether the volume may hold any point of the world-space box.
    bool Touches(const VisBoundingBox& box) const;
    // Null once the owner has left the scene; such a record answers no point.
    VisBaseEntity_cl* GetOwner() const { return m_owner.Get(); }
    bool IsOwnerLive() const { return m_owner.Get() != nullptr; }
    // Also while the owner is being removed, so that it can take its record away on its way out.
    bool IsOwnedBy(const VisBaseEntity_cl* pEntity) const { return m_owner.IsFor(pEntity); }

private:
    void RefreshInverseTransform();
    VisBoundingBox GetReachBox() const;
    VisBoundingBox GetWorldReachBox() const;

    VisEntityHandle m_owner;
    VisMatrix3x3 m_mInverseRotation;
    VisMatrix3x3 m_mLastRotation;
    float m_vLastOwnerPosition[4] = {0, 0, 0, 1};
    VisBoundingBox m_LocalBox;
};
