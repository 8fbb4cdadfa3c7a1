// The ball joint: the anchor held, the twist kept between its low and high limits and the swing
// within its cone, and the joint let go whichever of it and its bodies goes first.
#include "PhysicsTestWorld.h"

#include "engine/physics/vPhysXSphericalJoint.h"

#include <cmath>
#include <limits>

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

class PhysicsJointTest : public PhysicsTestWorld
{
protected:
    // Two boxes high above the ground joined halfway between them, the axis along x.
    PhysicsJointTest() : m_first(MakeBox(0, 0, 100000)), m_second(MakeBox(200, 0, 100000))
    {
        m_desc.m_vGlobalAnchor[0] = 100;
        m_desc.m_vGlobalAnchor[2] = 100000;
    }
    // The second body's turn against the first about x, and the angle between their x axes.
    float Twist() const
    {
        const VisMatrix3x3 relative =
            m_first.GetActor()->GetGlobalOrientation().Transposed() * m_second.GetActor()->GetGlobalOrientation();
        return std::atan2(relative.m[2][1], relative.m[1][1]);
    }
    float Swing() const
    {
        float a[3], b[3];
        m_first.GetActor()->GetGlobalOrientation().GetColumn(0, a);
        m_second.GetActor()->GetGlobalOrientation().GetColumn(0, b);
        return std::acos(std::fmin(1.0f, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]));
    }
    // A couple about the world axis on the second body, for a second.
    void Turn(int iAxis, float fSign)
    {
        const float fArm = 50.0f, fForce = fSign * 2000000.0f;
        for (int i = 0; i < 60; ++i) {
            float position[3];
            m_second.GetActor()->GetGlobalPosition(position);
            float at[3] = {position[0], position[1], position[2]}, opposite[3] = {position[0], position[1], position[2]};
            float push[3] = {0, 0, 0}, pull[3] = {0, 0, 0};
            const int iLever = (iAxis + 1) % 3, iPush = (iAxis + 2) % 3;
            at[iLever] += fArm;
            opposite[iLever] -= fArm;
            push[iPush] = fForce;
            pull[iPush] = -fForce;
            m_second.GetActor()->AddForceAtPos(push, at);
            m_second.GetActor()->AddForceAtPos(pull, opposite);
            m_world.Step(kStep);
        }
    }

    vPhysXObject& m_first;
    vPhysXObject& m_second;
    vPhysXSphericalJointDesc m_desc;
};

TEST_F(PhysicsJointTest, TheTwistStaysBetweenItsLowAndHighLimits)
{
    m_desc.m_bTwistLimit = true;
    m_desc.m_fTwistLow = -10 * kDegree;
    m_desc.m_fTwistHigh = 40 * kDegree;
    vPhysXSphericalJoint joint;
    ASSERT_TRUE(joint.Create(m_first, m_second, m_desc));
    EXPECT_TRUE(joint.IsAttached());
    EXPECT_NEAR(Twist(), 0.0f, 1e-3f);
    Turn(0, 1.0f);
    EXPECT_NEAR(Twist(), 40 * kDegree, 4 * kDegree);
    Turn(0, -1.0f);
    EXPECT_NEAR(Twist(), -10 * kDegree, 4 * kDegree);
    // The bodies still share the anchor: the second's centre stays 200 from the first's.
    float a[3], b[3];
    m_first.GetActor()->GetGlobalPosition(a);
    m_second.GetActor()->GetGlobalPosition(b);
    EXPECT_NEAR(std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]), 200.0f, 3.0f);
}

TEST_F(PhysicsJointTest, TheSwingStaysWithinItsCone)
{
    m_desc.m_bSwingLimit = true;
    m_desc.m_fSwingLimit = 20 * kDegree;
    vPhysXSphericalJoint joint;
    ASSERT_TRUE(joint.Create(m_first, m_second, m_desc));
    Turn(2, 1.0f);
    EXPECT_NEAR(Swing(), 20 * kDegree, 4 * kDegree);
    // Without the limit the same push swings it further.
    vPhysXSphericalJointDesc free = m_desc;
    free.m_bSwingLimit = false;
    ASSERT_TRUE(joint.Create(m_first, m_second, free));
    Turn(2, 1.0f);
    EXPECT_GT(Swing(), 30 * kDegree);
}

TEST_F(PhysicsJointTest, TheJointIsLetGoWhicheverGoesFirst)
{
    vPhysXSphericalJoint joint;
    {
        SCOPED_TRACE("the second body's object deleted");
        ASSERT_TRUE(joint.Create(m_first, m_second, m_desc));
        m_second.ReleaseActor();
        EXPECT_FALSE(joint.IsAttached());
        m_world.Step(kStep);
    }
    {
        SCOPED_TRACE("every body removed");
        const float centre[3] = {0, 0, 0}, half[3] = {50, 50, 50};
        ASSERT_TRUE(m_second.CreateDynamicBox(centre, half, 100, -1));
        ASSERT_TRUE(joint.Create(m_first, m_second, m_desc));
        m_world.RemoveAllBodies();
        EXPECT_FALSE(joint.IsAttached());
        joint.Detach();
    }
    {
        SCOPED_TRACE("the joint deleted first, then the world");
        auto pWorld = std::make_unique<vPhysXModule>();
        VisBaseEntity_cl& owner = MakeOwner(0, 0, 0);
        vPhysXObject a(&owner, pWorld.get()), b(&owner, pWorld.get());
        const float centre[3] = {0, 0, 0}, half[3] = {50, 50, 50};
        ASSERT_TRUE(a.CreateDynamicBox(centre, half, 100, -1));
        ASSERT_TRUE(b.CreateDynamicBox(centre, half, 100, -1));
        auto pJoint = std::make_unique<vPhysXSphericalJoint>();
        ASSERT_TRUE(pJoint->Create(a, b, m_desc));
        vPhysXSphericalJoint outliving;
        ASSERT_TRUE(outliving.Create(a, b, m_desc));
        pJoint.reset();
        EXPECT_TRUE(outliving.IsAttached());
        pWorld.reset(); // the world before its objects and the joint
        EXPECT_FALSE(outliving.IsAttached());
        EXPECT_EQ(a.GetActor(), nullptr);
    }
}

TEST_F(PhysicsJointTest, AJointThatCannotBeMadeGivesAWarning)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    vPhysXObject bodiless(&MakeOwner(0, 0, 0), &m_world);
    vPhysXSphericalJoint joint;
    EXPECT_FALSE(joint.Create(m_first, bodiless, m_desc));
    EXPECT_FALSE(joint.Create(m_first, m_first, m_desc));
    vPhysXSphericalJointDesc bad = m_desc;
    bad.m_vGlobalAnchor[1] = kNaN;
    EXPECT_FALSE(joint.Create(m_first, m_second, bad));
    bad = m_desc;
    bad.m_vGlobalAxis[0] = 0;
    EXPECT_FALSE(joint.Create(m_first, m_second, bad));
    bad = m_desc;
    bad.m_bTwistLimit = true;
    bad.m_fTwistLow = 0.5f;
    bad.m_fTwistHigh = -0.5f;
    EXPECT_FALSE(joint.Create(m_first, m_second, bad));
    EXPECT_FALSE(joint.IsAttached());
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 5);
}

} // namespace
