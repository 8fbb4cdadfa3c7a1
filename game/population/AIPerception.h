// What an agent sees ahead of it: the frustum of its last scan and the characters found inside
// it. Its controller owns it; the road controller scans for pedestrians with it, and the deadlock
// rule takes the first entity as the blocker when the rays found none.
#pragma once

#include "engine/core/VisEntityHandle.h"
#include "engine/core/VisFrustum_cl.h"
#include "engine/core/VisMatrix3x3.h"

#include <vector>

class AIController;
class VisBaseEntity_cl;

struct AIPerception
{
    // Room for a city's worth of agents, so that a scan does not grow it.
    static constexpr size_t INITIAL_CAPACITY = 100;
    // The frustum's near distance, and how far it is drawn.
    static constexpr float NEAR_DISTANCE = 5.0f;
    static constexpr float DRAW_RANGE = 500.0f;

    AIPerception() { m_Entities.reserve(INITIAL_CAPACITY); }

    // Collects the characters (the walking agents filed in the sectors within reach, and the
    // player's own) whose boxes reach into the frustum at that place and turn, as far as the range
    // and opening that angle (degrees, across and up); only those within the range of the owner's
    // front in the ground plane are tested. Without a sector grid only the player's. Whether it
    // found any.
    bool Scan(const float position[3], const VisMatrix3x3& rotation, float fRange, float fAngle);
    // The collected entity nearest to the owner's front; null and -1 when there is none.
    void FindNearest(VisBaseEntity_cl*& pEntity, float& fDistance) const;
    // The last scan's frustum, in one colour while it found something and another otherwise.
    void Draw() const;

    AIController* m_pOwner = nullptr;
    VisFrustum_cl m_Frustum;
    bool m_bActive = false; // a scan has run
    // Kept until the next scan: an entity removed meanwhile reads null.
    std::vector<VisEntityHandle> m_Entities;

private:
    bool IsInView(const VisBaseEntity_cl& entity, const VisBoundingBox& box, const float front[3],
                  float fRange) const;

    float m_vPosition[3] = {0, 0, 0};
    VisMatrix3x3 m_Rotation;
    float m_fAngle = 0.0f;
};
