// Bullet's dynamics world with two hooks around each step's solver: the contacts the narrow phase
// found can be thinned out before they push anything (ignored pairs, per-child flags), and read
// with their impulses once solved (contact reports).
#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <functional>

namespace engine::detail {

class PhysicsDynamicsWorld : public btDiscreteDynamicsWorld
{
public:
    using Hook = std::function<void(btDispatcher&, float fStep)>;

    PhysicsDynamicsWorld(btDispatcher* pDispatcher, btBroadphaseInterface* pBroadphase,
                         btConstraintSolver* pSolver, btCollisionConfiguration* pConfiguration);

    void SetHooks(Hook beforeSolve, Hook afterSolve);

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    Hook m_beforeSolve;
    Hook m_afterSolve;
};

} // namespace engine::detail
