/*
 * Ends a ray query at the first hit handed over, which is the nearest, and takes the query off its
 * queue on destruction.
 */
#include "engine/physics/VisPhysicsRaycastClosestResult_cl.h"

#include "engine/physics/vPhysXModule.h"

VisPhysicsRaycastClosestResult_cl::~VisPhysicsRaycastClosestResult_cl()
{
    if (m_pQueue)
        m_pQueue->CancelRaycast(this);
}

void VisPhysicsRaycastClosestResult_cl::Reset()
{
    m_bHit = false;
    m_ClosestHit = {};
}

bool VisPhysicsRaycastClosestResult_cl::OnHit(const VisPhysicsRaycastHit& hit)
{
    m_bHit = true;
    m_ClosestHit = hit;
    return false;
}
