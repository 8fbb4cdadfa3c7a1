/*
 * Adds work to Bullet's step by overriding two of its stages. Early actions run before the motion
 * is predicted, then Bullet finds the contacts, and the hooks run directly before and after the
 * constraint solver.
 */
#include "engine/physics/PhysicsDynamicsWorld.h"

#include <BulletDynamics/Dynamics/btActionInterface.h>

namespace engine::detail {

PhysicsDynamicsWorld::PhysicsDynamicsWorld(btDispatcher* pDispatcher, btBroadphaseInterface* pBroadphase,
                                           btConstraintSolver* pSolver,
                                           btCollisionConfiguration* pConfiguration)
    : btDiscreteDynamicsWorld(pDispatcher, pBroadphase, pSolver, pConfiguration)
{
}

void PhysicsDynamicsWorld::SetHooks(Hook beforeSolve, Hook afterSolve)
{
    m_beforeSolve = std::move(beforeSolve);
    m_afterSolve = std::move(afterSolve);
}

void PhysicsDynamicsWorld::AddEarlyAction(btActionInterface* pAction)
{
    m_earlyActions.push_back(pAction);
}

// The list holds plain pointers it does not own, so an action must be removed before it is
// destroyed. Removing one that is not listed does nothing.
void PhysicsDynamicsWorld::RemoveEarlyAction(btActionInterface* pAction)
{
    std::erase(m_earlyActions, pAction);
}

void PhysicsDynamicsWorld::predictUnconstraintMotion(btScalar fStep)
{
    // An action must not add or remove early actions from here, as that would invalidate this
    // loop.
    for (btActionInterface* pAction : m_earlyActions)
        pAction->updateAction(this, fStep);
    btDiscreteDynamicsWorld::predictUnconstraintMotion(fStep);
}

void PhysicsDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    if (m_beforeSolve)
        m_beforeSolve(*getDispatcher(), float(solverInfo.m_timeStep));
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    if (m_afterSolve)
        m_afterSolve(*getDispatcher(), float(solverInfo.m_timeStep));
}

} // namespace engine::detail
