/*
 * Casts rays through the physics world with Bullet callbacks wrapped in VisibleHits. The wrapper
 * asks a RayFilter twice: about the whole body before its shapes are tested, then about the child
 * at each hit found. ClosestHit builds on Bullet's own closest-hit callback, AllHits on one that
 * keeps the nearest hit of each body and is sorted afterwards. ToRayHit then turns a result into
 * world units and finds the entity behind it. Filters and callbacks hold references, so they must
 * not outlive the query that makes them.
 */
#include "engine/physics/PhysicsQueries.h"

#include "engine/base/VVector.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsRayCast.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/VisPhysicsRaycastHit.h"
#include "engine/physics/vPhysXObject.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine::detail {

namespace {

constexpr uint32_t kHiddenFromRays =
    vPhysXActor::SHAPE_DISABLE_RAYCAST | vPhysXActor::SHAPE_DISABLE_SCENE_QUERIES;

// The rule for ordinary rays: either flag alone is enough to let the ray through the child.
bool StopsUnlessHidden(const PhysicsActor& actor, int iChild)
{
    return (actor.GetShapeFlags(iChild) & kHiddenFromRays) == 0;
}

// What a ray passes through: the asker's own bodies, the actors the caller names and the
// actors' children the filter lets through.
struct RayFilter
{
    const PhysicsScene& scene;
    const RayStopsAt& stopsAt;
    const void* pIgnore;
    const RayPassesActor* pPasses;

    bool Meets(const btBroadphaseProxy* pProxy) const
    {
        const auto* pObject = static_cast<const btCollisionObject*>(pProxy->m_clientObject);
        // Only actors have an index above 0, so static bodies are never offered to pPasses.
        if (pPasses && pObject->getUserIndex() > 0 && (*pPasses)(pObject->getUserIndex()))
            return false;
        // The user pointer is compared, so every body that shares it is ignored. Without the null
        // test, a query with nothing to ignore would pass through bodies whose user pointer is
        // null.
        return !pIgnore || pObject->getUserPointer() != pIgnore;
    }

    bool StopsAt(const btCollisionWorld::LocalRayResult& result) const
    {
        const PhysicsActor* pActor = scene.FindActor(*result.m_collisionObject);
        // Static geometry has no actor and no flags to ask, so it stops the ray.
        if (!pActor)
            return true;
        // CastRay names a compound's child by the triangle index with part -1, so its third box
        // arrives as (-1, 2). A hit without shape information, as on an actor's single box, is
        // passed on as child -1.
        const int iChild = result.m_localShapeInfo
                               ? pActor->ChildOfHit(result.m_localShapeInfo->m_shapePart,
                                                    result.m_localShapeInfo->m_triangleIndex)
                               : -1;
        return stopsAt(*pActor, iChild);
    }
};

// One of Bullet's ray callbacks, passing through what the filter lets through.
template <class Callback> class VisibleHits : public Callback
{
public:
    template <class... Args>
    explicit VisibleHits(const RayFilter& filter, Args&&... args)
        : Callback(std::forward<Args>(args)...), m_filter(filter)
    {
        // A ray sees every collision mask.
        this->m_collisionFilterGroup = this->m_collisionFilterMask = -1;
        // Boxes are hit exactly (CastRay); on a hull Bullet's default convex cast falls short
        // towards the edges where its GJK cast does not.
        this->m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* pProxy) const override
    {
        // Bullet's own mask test comes first, and the filter can only narrow it.
        return Callback::needsCollision(pProxy) && m_filter.Meets(pProxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool bNormalInWorldSpace) override
    {
        if (!m_filter.StopsAt(result))
            return this->m_closestHitFraction; // passes through, the closest hit so far stays
        return Callback::addSingleResult(result, bNormalInWorldSpace);
    }

private:
    const RayFilter& m_filter;
};

// Every body along the ray at its nearest hit: a compound's children and a mesh's triangles
// (front and back) would otherwise name one body many times.
class NearestOfEachBody : public btCollisionWorld::RayResultCallback
{
public:
    NearestOfEachBody(const btVector3& from, const btVector3& to, std::vector<PhysicsRayHit>& hits)
        : m_from(from), m_to(to), m_hits(hits)
    {
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool bNormalInWorldSpace) override
    {
        PhysicsRayHit found;
        found.pObject = result.m_collisionObject;
        found.fFraction = float(result.m_hitFraction);
        // Bullet gives only the fraction, so the point is worked out from the ray's ends: 0.25 of
        // the way from x = 0 to x = 10 is x = 2.5.
        found.point = m_from.lerp(m_to, result.m_hitFraction);
        // Bullet may give the normal in the object's own frame; a direction needs only the
        // rotation, not the position.
        found.normal = bNormalInWorldSpace
                           ? result.m_hitNormalLocal
                           : found.pObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A normal of zero length is kept as it is, since normalizing would divide by zero.
        if (found.normal.length2() > 0.0f)
            found.normal.normalize();
        // A body's shapes are not tested in order of distance, so each hit is compared with the
        // one kept: after 0.6, a hit at 0.4 replaces it and one at 0.8 is dropped.
        const auto same = std::find_if(m_hits.begin(), m_hits.end(), [&](const PhysicsRayHit& hit) {
            return hit.pObject == found.pObject;
        });
        if (same == m_hits.end())
            m_hits.push_back(found);
        else if (found.fFraction < same->fFraction)
            *same = found;
        m_collisionObject = found.pObject; // hasHit
        return m_closestHitFraction;       // 1: the walk goes on to the ray's end
    }

private:
    const btVector3 m_from, m_to;
    std::vector<PhysicsRayHit>& m_hits;
};

} // namespace

bool ClosestHit(const PhysicsScene& scene, const btVector3& from, const btVector3& to,
                const RayStopsAt& stopsAt, PhysicsRayHit& hit, const void* pIgnore,
                const RayPassesActor* pPasses)
{
    const RayFilter filter{scene, stopsAt, pIgnore, pPasses};
    VisibleHits<btCollisionWorld::ClosestRayResultCallback> result(filter, from, to);
    CastRay(scene.World().Collision(), from, to, result);
    // The caller's hit is written only past this point, so a miss leaves it untouched.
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
    PhysicsRayHit found;
    if (!ClosestHit(scene, ToPhysics(from), ToPhysics(to), StopsUnlessHidden, found, pIgnore))
        return false;
    // ToRayHit fills the fuller type, of which the caller receives what a VRayHit holds.
    VisPhysicsRaycastHit full;
    ToRayHit(scene, found, full);
    hit = full;
    return true;
}

void AllHits(const PhysicsScene& scene, const glm::vec3& from, const glm::vec3& to, const void* pIgnore,
             std::vector<PhysicsRayHit>& hits)
{
    // Must come before the cast: the callback searches this list for bodies already met, and hits
    // left from an earlier ray would pass for this one's.
    hits.clear();
    // A named local because the filter keeps a reference to it throughout the cast.
    const RayStopsAt stopsAt = StopsUnlessHidden;
    const RayFilter filter{scene, stopsAt, pIgnore, nullptr};
    const btVector3 start = ToPhysics(from), end = ToPhysics(to);
    VisibleHits<NearestOfEachBody> result(filter, start, end, hits);
    CastRay(scene.World().Collision(), start, end, result);
    // Bodies arrive in the order the broadphase walks them, so they are sorted here; those at
    // equal fractions come in no fixed order.
    std::sort(hits.begin(), hits.end(),
              [](const PhysicsRayHit& a, const PhysicsRayHit& b) { return a.fFraction < b.fFraction; });
}

// Expects a hit that was found: a default PhysicsRayHit has a null object, which is dereferenced
// here.
void ToRayHit(const PhysicsScene& scene, const PhysicsRayHit& found, VisPhysicsRaycastHit& hit)
{
    FromVec3(ToWorld(found.point), hit.m_vPoint);
    for (int i = 0; i < 3; ++i)
        hit.m_vNormal[i] = float(found.normal[i]);
    hit.m_fFraction = found.fFraction;
    hit.m_pUserData = found.pObject->getUserPointer();
    const PhysicsActor* pActor = scene.FindActor(*found.pObject);
    hit.m_iHitType =
        pActor ? VisPhysicsRaycastHit::HIT_TYPE_ACTOR : VisPhysicsRaycastHit::HIT_TYPE_STATIC_GEOMETRY;
    // Static geometry has no entity and is known to the caller by its user data alone.
    hit.m_pEntity = pActor ? pActor->GetObject()->GetOwner() : nullptr;
}

} // namespace engine::detail
