// What an agent sees ahead of it: the frustum of its last scan and the entities found inside it.
// Its controller owns it; the road controller's scan fills it, and the deadlock rule takes the
// first entity as the blocker when the rays found none.
#pragma once

#include "engine/core/VisEntityHandle.h"
#include "engine/core/VisFrustum_cl.h"

#include <vector>

class AIController;

struct AIPerception
{
    // Room for a city's worth of agents, so that a scan does not grow it.
    static constexpr size_t INITIAL_CAPACITY = 100;

    AIPerception() { m_Entities.reserve(INITIAL_CAPACITY); }

    AIController* m_pOwner = nullptr;
    VisFrustum_cl m_Frustum;
    bool m_bActive = false; // a scan has run
    // Kept until the next scan: an entity removed meanwhile reads null.
    std::vector<VisEntityHandle> m_Entities;
};
