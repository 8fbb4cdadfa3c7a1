// A ray query of the physics module: the segment from m_vRayStart to m_vRayEnd, whose hits the
// module hands to OnHit one by one, nearest first, each body once (where the ray first meets
// it). This class keeps the nearest hit; a query that looks past some hits (an agent's obstacle
// ray that skips what it does not care about) overrides OnHit. Performed at once
// (vPhysXModule::PerformRaycast) or enqueued and answered with the others after the frame's
// physics step (vPhysXModule::EnqueueRaycast).
#pragma once

#include "engine/physics/VisPhysicsRaycastHit.h"

class vPhysXModule;

namespace engine::detail {
class PhysicsRayQueries;
}

class VisPhysicsRaycastClosestResult_cl
{
public:
    VisPhysicsRaycastClosestResult_cl() = default;
    // Leaves the queue it waits in, so that no module answers a gone query.
    virtual ~VisPhysicsRaycastClosestResult_cl();
    VisPhysicsRaycastClosestResult_cl(const VisPhysicsRaycastClosestResult_cl&) = delete;
    VisPhysicsRaycastClosestResult_cl& operator=(const VisPhysicsRaycastClosestResult_cl&) = delete;

    // Forgets the hit; the ray and the ignored body stay.
    virtual void Reset();
    // Each hit in distance order; true asks for the next one, false ends the query. This one
    // keeps the first and ends.
    virtual bool OnHit(const VisPhysicsRaycastHit& hit);

    bool IsEnqueued() const { return m_pQueue != nullptr; }

    // World units.
    float m_vRayStart[3] = {0, 0, 0};
    float m_vRayEnd[3] = {0, 0, 0};
    // Bodies with this user pointer are not hit (the asker's own); null skips nothing.
    const void* m_pIgnore = nullptr;

    bool m_bHit = false;
    VisPhysicsRaycastHit m_ClosestHit;

private:
    friend class engine::detail::PhysicsRayQueries;
    vPhysXModule* m_pQueue = nullptr; // the module whose queue holds this query
};
