// One rain-free volume: the body of a vehicle (its local box widened sideways and downwards) or
// a covered area given by a trigger box. The weather manager owns the records; the rain
// particles, the rain sounds and the player ask them whether a point stays dry.
#pragma once

#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisMatrix3x3.h"

class VisBaseEntity_cl;

class RainExclusion
{
public:
    // How far a vehicle's dry volume reaches beyond its model box.
    static constexpr float SIDE_REACH = 200.0f;
    static constexpr float BELOW_REACH = 1000.0f;
    static constexpr float ABOVE_REACH = 30.0f;
    // A covered area also keeps the ground under it dry.
    static constexpr float GROUND_DEPTH = -5000.0f;

    // localBox is the owner's model box in its own frame; an empty box stands for a point.
    void Init(VisBaseEntity_cl* pOwner, const VisBoundingBox& localBox = VisBoundingBox());
    bool ContainsPoint(const float point[3], const float margin[3]);
    // Whether the volume may hold any point of the world-space box.
    bool Touches(const VisBoundingBox& box) const;
    VisBaseEntity_cl* GetOwner() const { return m_pOwner; }
    // False once the owner has left the scene; such a record answers no point.
    bool IsOwnerLive() const;

private:
    void RefreshInverseTransform();
    VisBoundingBox GetReachBox() const;
    VisBoundingBox GetWorldReachBox() const;

    VisBaseEntity_cl* m_pOwner = nullptr;
    VisMatrix3x3 m_mInverseRotation;
    VisMatrix3x3 m_mLastRotation;
    float m_vLastOwnerPosition[4] = {0, 0, 0, 1};
    VisBoundingBox m_LocalBox;
};
