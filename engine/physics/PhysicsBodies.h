// The static bodies in the physics world (boxes and triangle meshes), each under an id that is
// never reused, so that a stale id cannot remove someone else's body. Bullet sees each under the
// negated id, so contacts and rays tell them from actors.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class btCollisionShape;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btTriangleMesh;
class VisMatrix3x3;

namespace engine::detail {

class PhysicsBodies
{
public:
    explicit PhysicsBodies(btDiscreteDynamicsWorld& world);
    ~PhysicsBodies();
    PhysicsBodies(const PhysicsBodies&) = delete;
    PhysicsBodies& operator=(const PhysicsBodies&) = delete;

    // Centre and half extents in centimetres; the caller has checked them. The new body's id.
    int AddStaticBox(const glm::vec3& center, const glm::vec3& halfExtents, const VisMatrix3x3& rotation,
                     void* pUserData);
    // World-placed vertices in centimetres and whole, checked triangles. The new body's id.
    int AddStaticMesh(const std::vector<float>& vertices, const std::vector<int>& indices, uint32_t iMask,
                      void* pUserData);
    bool Remove(int iBodyId);
    // The user data the body was added with; null for an id not in the world.
    void* GetUserData(int iBodyId) const;
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_bodies.size()); }

private:
    struct Body
    {
        std::unique_ptr<btTriangleMesh> pMesh;
        std::unique_ptr<btCollisionShape> pShape;
        std::unique_ptr<btRigidBody> pBody;
    };

    int Add(Body entry, uint32_t iMask, void* pUserData);

    btDiscreteDynamicsWorld& m_world;
    std::map<int, Body> m_bodies;
    int m_iNextId = 1;
};

} // namespace engine::detail
