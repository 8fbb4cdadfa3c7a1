/*
 * Keeps sets of ignored pairs and uses them, with the flags of the touching children, to decide
 * what becomes of each contact point. Prune walks the dispatcher's manifolds and asks Judge about
 * each point, which finds the actor and child on either side through SideOf. Points that are not
 * to be solved are taken out of the manifold itself, so Prune has to run between collision
 * detection and the solve. Character sweeps query the same actor and shape pairs.
 */
#include "engine/physics/PhysicsContactFilter.h"

#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsScene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine::detail {

namespace {

// Gives both orders of a pair one key, so (7,3) and (3,7) both become (3,7).
std::pair<int, int> ActorKey(int a, int b)
{
    return {std::min(a, b), std::max(a, b)};
}

// Each child moves with its actor: (7,2,3,5) becomes {3,5,7,2}. Within one actor the smaller child
// comes first.
std::array<int, 4> ShapeKey(int iActorA, int iShapeA, int iActorB, int iShapeB)
{
    if (iActorB < iActorA || (iActorB == iActorA && iShapeB < iShapeA))
        return {iActorB, iShapeB, iActorA, iShapeA};
    return {iActorA, iShapeA, iActorB, iShapeB};
}

// One side of a contact: the actor (null for static geometry) and the child it touched with.
struct Side
{
    const PhysicsActor* pActor = nullptr;
    // Stays -1 for static geometry, whose flags then stay 0 and forbid nothing.
    int iChild = -1;
    uint32_t iFlags = 0;
};

Side SideOf(const PhysicsScene& scene, const btCollisionObject& object, int iPart, int iIndex)
{
    Side side;
    side.pActor = scene.FindActor(object);
    if (side.pActor) {
        side.iChild = side.pActor->ChildOfHit(iPart, iIndex);
        // A hit that maps to no child has no flags to look up.
        if (side.iChild >= 0)
            side.iFlags = side.pActor->GetShapeFlags(side.iChild);
    }
    return side;
}

} // namespace

void PhysicsContactFilter::SetActorPairIgnored(int iActorA, int iActorB, bool bIgnore)
{
    if (bIgnore)
        m_actorPairs.insert(ActorKey(iActorA, iActorB));
    else
        m_actorPairs.erase(ActorKey(iActorA, iActorB));
}

bool PhysicsContactFilter::IsActorPairIgnored(int iActorA, int iActorB) const
{
    return m_actorPairs.count(ActorKey(iActorA, iActorB)) != 0;
}

void PhysicsContactFilter::SetShapePairIgnored(int iActorA, int iShapeA, int iActorB, int iShapeB,
                                               bool bIgnore)
{
    if (bIgnore)
        m_shapePairs.insert(ShapeKey(iActorA, iShapeA, iActorB, iShapeB));
    else
        m_shapePairs.erase(ShapeKey(iActorA, iShapeA, iActorB, iShapeB));
}

bool PhysicsContactFilter::IsShapePairIgnored(int iActorA, int iShapeA, int iActorB, int iShapeB) const
{
    return m_shapePairs.count(ShapeKey(iActorA, iShapeA, iActorB, iShapeB)) != 0;
}

void PhysicsContactFilter::SetWheelPairIgnored(int iWheelActor, int iWheel, int iActor, int iShape,
                                               bool bIgnore)
{
    // This key is not sorted: the wheel's side and the side its ray meets have different roles.
    if (bIgnore)
        m_wheelPairs.insert({iWheelActor, iWheel, iActor, iShape});
    else
        m_wheelPairs.erase({iWheelActor, iWheel, iActor, iShape});
}

bool PhysicsContactFilter::IsWheelPairIgnored(int iWheelActor, int iWheel, int iActor, int iShape) const
{
    return m_wheelPairs.count({iWheelActor, iWheel, iActor, iShape}) != 0;
}

void PhysicsContactFilter::ForgetActor(int iActor)
{
    std::erase_if(m_actorPairs,
                  [iActor](const auto& key) { return key.first == iActor || key.second == iActor; });
    // Both four-part keys hold their actors at places 0 and 2, so one test serves both sets.
    const auto names = [iActor](const auto& key) { return key[0] == iActor || key[2] == iActor; };
    std::erase_if(m_shapePairs, names);
    std::erase_if(m_wheelPairs, names);
}

// The checks run from strictest to mildest, so an ignored pair is dropped unreported even when a
// child's response is off. Flags from either side are enough. Pair checks need two actors, since
// static geometry has no id in these sets.
PhysicsContactFilter::Verdict PhysicsContactFilter::Judge(const PhysicsScene& scene,
                                                          const btPersistentManifold& manifold,
                                                          const btManifoldPoint& point) const
{
    const Side a = SideOf(scene, *manifold.getBody0(), point.m_partId0, point.m_index0);
    const Side b = SideOf(scene, *manifold.getBody1(), point.m_partId1, point.m_index1);
    if (((a.iFlags | b.iFlags) & vPhysXActor::SHAPE_DISABLE_COLLISION) != 0)
        return Verdict::Drop;
    if (a.pActor && b.pActor) {
        if (IsActorPairIgnored(a.pActor->GetId(), b.pActor->GetId()) ||
            IsShapePairIgnored(a.pActor->GetId(), a.iChild, b.pActor->GetId(), b.iChild))
            return Verdict::Drop;
    }
    if (((a.iFlags | b.iFlags) & vPhysXActor::SHAPE_DISABLE_RESPONSE) != 0)
        return Verdict::ReportOnly;
    return Verdict::Solve;
}

void PhysicsContactFilter::Prune(btDispatcher& dispatcher, const PhysicsScene& scene,
                                 const Touch& reportOnly) const
{
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        // Removing a point moves the last one into its place. Counting down, that one has been
        // judged already: of four points, removing 1 brings 3 there, and the walk goes on to 0.
        for (int i = manifold.getNumContacts() - 1; i >= 0; --i) {
            const Verdict verdict = Judge(scene, manifold, manifold.getContactPoint(i));
            if (verdict == Verdict::Solve)
                continue;
            // The callback gets a reference into the manifold, so it has to run before the removal
            // and must not keep the reference.
            if (verdict == Verdict::ReportOnly)
                reportOnly(manifold, manifold.getContactPoint(i));
            manifold.removeContactPoint(i);
        }
    }
}

} // namespace engine::detail
