/*
 * Builds zero-mass Bullet bodies from boxes and triangle lists and keeps them in a map that owns
 * each body with its shape and mesh. Both builders end in Add, which numbers the body and gives
 * the world a raw pointer to it. Removal therefore takes a body out of the world before its map
 * entry is destroyed, and the world must outlive this object, whose destructor still calls it.
 */
#include "engine/physics/PhysicsBodies.h"

#include "engine/physics/PhysicsConversions.h"

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

PhysicsBodies::PhysicsBodies(btDiscreteDynamicsWorld& world) : m_world(world) {}

PhysicsBodies::~PhysicsBodies()
{
    RemoveAll();
}

int PhysicsBodies::Add(Body entry, uint32_t iMask, void* pUserData)
{
    const int id = m_iNextId++;
    entry.pBody->setUserPointer(pUserData);
    entry.pBody->setUserIndex(-id);
    // The mask serves as both group and filter, so a pair needs a shared bit. Moving the entry
    // into the map afterwards leaves the body at the same address.
    m_world.addRigidBody(entry.pBody.get(), int(iMask), int(iMask));
    m_bodies.emplace(id, std::move(entry));
    return id;
}

int PhysicsBodies::AddStaticBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                const VisMatrix3x3& rotation, void* pUserData)
{
    Body entry;
    entry.pShape = std::make_unique<btBoxShape>(ToPhysics(halfExtents));
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, entry.pShape.get());
    info.m_startWorldTransform = btTransform(ToPhysics(rotation), ToPhysics(center));
    entry.pBody = std::make_unique<btRigidBody>(info);
    return Add(std::move(entry), 0xFFFFFFFFu, pUserData);
}

int PhysicsBodies::AddStaticMesh(const std::vector<float>& vertices, const std::vector<int>& indices,
                                 uint32_t iMask, void* pUserData)
{
    Body entry;
    entry.pMesh = std::make_unique<btTriangleMesh>();
    const auto vertex = [&](int i) { return ToPhysics(&vertices[size_t(i) * 3]); };
    // One or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        entry.pMesh->addTriangle(vertex(indices[i]), vertex(indices[i + 1]), vertex(indices[i + 2]));
    // The shape refers to the mesh instead of copying it, so the entry keeps both.
    entry.pShape = std::make_unique<btBvhTriangleMeshShape>(entry.pMesh.get(), true);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, entry.pShape.get());
    entry.pBody = std::make_unique<btRigidBody>(info);
    return Add(std::move(entry), iMask, pUserData);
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

void* PhysicsBodies::GetUserData(int iBodyId) const
{
    const auto it = m_bodies.find(iBodyId);
    return it == m_bodies.end() ? nullptr : it->second.pBody->getUserPointer();
}

void PhysicsBodies::RemoveAll()
{
    for (auto& [id, entry] : m_bodies)
        m_world.removeRigidBody(entry.pBody.get());
    // The id counter runs on, so ids handed out earlier stay stale.
    m_bodies.clear();
}

} // namespace engine::detail
