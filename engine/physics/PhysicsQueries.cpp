#include "engine/physics/PhysicsQueries.h"

#include "engine/base/VVector.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsRayCast.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/VRayHit.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

namespace engine::detail {

namespace {

constexpr uint32_t kHiddenFromRays =
    vPhysXActor::SHAPE_DISABLE_RAYCAST | vPhysXActor::SHAPE_DISABLE_SCENE_QUERIES;

// Bullet's closest-hit search, passing through the actors' children the filter lets through.
class ClosestVisibleHit : public btCollisionWorld::ClosestRayResultCallback
{
public:
    ClosestVisibleHit(const PhysicsScene& scene, const btVector3& from, const btVector3& to,
                      const RayStopsAt& stopsAt, const void* pIgnore, const RayPassesActor* pPasses)
        : ClosestRayResultCallback(from, to), m_scene(scene), m_stopsAt(stopsAt), m_pIgnore(pIgnore),
          m_pPasses(pPasses)
    {
        // A ray sees every collision mask.
        m_collisionFilterGroup = m_collisionFilterMask = -1;
        // Boxes are hit exactly (CastRay); on a hull Bullet's default convex cast falls short
        // towards the edges where its GJK cast does not.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* pProxy) const override
    {
        if (!ClosestRayResultCallback::needsCollision(pProxy))
            return false;
        const auto* pObject = static_cast<const btCollisionObject*>(pProxy->m_clientObject);
        if (m_pPasses && pObject->getUserIndex() > 0 && (*m_pPasses)(pObject->getUserIndex()))
            return false;
        return !m_pIgnore || pObject->getUserPointer() != m_pIgnore;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool bNormalInWorldSpace) override
    {
        if (const PhysicsActor* pActor = m_scene.FindActor(*result.m_collisionObject)) {
            const int iChild = result.m_localShapeInfo
                                   ? pActor->ChildOfHit(result.m_localShapeInfo->m_shapePart,
                                                        result.m_localShapeInfo->m_triangleIndex)
                                   : -1;
            if (!m_stopsAt(*pActor, iChild))
                return m_closestHitFraction; // passes through, the closest hit so far stays
        }
        return ClosestRayResultCallback::addSingleResult(result, bNormalInWorldSpace);
    }

private:
    const PhysicsScene& m_scene;
    const RayStopsAt& m_stopsAt;
    const void* m_pIgnore;
    const RayPassesActor* m_pPasses;
};

} // namespace

bool ClosestHit(const PhysicsScene& scene, const btVector3& from, const btVector3& to,
                const RayStopsAt& stopsAt, PhysicsRayHit& hit, const void* pIgnore,
                const RayPassesActor* pPasses)
{
    ClosestVisibleHit result(scene, from, to, stopsAt, pIgnore, pPasses);
    CastRay(scene.World().Collision(), from, to, result);
    if (!result.hasHit())
        return false;
    hit.point = result.m_hitPointWorld;
    hit.normal = result.m_hitNormalWorld;
    if (hit.normal.length2() > 0.0f)
        hit.normal.normalize();
    hit.fFraction = float(result.m_closestHitFraction);
    hit.pObject = result.m_collisionObject;
    return true;
}

bool ClosestHit(const PhysicsScene& scene, const glm::vec3& from, const glm::vec3& to, VRayHit& hit,
                const void* pIgnore)
{
    const RayStopsAt stopsAt = [](const PhysicsActor& actor, int iChild) {
        return (actor.GetShapeFlags(iChild) & kHiddenFromRays) == 0;
    };
    PhysicsRayHit found;
    if (!ClosestHit(scene, ToPhysics(from), ToPhysics(to), stopsAt, found, pIgnore))
        return false;
    FromVec3(ToWorld(found.point), hit.m_vPoint);
    for (int i = 0; i < 3; ++i)
        hit.m_vNormal[i] = float(found.normal[i]);
    hit.m_fFraction = found.fFraction;
    hit.m_pUserData = found.pObject->getUserPointer();
    return true;
}

} // namespace engine::detail
