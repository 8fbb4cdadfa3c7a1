#include "engine/physics/PhysicsDynamicsWorld.h"

namespace engine::detail {

PhysicsDynamicsWorld::PhysicsDynamicsWorld(btDispatcher* pDispatcher, btBroadphaseInterface* pBroadphase,
                                           btConstraintSolver* pSolver, btCollisionConfiguration* pConfiguration)
    : btDiscreteDynamicsWorld(pDispatcher, pBroadphase, pSolver, pConfiguration)
{
}

void PhysicsDynamicsWorld::SetHooks(Hook beforeSolve, Hook afterSolve)
{
    m_beforeSolve = std::move(beforeSolve);
    m_afterSolve = std::move(afterSolve);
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
