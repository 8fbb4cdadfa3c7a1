#include "engine/physics/PhysicsQueries.h"

#include "engine/base/VVector.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/VRayHit.h"

#include <btBulletCollisionCommon.h>

namespace engine::detail {

namespace {

constexpr uint32_t kHiddenFromRays = vPhysXActor::SHAPE_DISABLE_RAYCAST | vPhysXActor::SHAPE_DISABLE_SCENE_QUERIES;

// Bullet's closest-hit search, skipping one user pointer's bodies and the children kept from rays.
class ClosestVisibleHit : public btCollisionWorld::ClosestRayResultCallback
{
public:
    ClosestVisibleHit(const PhysicsScene& scene, const btVector3& from, const btVector3& to, const void* pIgnore)
        : ClosestRayResultCallback(from, to), m_scene(scene), m_pIgnore(pIgnore)
    {
        // A ray sees every collision mask.
        m_collisionFilterGroup = m_collisionFilterMask = -1;
    }

    bool needsCollision(btBroadphaseProxy* pProxy) const override
    {
        if (!ClosestRayResultCallback::needsCollision(pProxy))
            return false;
        const auto* pObject = static_cast<const btCollisionObject*>(pProxy->m_clientObject);
        return !m_pIgnore || pObject->getUserPointer() != m_pIgnore;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool bNormalInWorldSpace) override
    {
        const PhysicsActor* pActor = m_scene.FindActor(*result.m_collisionObject);
        if (pActor && result.m_localShapeInfo) {
            const int iChild =
                pActor->ChildOfHit(result.m_localShapeInfo->m_shapePart, result.m_localShapeInfo->m_triangleIndex);
            if ((pActor->GetShapeFlags(iChild) & kHiddenFromRays) != 0)
                return m_closestHitFraction; // passes through, the closest hit so far stays
        }
        return ClosestRayResultCallback::addSingleResult(result, bNormalInWorldSpace);
    }

private:
    const PhysicsScene& m_scene;
    const void* m_pIgnore;
};

} // namespace

bool ClosestHit(const PhysicsScene& scene, const glm::vec3& from, const glm::vec3& to, VRayHit& hit,
                const void* pIgnore)
{
    const btVector3 start = ToPhysics(from), end = ToPhysics(to);
    ClosestVisibleHit result(scene, start, end, pIgnore);
    scene.World().Collision().rayTest(start, end, result);
    if (!result.hasHit())
        return false;
    FromVec3(ToWorld(result.m_hitPointWorld), hit.m_vPoint);
    btVector3 normal = result.m_hitNormalWorld;
    if (normal.length2() > 0.0f)
        normal.normalize();
    for (int i = 0; i < 3; ++i)
        hit.m_vNormal[i] = float(normal[i]);
    hit.m_fFraction = float(result.m_closestHitFraction);
    hit.m_pUserData = result.m_collisionObject->getUserPointer();
    return true;
}

} // namespace engine::detail
