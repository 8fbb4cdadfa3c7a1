#include "engine/physics/PhysicsRayQueries.h"

#include "engine/base/VVector.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/VisPhysicsRaycastClosestResult_cl.h"
#include "engine/physics/vPhysXModule.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine::detail {

namespace {

// Shorter rays than this (world units) have no direction for Bullet to cast along.
constexpr float kMinRayLength = 1e-3f;

} // namespace

bool HasRay(const float from[3], const float to[3])
{
    return from && to && IsFinite(from) && IsFinite(to) &&
           glm::length(ToVec3(to) - ToVec3(from)) >= kMinRayLength;
}

PhysicsRayQueries::PhysicsRayQueries(const PhysicsScene& scene, vPhysXModule& module)
    : m_scene(scene), m_module(module)
{
}

PhysicsRayQueries::~PhysicsRayQueries()
{
    for (VisPhysicsRaycastClosestResult_cl* pQuery : m_queue)
        pQuery->m_pQueue = nullptr;
}

void PhysicsRayQueries::Perform(VisPhysicsRaycastClosestResult_cl& query)
{
    if (m_bAnswering) {
        // A ray cast from a hit callback must not gather into the hits being handed out.
        Hits own;
        Answer(query, own);
        return;
    }
    m_bAnswering = true;
    Answer(query, m_hits);
    m_bAnswering = false;
}

void PhysicsRayQueries::Enqueue(VisPhysicsRaycastClosestResult_cl& query)
{
    if (query.m_pQueue == &m_module)
        return;
    if (query.m_pQueue)
        query.m_pQueue->CancelRaycast(&query);
    query.m_pQueue = &m_module;
    m_queue.push_back(&query);
}

void PhysicsRayQueries::Cancel(const VisPhysicsRaycastClosestResult_cl& query)
{
    const auto it = std::find(m_queue.begin(), m_queue.end(), &query);
    if (it == m_queue.end())
        return;
    (*it)->m_pQueue = nullptr;
    m_queue.erase(it);
}

void PhysicsRayQueries::HandleEnqueued()
{
    // At most the queries waiting now: one that asks again from its own callback waits for the
    // next call instead of keeping this one going. Taken from the front one by one, so that a
    // callback may enqueue, cancel or handle the queue itself.
    for (size_t iWaiting = m_queue.size(); iWaiting > 0 && !m_queue.empty(); --iWaiting) {
        VisPhysicsRaycastClosestResult_cl* pQuery = m_queue.front();
        m_queue.erase(m_queue.begin());
        pQuery->m_pQueue = nullptr;
        Perform(*pQuery);
    }
}

void PhysicsRayQueries::Answer(VisPhysicsRaycastClosestResult_cl& query, Hits& hits) const
{
    if (!HasRay(query.m_vRayStart, query.m_vRayEnd))
        return;
    AllHits(m_scene, ToVec3(query.m_vRayStart), ToVec3(query.m_vRayEnd), query.m_pIgnore, hits.found);
    hits.told.resize(hits.found.size());
    for (size_t i = 0; i < hits.found.size(); ++i)
        ToRayHit(m_scene, hits.found[i], hits.told[i]);
    for (const VisPhysicsRaycastHit& hit : hits.told)
        if (!query.OnHit(hit))
            return;
}

} // namespace engine::detail
