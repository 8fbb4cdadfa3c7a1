// The bodies and shapes in the physics world, each under an id that is never reused, so that a
// stale id cannot remove someone else's body. Static boxes for now.
#pragma once

#include <glm/vec3.hpp>

#include <map>
#include <memory>

class btBoxShape;
class btDiscreteDynamicsWorld;
class btRigidBody;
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
    bool Remove(int iBodyId);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_bodies.size()); }

private:
    struct Body
    {
        std::unique_ptr<btBoxShape> pShape;
        std::unique_ptr<btRigidBody> pBody;
    };

    btDiscreteDynamicsWorld& m_world;
    std::map<int, Body> m_bodies;
    int m_iNextId = 1;
};

} // namespace engine::detail
