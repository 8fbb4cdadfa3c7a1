#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine::detail {

PhysicsWorld::PhysicsWorld()
    : m_pConfiguration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_pDispatcher(std::make_unique<btCollisionDispatcher>(m_pConfiguration.get())),
      m_pBroadphase(std::make_unique<btDbvtBroadphase>()),
      m_pSolver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_pDynamics(std::make_unique<btDiscreteDynamicsWorld>(m_pDispatcher.get(), m_pBroadphase.get(),
                                                            m_pSolver.get(), m_pConfiguration.get()))
{
    m_pDynamics->setGravity(btVector3(0, 0, -GRAVITY)); // z is up in our world
}

PhysicsWorld::~PhysicsWorld() = default;

const btCollisionWorld& PhysicsWorld::Collision() const
{
    return *m_pDynamics;
}

void PhysicsWorld::Step(float fSeconds)
{
    if (std::isfinite(fSeconds) && fSeconds > 0.0f)
        m_pDynamics->stepSimulation(fSeconds, MAX_SUB_STEPS, FIXED_STEP);
}

} // namespace engine::detail
