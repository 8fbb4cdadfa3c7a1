#include "engine/physics/PhysicsQueries.h"

#include "engine/base/VVector.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/VRayHit.h"

#include <btBulletCollisionCommon.h>

namespace engine::detail {

namespace {

// Bullet's closest-hit search with a filter on the bodies' user pointers.
class ClosestHitIgnoring : public btCollisionWorld::ClosestRayResultCallback
{
public:
    ClosestHitIgnoring(const btVector3& from, const btVector3& to, const void* pIgnore)
        : ClosestRayResultCallback(from, to), m_pIgnore(pIgnore)
    {
    }

    bool needsCollision(btBroadphaseProxy* pProxy) const override
    {
        if (!ClosestRayResultCallback::needsCollision(pProxy))
            return false;
        const auto* pObject = static_cast<const btCollisionObject*>(pProxy->m_clientObject);
        return !m_pIgnore || pObject->getUserPointer() != m_pIgnore;
    }

private:
    const void* m_pIgnore;
};

} // namespace

bool ClosestHit(const btCollisionWorld& world, const glm::vec3& from, const glm::vec3& to, VRayHit& hit,
                const void* pIgnore)
{
    const btVector3 start = ToPhysics(from), end = ToPhysics(to);
    ClosestHitIgnoring result(start, end, pIgnore);
    world.rayTest(start, end, result);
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
