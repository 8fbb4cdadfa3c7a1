// The Bullet world behind vPhysXModule and its step: the collision set-up, the solver, gravity
// along -z, and the fixed sub-steps a frame's time is cut into.
#pragma once

#include <memory>

class btCollisionWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine::detail {

class PhysicsWorld
{
public:
    // Bullet's solver stays stable at this step whatever the frame rate (seconds).
    static constexpr float FIXED_STEP = 1.0f / 60.0f;
    // A frame longer than this many fixed steps loses the rest rather than stalling the game.
    static constexpr int MAX_SUB_STEPS = 10;
    static constexpr float GRAVITY = 9.81f; // m/s^2, downwards

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Seconds; a time that is not finite or not positive steps nothing.
    void Step(float fSeconds);
    btDiscreteDynamicsWorld& Dynamics() const { return *m_pDynamics; }
    // The same world, as the queries see it.
    const btCollisionWorld& Collision() const;

private:
    // Declared in the order Bullet needs them built; destroyed the other way round.
    std::unique_ptr<btDefaultCollisionConfiguration> m_pConfiguration;
    std::unique_ptr<btCollisionDispatcher> m_pDispatcher;
    std::unique_ptr<btDbvtBroadphase> m_pBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_pSolver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_pDynamics;
};

} // namespace engine::detail
