// The Bullet world behind vPhysXModule and its step: the collision set-up, the solver, gravity
// along -z, and the fixed steps a frame's time is cut into.
#pragma once

#include <functional>
#include <memory>

class btCollisionWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;

namespace engine::detail {

class PhysicsDynamicsWorld;

class PhysicsWorld
{
public:
    // Bullet's solver stays stable at this step whatever the frame rate (seconds).
    static constexpr float DEFAULT_FIXED_STEP = 1.0f / 60.0f;
    // A frame longer than this many fixed steps loses the rest rather than stalling the game.
    static constexpr int DEFAULT_MAX_STEPS = 10;
    static constexpr float GRAVITY = 9.81f; // m/s^2, downwards

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // False, changing nothing, for a step that is not finite and positive or no step allowed.
    bool SetFixedStep(float fStep, int iMaxSteps);
    float GetFixedStep() const { return m_fFixedStep; }
    int GetMaxSteps() const { return m_iMaxSteps; }

    // Adds the frame's seconds to the time not yet stepped and runs the fixed steps it holds,
    // each after beforeEachStep. The number of steps run; a time that is not finite or not
    // positive steps nothing.
    int Step(float fSeconds, const std::function<void()>& beforeEachStep);
    PhysicsDynamicsWorld& Dynamics() const { return *m_pDynamics; }
    // The same world, as the queries see it.
    const btCollisionWorld& Collision() const;

private:
    // Declared in the order Bullet needs them built; destroyed the other way round.
    std::unique_ptr<btDefaultCollisionConfiguration> m_pConfiguration;
    std::unique_ptr<btCollisionDispatcher> m_pDispatcher;
    std::unique_ptr<btDbvtBroadphase> m_pBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_pSolver;
    std::unique_ptr<PhysicsDynamicsWorld> m_pDynamics;
    float m_fFixedStep = DEFAULT_FIXED_STEP;
    int m_iMaxSteps = DEFAULT_MAX_STEPS;
    float m_fUnstepped = 0.0f;
};

} // namespace engine::detail
