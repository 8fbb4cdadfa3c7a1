/*
 * Owns the constraints while Bullet's world holds plain pointers to them, so each leaves the world
 * before it is destroyed. The world must outlive this object, whose destructor still uses it.
 */
#include "engine/physics/PhysicsJoints.h"

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

PhysicsJoints::PhysicsJoints(btDynamicsWorld& world) : m_world(world) {}

PhysicsJoints::~PhysicsJoints()
{
    for (auto& [id, joint] : m_joints)
        m_world.removeConstraint(joint.pConstraint.get());
}

int PhysicsJoints::Add(std::unique_ptr<btTypedConstraint> pConstraint, int iActorA, int iActorB)
{
    // The two joined bodies do not collide with each other, as a joint's bodies should not.
    m_world.addConstraint(pConstraint.get(), true);
    const int id = m_iNextId++;
    m_joints.emplace(id, Joint{std::move(pConstraint), iActorA, iActorB});
    return id;
}

void PhysicsJoints::Remove(int iJoint)
{
    const auto it = m_joints.find(iJoint);
    if (it == m_joints.end())
        return;
    m_world.removeConstraint(it->second.pConstraint.get());
    m_joints.erase(it);
}

void PhysicsJoints::RemoveFor(int iActor)
{
    for (auto it = m_joints.begin(); it != m_joints.end();) {
        // Taken before Remove, which erases the current entry; in a map that leaves iterators to
        // the other entries valid.
        const auto next = std::next(it);
        if (it->second.iActorA == iActor || it->second.iActorB == iActor)
            Remove(it->first);
        it = next;
    }
}

} // namespace engine::detail
