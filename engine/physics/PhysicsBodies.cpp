#include "engine/physics/PhysicsBodies.h"

#include "engine/physics/PhysicsConversions.h"

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

PhysicsBodies::PhysicsBodies(btDiscreteDynamicsWorld& world) : m_world(world) {}

PhysicsBodies::~PhysicsBodies()
{
    RemoveAll();
}

int PhysicsBodies::AddStaticBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                const VisMatrix3x3& rotation, void* pUserData)
{
    Body entry;
    entry.pShape = std::make_unique<btBoxShape>(ToPhysics(halfExtents));
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, entry.pShape.get());
    info.m_startWorldTransform = btTransform(ToPhysics(rotation), ToPhysics(center));
    entry.pBody = std::make_unique<btRigidBody>(info);
    entry.pBody->setUserPointer(pUserData);
    m_world.addRigidBody(entry.pBody.get());
    const int id = m_iNextId++;
    m_bodies.emplace(id, std::move(entry));
    return id;
}

bool PhysicsBodies::Remove(int iBodyId)
{
    const auto it = m_bodies.find(iBodyId);
    if (it == m_bodies.end())
        return false;
    m_world.removeRigidBody(it->second.pBody.get());
    m_bodies.erase(it);
    return true;
}

void PhysicsBodies::RemoveAll()
{
    for (auto& [id, entry] : m_bodies)
        m_world.removeRigidBody(entry.pBody.get());
    m_bodies.clear();
}

} // namespace engine::detail
