// An actor's compound children, their flags against rays and the solver, its centre of mass,
// velocities, forces, teleports and sleep.
#include "PhysicsTestWorld.h"

#include "engine/core/VisMath_cl.h"

#include <cmath>
#include <limits>

namespace {

// Sets up boxes of 100 kg and 100 cm a side, changes them through their actor, steps the world and
// reads back pose, velocity and ray hits. The first box is child 0 and added boxes are numbered
// from 1, which is the number the flag and group calls take. Poses and velocities change at once,
// while a force waits for the next fixed step that really runs. Ray casts share m_hit, so each
// one's return value is checked before the hit is read.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class PhysicsActorTest : public PhysicsTestWorld
{
protected:
    // A box body high in the air with an inner box (child 1) and a door box beside it (child 2).
    vPhysXActor& MakeBodyWithDoor()
    {
        // Child 0 reaches 50 from the origin, so the inner box of half size 40 lies wholly within
        // it. The door spans y from 175 to 225, clear of the body, so a ray at y = 200 can meet
        // nothing else.
        vPhysXActor& actor = *MakeBox(0, 0, 1000).GetActor();
        const float inner[3] = {0, 0, 0}, innerHalf[3] = {40, 40, 40};
        const float door[3] = {0, 200, 0}, doorHalf[3] = {25, 25, 25};
        EXPECT_EQ(actor.AddBoxShape(inner, innerHalf), 1);
        EXPECT_EQ(actor.AddBoxShape(door, doorHalf), 2);
        return actor;
    }
    bool Cast(float x0, float y0, float z0, float x1, float y1, float z1)
    {
        const float from[3] = {x0, y0, z0}, to[3] = {x1, y1, z1};
        return m_world.Raycast(from, to, m_hit);
    }

    VRayHit m_hit;
};

TEST_F(PhysicsActorTest, ChildrenKeepTheOrderTheyWereAddedInAndABoxAddedLaterKeepsTheMass)
{
    vPhysXActor& actor = MakeBodyWithDoor();
    EXPECT_EQ(actor.GetShapeCount(), 3);
    EXPECT_FLOAT_EQ(actor.GetMass(), 100.0f);
    // The door box is the third child: a ray at it finds it until that child is kept from rays.
    ASSERT_TRUE(Cast(-500, 200, 1000, 500, 200, 1000));
    // The ray runs along +x and meets the door's near face, 25 before its centre.
    EXPECT_NEAR(m_hit.m_vPoint[0], -25.0f, 0.1f);
    actor.SetShapeFlags(2, vPhysXActor::SHAPE_DISABLE_RAYCAST);
    EXPECT_FALSE(Cast(-500, 200, 1000, 500, 200, 1000));
    EXPECT_TRUE(Cast(-500, 0, 1000, 500, 0, 1000)); // the body itself still
    // The group is counted from child 0's, so reading back 3 also shows that child 0 is in group
    // 0.
    actor.SetShapeGroup(2, actor.GetShapeGroup(0) + 3);
    EXPECT_EQ(actor.GetShapeGroup(2), 3);
}

TEST_F(PhysicsActorTest, ANewMassIsTakenAndABadOneRefusedWithAWarning)
{
    vPhysXActor& actor = *MakeBox(0, 0, 500).GetActor();
    actor.SetMass(250.0f);
    EXPECT_FLOAT_EQ(actor.GetMass(), 250.0f);
    // Zero, a negative and a NaN each give one warning and leave the 250 in place.
    for (const float f : {0.0f, -5.0f, std::nanf("")})
        actor.SetMass(f);
    EXPECT_FLOAT_EQ(actor.GetMass(), 250.0f);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 3);
    // 25000 kg cm/s^2 on 250 kg: 100 cm/s^2 for one step.
    const float force[3] = {25000, 0, 0};
    actor.AddForce(force);
    m_world.Step(kStep);
    float velocity[3];
    actor.GetLinearVelocity(velocity);
    EXPECT_NEAR(velocity[0], 100.0f * kStep, 0.5f);
}

TEST_F(PhysicsActorTest, ARayFindsEachBoxChildsTopOutToItsVeryEdgeOnATurnedBody)
{
    vPhysXActor& actor = MakeBodyWithDoor();
    // The turn is about the vertical axis, so the tops keep their heights and only x and y have to
    // be turned.
    const VisMatrix3x3 turn = VisMath_cl::EulerToMatrix(30, 0, 0);
    actor.SetGlobalOrientation(turn);
    // Points in the body's frame a millimetre inside a top edge or corner of the body's box or of
    // its door, and the height of that top.
    const struct
    {
        // The tops are 1000 + 50 for the body and 1000 + 25 for the door. The points stop 0.1
        // short of an edge: 49.9 of 50, 224.9 of 225, and 175.1 just past 175.
        float x, y, top;
    } cases[] = {
        {0, 0, 1050},      {49.9f, 0, 1050},      {-49.9f, 49.9f, 1050},
        {0, 224.9f, 1025}, {24.9f, 175.1f, 1025}, {-24.9f, 200, 1025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // The body stands at x = y = 0, so the turned point needs no offset. The door point (0,
        // 224.9) ends up about 112.5 to the side and 194.8 along.
        const float x = turn.m[0][0] * c.x + turn.m[0][1] * c.y;
        const float y = turn.m[1][0] * c.x + turn.m[1][1] * c.y;
        ASSERT_TRUE(Cast(x, y, 1100, x, y, 900));
        EXPECT_NEAR(m_hit.m_vPoint[2], c.top, 0.1f);
        // An upright normal shows that the top face was hit and not a side next to the edge.
        EXPECT_NEAR(m_hit.m_vNormal[2], 1.0f, 1e-4f);
    }
}

TEST_F(PhysicsActorTest, RaysPassChildrenKeptFromRaysOrQueriesButNotThoseOnlyKeptFromCollisions)
{
    const struct
    {
        uint32_t iFlags;
        bool bHit;
    } cases[] = {
        {0, true},
        {vPhysXActor::SHAPE_DISABLE_RAYCAST, false},
        {vPhysXActor::SHAPE_DISABLE_SCENE_QUERIES, false},
        {vPhysXActor::SHAPE_DISABLE_COLLISION, true},
        {vPhysXActor::SHAPE_DISABLE_RESPONSE, true},
    };
    vPhysXActor& actor = MakeBodyWithDoor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iFlags);
        // Setting flags replaces the earlier ones, as the read back checks, so no case inherits
        // from the one before.
        actor.SetShapeFlags(2, c.iFlags);
        EXPECT_EQ(actor.GetShapeFlags(2), c.iFlags);
        // At y = 200 only the door lies under the ray, so a miss means that the door itself was
        // passed.
        EXPECT_EQ(Cast(0, 200, 2000, 0, 200, 500), c.bHit);
        // The camera's ray ignores its target's own body, children and all.
        const float from[3] = {0, 200, 2000}, to[3] = {0, 200, 500};
        EXPECT_FALSE(m_world.Raycast(from, to, m_hit, actor.GetObject()->GetOwner()));
    }
}

TEST_F(PhysicsActorTest, ABadBoxChildIsRefusedWithAWarning)
{
    vPhysXActor& actor = *MakeBox(0, 0, 1000).GetActor();
    const float centre[3] = {0, 0, 0}, flat[3] = {10, 10, 0}, bad[3] = {kNaN, 1, 1}, half[3] = {10, 10, 10};
    // A half size of zero is refused just as a NaN is, and -1 stands in for the child's number.
    EXPECT_EQ(actor.AddBoxShape(centre, flat), -1);
    EXPECT_EQ(actor.AddBoxShape(bad, half), -1);
    EXPECT_EQ(actor.AddBoxShape(centre, bad), -1);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 3);
    // A refused child leaves nothing behind: only child 0 is there.
    EXPECT_EQ(actor.GetShapeCount(), 1);
}

TEST_F(PhysicsActorTest, TheSolverHonoursEachChildsCollisionAndResponseFlags)
{
    // Child 1 hangs 100 below child 0: with it the body rests higher.
    const struct
    {
        const char* name;
        uint32_t iLowerFlags;
        // The body's origin is the centre of child 0. The lower child's underside is 100 + 50 =
        // 150 below it, child 0's own only 50, so a lower child that does not hold the body up
        // lets it sink to 50.
        float fRestZ;
    } cases[] = {
        {"both collide", 0, 150.0f},
        {"the lower child collides with nothing", vPhysXActor::SHAPE_DISABLE_COLLISION, 50.0f},
        {"the lower child pushes nothing", vPhysXActor::SHAPE_DISABLE_RESPONSE, 50.0f},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each body falls 1000 further along x, clear of where the earlier ones landed.
        vPhysXActor& actor = *MakeBox(x += 1000, 0, 400).GetActor();
        const float lower[3] = {0, 0, -100}, half[3] = {50, 50, 50};
        ASSERT_EQ(actor.AddBoxShape(lower, half), 1);
        actor.SetShapeFlags(1, c.iLowerFlags);
        // The longest fall, from 400 to 50, takes about 0.85 s, which leaves over a second to
        // settle.
        StepSeconds(2.0f);
        float position[3];
        actor.GetGlobalPosition(position);
        EXPECT_NEAR(position[2], c.fRestZ, kRestTolerance);
    }
}

TEST_F(PhysicsActorTest, TheCentreOfMassMovesWithoutMovingTheOwnerOrTheChildren)
{
    vPhysXObject& object = MakeBox(0, 0, 1000);
    vPhysXActor& actor = *object.GetActor();
    const float offset[3] = {0, 30, -40};
    actor.SetCMassOffsetLocalPosition(offset);
    float read[3], position[3];
    actor.GetCMassLocalPosition(read);
    actor.GetGlobalPosition(position);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(read[i], offset[i], 1e-3f);
    // The actor's position is still its origin. Had it become the centre of mass, this would read
    // (0, 30, 960).
    EXPECT_NEAR(position[0], 0.0f, 1e-3f);
    EXPECT_NEAR(position[1], 0.0f, 1e-3f);
    EXPECT_NEAR(position[2], 1000.0f, 1e-3f);
    ASSERT_TRUE(Cast(0, 0, 2000, 0, 0, 0));
    EXPECT_NEAR(m_hit.m_vPoint[2], 1050.0f, 0.1f);
    // A push at the owner's origin now turns the body about its lowered centre; none did before.
    const float push[3] = {100000, 0, 0}, at[3] = {0, 30, 1000};
    // The centre of mass is now at (0, 30, 960). The push along x acts 40 above it and level with
    // it in y, so it turns the body about the y axis, which is why spin[1] is read.
    actor.AddForceAtPos(push, at);
    m_world.Step(kStep);
    float spin[3];
    actor.GetAngularVelocity(spin);
    EXPECT_GT(std::abs(spin[1]), 0.01f);
    // And it lands like the box it is.
    StepSeconds(3.0f);
    actor.GetGlobalPosition(position);
    EXPECT_NEAR(object.GetOwner()->GetPosition()[2], position[2], 1e-3f);
}

TEST_F(PhysicsActorTest, VelocitiesAndForcesAreInWorldUnits)
{
    vPhysXActor& actor = *MakeBox(0, 0, 5000).GetActor();
    const float velocity[3] = {300, 0, 0};
    actor.SetLinearVelocity(velocity);
    // The box's weight held up each frame: it flies level at 3 m/s.
    const float lift[3] = {0, 0, 100.0f * 981.0f};
    for (int i = 0; i < 60; ++i) {
        // The lift is 100 kg times 981 cm/s^2. It has to be added again before each step, since a
        // step uses it up.
        actor.AddForce(lift);
        m_world.Step(kStep);
    }
    float position[3], read[3];
    actor.GetGlobalPosition(position);
    actor.GetLinearVelocity(read);
    // Sixty steps make one second, so 300 cm/s covers 300 cm.
    EXPECT_NEAR(position[0], 300.0f, 1.0f);
    EXPECT_NEAR(position[2], 5000.0f, 0.5f);
    EXPECT_NEAR(read[2], 0.0f, 0.5f);
    // A force lasts one frame.
    m_world.Step(kStep);
    actor.GetLinearVelocity(read);
    // Without the lift, one step of gravity gives 981 / 60, about 16.35 cm/s downwards.
    EXPECT_NEAR(read[2], -981.0f * kStep, 0.5f);
}

TEST_F(PhysicsActorTest, AnAngularVelocityIsRadiansPerSecondAndBadOnesAreIgnored)
{
    vPhysXActor& actor = *MakeBox(0, 0, 5000).GetActor();
    const float spin[3] = {0, 0, 0.5f};
    actor.SetAngularVelocity(spin);
    StepSeconds(1.0f);
    const VisMatrix3x3 turned = actor.GetGlobalOrientation();
    // The first column of the matrix is the turned x axis, so its atan2 is the angle: 0.5 rad/s
    // for one second gives 0.5 rad.
    EXPECT_NEAR(std::atan2(turned.m[1][0], turned.m[0][0]), 0.5f, 0.01f);
    const float broken[3] = {kNaN, 0, 0};
    actor.SetAngularVelocity(broken);
    actor.SetAngularVelocity(nullptr);
    float read[3];
    actor.GetAngularVelocity(read);
    // The NaN and the null pointer both leave the last good velocity standing.
    EXPECT_NEAR(read[2], 0.5f, 0.01f);
    const float none[3] = {0, 0, 0};
    actor.SetAngularVelocity(none);
    actor.GetAngularVelocity(read);
    // Zero is a proper value, not a bad one, and stops the spin exactly.
    EXPECT_EQ(read[2], 0.0f);
}

TEST_F(PhysicsActorTest, AForceAddedInAFrameThatStepsNothingActsInTheNextThatDoes)
{
    vPhysXActor& actor = *MakeBox(0, 0, 5000).GetActor();
    const float push[3] = {100.0f * 6000.0f, 0, 0}; // 60 m/s^2 on 100 kg
    actor.AddForce(push);
    // Half a step is too short to run one, so the force must be kept and not cleared with the
    // frame.
    m_world.Step(kStep * 0.5f);
    float velocity[3];
    actor.GetLinearVelocity(velocity);
    EXPECT_FLOAT_EQ(velocity[0], 0.0f);
    m_world.Step(kStep * 0.5f);
    actor.GetLinearVelocity(velocity);
    // The second half completes one step and the force acts for the whole of it: 6000 / 60 = 100
    // cm/s.
    EXPECT_NEAR(velocity[0], 6000.0f * kStep, 1.0f);
}

TEST_F(PhysicsActorTest, ATeleportPutsTheBodyThereAtOnceAndKeepsItsVelocity)
{
    vPhysXActor& actor = *MakeBox(0, 0, 5000).GetActor();
    StepSeconds(0.5f);
    float before[3];
    actor.GetLinearVelocity(before);
    const float there[3] = {3000, 3000, 4000};
    actor.SetGlobalPosition(there);
    actor.SetGlobalOrientation(VisMath_cl::EulerToMatrix(45, 0, 0));
    // No step runs between the move and this ray, so ray casts must see the new pose at once. The
    // top is at 4000 + 50.
    EXPECT_TRUE(Cast(3000, 3000, 6000, 3000, 3000, 0));
    EXPECT_NEAR(m_hit.m_vPoint[2], 4050.0f, 0.1f);
    float after[3];
    actor.GetLinearVelocity(after);
    // Half a second of falling gave the body a speed, and moving it must not reset that.
    EXPECT_FLOAT_EQ(after[2], before[2]);
    EXPECT_TRUE(actor.GetGlobalOrientation().IsNear(VisMath_cl::EulerToMatrix(45, 0, 0)));
}

TEST_F(PhysicsActorTest, WithoutAutomaticSleepABodySleepsOnlyWhenToldAndWakesWhenWoken)
{
    vPhysXActor& restless = *MakeBox(0, 0, 50).GetActor();
    vPhysXActor& sleepy = *MakeBox(1000, 0, 50).GetActor();
    restless.SetAutoSleep(false);
    StepSeconds(5.0f);
    EXPECT_FALSE(restless.IsSleeping());
    EXPECT_TRUE(sleepy.IsSleeping());

    // Told to sleep in the air, it stays there until woken.
    vPhysXActor& hanging = *MakeBox(2000, 0, 1000).GetActor();
    hanging.SetAutoSleep(false);
    // PutToSleep works with automatic sleep off. That setting only stops the body from falling
    // asleep by itself.
    hanging.PutToSleep();
    restless.PutToSleep();
    StepSeconds(1.0f);
    EXPECT_TRUE(hanging.IsSleeping());
    EXPECT_TRUE(restless.IsSleeping());
    // Gravity does not move a sleeping body, so a second later its height is unchanged.
    EXPECT_FLOAT_EQ(Z(*hanging.GetObject()), 1000.0f);
    hanging.WakeUp(0.4f);
    EXPECT_FALSE(hanging.IsSleeping());
    StepSeconds(3.0f);
    // It has landed by now, after a fall of about 1.4 s, but lying still does not send it back to
    // sleep.
    EXPECT_FALSE(hanging.IsSleeping());
    EXPECT_NEAR(Z(*hanging.GetObject()), 50.0f, kRestTolerance);
}

TEST_F(PhysicsActorTest, ADynamicBodyIgnoresAKinematicMove)
{
    vPhysXActor& actor = *MakeBox(0, 0, 1000).GetActor();
    const float there[3] = {500, 0, 1000};
    // The call is dropped for a dynamic body: it neither moves the body nor makes it kinematic.
    actor.MoveGlobalPose(there, VisMatrix3x3());
    float position[3];
    actor.GetGlobalPosition(position);
    EXPECT_FLOAT_EQ(position[0], 0.0f);
    EXPECT_FALSE(actor.IsKinematic());
}

} // namespace
