// Bullet's dynamics world with two hooks around each step's solver: the contacts the narrow phase
// found can be thinned out before they push anything (ignored pairs, per-child flags), and read
// with their impulses once solved (contact reports). Its own actions (the wheels) act at the
// start of each step, before the solver adds gravity, unlike Bullet's, which act after the
// motion: a body held up or held back by them then reads at rest with no velocity.
#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <functional>
#include <vector>

namespace engine::detail {

class PhysicsDynamicsWorld : public btDiscreteDynamicsWorld
{
public:
    using Hook = std::function<void(btDispatcher&, float fStep)>;

    PhysicsDynamicsWorld(btDispatcher* pDispatcher, btBroadphaseInterface* pBroadphase,
                         btConstraintSolver* pSolver, btCollisionConfiguration* pConfiguration);

    void SetHooks(Hook beforeSolve, Hook afterSolve);
    void AddEarlyAction(btActionInterface* pAction);
    void RemoveEarlyAction(btActionInterface* pAction);

protected:
    void predictUnconstraintMotion(btScalar fStep) override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    std::vector<btActionInterface*> m_earlyActions;
    Hook m_beforeSolve;
    Hook m_afterSolve;
};

} // namespace engine::detail
