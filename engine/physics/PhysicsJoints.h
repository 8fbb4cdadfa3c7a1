// The joints in the world, each under an id that is never reused, with the two actors it joins:
// when either actor goes its joints go with it, and a joint object that outlives them (or the
// world, through a weak link) finds its id gone instead of a dangling constraint.
#pragma once

#include <map>
#include <memory>

class btDynamicsWorld;
class btTypedConstraint;

namespace engine::detail {

class PhysicsJoints
{
public:
    explicit PhysicsJoints(btDynamicsWorld& world);
    ~PhysicsJoints();
    PhysicsJoints(const PhysicsJoints&) = delete;
    PhysicsJoints& operator=(const PhysicsJoints&) = delete;

    // Puts the constraint into the world; the joint's id.
    int Add(std::unique_ptr<btTypedConstraint> pConstraint, int iActorA, int iActorB);
    bool Contains(int iJoint) const { return m_joints.count(iJoint) != 0; }
    void Remove(int iJoint);
    void RemoveFor(int iActor);
    int GetCount() const { return int(m_joints.size()); }

private:
    struct Joint
    {
        std::unique_ptr<btTypedConstraint> pConstraint;
        int iActorA = 0;
        int iActorB = 0;
    };

    btDynamicsWorld& m_world;
    std::map<int, Joint> m_joints;
    int m_iNextId = 1;
};

} // namespace engine::detail
