#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsDynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine::detail {

PhysicsWorld::PhysicsWorld()
    : m_pConfiguration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_pDispatcher(std::make_unique<btCollisionDispatcher>(m_pConfiguration.get())),
      m_pBroadphase(std::make_unique<btDbvtBroadphase>()),
      m_pSolver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_pDynamics(std::make_unique<PhysicsDynamicsWorld>(m_pDispatcher.get(), m_pBroadphase.get(),
                                                         m_pSolver.get(), m_pConfiguration.get()))
{
    m_pDynamics->setGravity(btVector3(0, 0, -GRAVITY)); // z is up in our world
}

PhysicsWorld::~PhysicsWorld() = default;

const btCollisionWorld& PhysicsWorld::Collision() const
{
    return *m_pDynamics;
}

bool PhysicsWorld::SetFixedStep(float fStep, int iMaxSteps)
{
    if (!std::isfinite(fStep) || fStep <= 0.0f || iMaxSteps < 1)
        return false;
    // The time not yet stepped stays: the game sets the step every frame, and a frame a little
    // shorter than the step must not lose its time.
    m_fFixedStep = fStep;
    m_iMaxSteps = iMaxSteps;
    return true;
}

int PhysicsWorld::Step(float fSeconds, const std::function<void(int, int)>& beforeEachStep)
{
    if (!std::isfinite(fSeconds) || fSeconds <= 0.0f)
        return 0;
    m_fUnstepped += fSeconds;
    // A frame exactly one step long must not lose its step to rounding.
    int iSteps = int(m_fUnstepped / m_fFixedStep + 1e-3f);
    if (iSteps > m_iMaxSteps) {
        iSteps = m_iMaxSteps;
        m_fUnstepped = 0.0f;
    } else {
        m_fUnstepped -= float(iSteps) * m_fFixedStep;
    }
    for (int i = 0; i < iSteps; ++i) {
        beforeEachStep(i, iSteps);
        m_pDynamics->stepSimulation(m_fFixedStep, 0);
    }
    return iSteps;
}

} // namespace engine::detail
