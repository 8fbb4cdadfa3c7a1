// The module's ray queries with a callback: the ones asked at once and the queue of those that
// wait for the frame's physics step. The queue holds no query that is gone: a query leaves it
// when answered, cancelled or destroyed, and the queries still waiting when the queue goes are
// told they wait no more. Hits are gathered into storage kept from ray to ray, so that a frame's
// rays allocate nothing once the storage has grown.
#pragma once

#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/VisPhysicsRaycastHit.h"

#include <vector>

class VisPhysicsRaycastClosestResult_cl;
class vPhysXModule;

namespace engine::detail {

class PhysicsScene;

// Whether a segment can be cast: both ends given and finite, and long enough to have a direction.
bool HasRay(const float from[3], const float to[3]);

class PhysicsRayQueries
{
public:
    PhysicsRayQueries(const PhysicsScene& scene, vPhysXModule& module);
    ~PhysicsRayQueries();
    PhysicsRayQueries(const PhysicsRayQueries&) = delete;
    PhysicsRayQueries& operator=(const PhysicsRayQueries&) = delete;

    void Perform(VisPhysicsRaycastClosestResult_cl& query);
    void Enqueue(VisPhysicsRaycastClosestResult_cl& query);
    void Cancel(const VisPhysicsRaycastClosestResult_cl& query);
    void HandleEnqueued();

private:
    // Hits are told only once all are gathered and described: a callback may remove bodies.
    struct Hits
    {
        std::vector<PhysicsRayHit> found;
        std::vector<VisPhysicsRaycastHit> told;
    };

    void Answer(VisPhysicsRaycastClosestResult_cl& query, Hits& hits) const;

    const PhysicsScene& m_scene;
    vPhysXModule& m_module;
    std::vector<VisPhysicsRaycastClosestResult_cl*> m_queue;
    Hits m_hits;
    bool m_bAnswering = false;
};

} // namespace engine::detail
