#include "engine/physics/PhysicsRayCast.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>

namespace engine::detail {

namespace {

// Hands the callback what Bullet found on one shape, naming the child of the compound it is as
// Bullet's own compound ray test names it.
class ChildHits : public btCollisionWorld::RayResultCallback
{
public:
    ChildHits(btCollisionWorld::RayResultCallback& result, int iChild) : m_result(result), m_iChild(iChild)
    {
        m_closestHitFraction = result.m_closestHitFraction;
        m_flags = result.m_flags;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool bNormalInWorldSpace) override
    {
        btCollisionWorld::LocalShapeInfo child{-1, m_iChild};
        if (!hit.m_localShapeInfo && m_iChild >= 0)
            hit.m_localShapeInfo = &child;
        const btScalar fClosest = m_result.addSingleResult(hit, bNormalInWorldSpace);
        m_closestHitFraction = m_result.m_closestHitFraction;
        return fClosest;
    }

private:
    btCollisionWorld::RayResultCallback& m_result;
    int m_iChild;
};

// Each object the broadphase finds along the ray, as Bullet's own ray test walks them, with its
// boxes taken here.
class RayOverObjects : public btBroadphaseRayCallback
{
public:
    RayOverObjects(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : m_from(btMatrix3x3::getIdentity(), from), m_to(btMatrix3x3::getIdentity(), to), m_result(result)
    {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* pProxy) override
    {
        if (m_result.m_closestHitFraction == 0.0f)
            return false;
        auto* pObject = static_cast<btCollisionObject*>(pProxy->m_clientObject);
        if (m_result.needsCollision(pObject->getBroadphaseHandle()))
            Cast(*pObject, *pObject->getCollisionShape(), pObject->getWorldTransform(), -1);
        return true;
    }

private:
    // iChild: the child of the object's compound the shape is, or -1 for the object's own shape.
    void Cast(btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose, int iChild)
    {
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            CastOntoBox(object, static_cast<const btBoxShape&>(shape), pose, iChild);
        } else if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                Cast(object, *compound.getChildShape(i), pose * compound.getChildTransform(i), i);
        } else {
            ChildHits hits(m_result, iChild);
            btCollisionWorld::rayTestSingle(m_from, m_to, &object, &shape, pose, hits);
        }
    }

    // A ray that starts inside the box does not see it, as Bullet's cast does not.
    void CastOntoBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& pose,
                     int iChild)
    {
        const btTransform toBox = pose.inverse();
        const btVector3 half = box.getHalfExtentsWithMargin();
        btScalar fFraction = 1.0f;
        btVector3 normal(0, 0, 0);
        if (!btRayAabb(toBox * m_from.getOrigin(), toBox * m_to.getOrigin(), -half, half, fFraction,
                       normal) ||
            normal.isZero() || fFraction >= m_result.m_closestHitFraction)
            return;
        btCollisionWorld::LocalShapeInfo child{-1, iChild};
        // btRayAabb names the face by the direction into the box.
        btCollisionWorld::LocalRayResult hit(&object, iChild >= 0 ? &child : nullptr,
                                             pose.getBasis() * -normal, fFraction);
        m_result.addSingleResult(hit, true);
    }

    const btTransform m_from, m_to;
    btCollisionWorld::RayResultCallback& m_result;
};

} // namespace

void CastRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result)
{
    if (from == to)
        return; // no direction to walk
    RayOverObjects objects(from, to, result);
    // The broadphase's walk along the ray changes nothing in it, as Bullet's own const ray test knows.
    const_cast<btBroadphaseInterface*>(world.getBroadphase())->rayTest(from, to, objects);
}

} // namespace engine::detail
