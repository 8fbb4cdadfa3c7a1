#include "engine/physics/vPhysXModule.h"

#include "engine/base/VMessageLog.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>

namespace {

// Shorter rays than this (world units) have no direction for Bullet to cast along.
constexpr float kMinRayLength = 1e-3f;

struct StaticBody
{
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btRigidBody> body;
};

bool IsFinite(const float v[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

bool IsFinite(const VisMatrix3x3& m)
{
    for (const auto& row : m.m)
        if (!IsFinite(row))
            return false;
    return true;
}

bool HasSize(const float halfExtents[3])
{
    return halfExtents[0] > 0.0f && halfExtents[1] > 0.0f && halfExtents[2] > 0.0f;
}

btVector3 ToPhysics(const float v[3])
{
    const float s = vPhysXModule::WORLD_TO_PHYSICS;
    return btVector3(v[0] * s, v[1] * s, v[2] * s);
}

void ToWorld(const btVector3& v, float out[3])
{
    const float s = 1.0f / vPhysXModule::WORLD_TO_PHYSICS;
    out[0] = float(v.x()) * s;
    out[1] = float(v.y()) * s;
    out[2] = float(v.z()) * s;
}

btMatrix3x3 ToPhysics(const VisMatrix3x3& m)
{
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                       m.m[2][2]);
}

// Bullet's closest-hit search, blind to the bodies of the one object the caller asks about.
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

struct vPhysXModule::World
{
    World()
        : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
          dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
          broadphase(std::make_unique<btDbvtBroadphase>()),
          solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
          dynamics(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                             configuration.get()))
    {
        dynamics->setGravity(btVector3(0, 0, -9.81f)); // z is up in our world
    }

    // Declared in the order Bullet needs them built; destroyed the other way round.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::map<int, StaticBody> bodies;
    int nextId = 1;
};

vPhysXModule& vPhysXModule::Instance()
{
    static vPhysXModule module;
    return module;
}

vPhysXModule::vPhysXModule() : m_pWorld(std::make_unique<World>()) {}

vPhysXModule::~vPhysXModule()
{
    RemoveAllBodies();
}

int vPhysXModule::AddStaticBox(const float center[3], const float halfExtents[3],
                               const VisMatrix3x3& rotation, void* pUserData)
{
    if (!center || !halfExtents || !IsFinite(center) || !IsFinite(halfExtents) || !HasSize(halfExtents) ||
        !IsFinite(rotation)) {
        VMessageLog::Warning("vPhysXModule - static box without size or with a value that is not finite");
        return 0;
    }
    StaticBody entry;
    entry.shape = std::make_unique<btBoxShape>(ToPhysics(halfExtents));
    const btTransform pose(ToPhysics(rotation), ToPhysics(center));
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, entry.shape.get());
    info.m_startWorldTransform = pose;
    entry.body = std::make_unique<btRigidBody>(info);
    entry.body->setUserPointer(pUserData);
    m_pWorld->dynamics->addRigidBody(entry.body.get());
    const int id = m_pWorld->nextId++;
    m_pWorld->bodies.emplace(id, std::move(entry));
    return id;
}

bool vPhysXModule::RemoveStaticBox(int iBodyId)
{
    const auto it = m_pWorld->bodies.find(iBodyId);
    if (it == m_pWorld->bodies.end())
        return false;
    m_pWorld->dynamics->removeRigidBody(it->second.body.get());
    m_pWorld->bodies.erase(it);
    return true;
}

void vPhysXModule::RemoveAllBodies()
{
    for (auto& [id, entry] : m_pWorld->bodies)
        m_pWorld->dynamics->removeRigidBody(entry.body.get());
    m_pWorld->bodies.clear();
}

int vPhysXModule::GetBodyCount() const
{
    return static_cast<int>(m_pWorld->bodies.size());
}

bool vPhysXModule::Raycast(const float from[3], const float to[3], VRayHit& hit, const void* pIgnore) const
{
    if (!from || !to || !IsFinite(from) || !IsFinite(to))
        return false;
    const float delta[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    if (std::sqrt(delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2]) < kMinRayLength)
        return false;
    const btVector3 start = ToPhysics(from), end = ToPhysics(to);
    ClosestHitIgnoring result(start, end, pIgnore);
    m_pWorld->dynamics->rayTest(start, end, result);
    if (!result.hasHit())
        return false;
    ToWorld(result.m_hitPointWorld, hit.m_vPoint);
    btVector3 normal = result.m_hitNormalWorld;
    if (normal.length2() > 0.0f)
        normal.normalize();
    for (int i = 0; i < 3; ++i)
        hit.m_vNormal[i] = float(normal[i]);
    hit.m_fFraction = float(result.m_closestHitFraction);
    hit.m_pUserData = result.m_collisionObject->getUserPointer();
    return true;
}
