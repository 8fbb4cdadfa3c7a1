// Dynamic bodies and the entities that follow them: falling onto the ground, placing, the
// owner's rotation offset, the fixed step, and the bad input that makes no body.
#include "PhysicsTestWorld.h"

#include "engine/base/VArchive.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/core/VisMath_cl.h"
#include "engine/physics/vPhysXEntity.h"

#include <cmath>
#include <limits>

namespace {

// Makes box bodies through vPhysXObject and vPhysXEntity, steps their world and compares the
// body's pose with that of the entity it drives. The owner takes the body's position and the
// body's rotation times an offset, both when placed and after a step. Step gathers time and runs
// whole fixed steps, so one call may run none, one or several. The first fixture uses a world of
// its own with a ground in it, the second the shared vPhysXModule, which has to be emptied after
// each test.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class PhysicsBodyTest : public PhysicsTestWorld
{
};

TEST_F(PhysicsBodyTest, ADroppedBoxComesToRestOnTheGroundAndItsOwnerFollows)
{
    vPhysXObject& box = MakeBox(100, 200, 300);
    ASSERT_NE(box.GetActor(), nullptr);
    EXPECT_TRUE(box.GetActor()->IsDynamic());
    EXPECT_FLOAT_EQ(box.GetActor()->GetMass(), 100.0f);
    EXPECT_FLOAT_EQ(Z(box), 300.0f);
    StepSeconds(2.0f);
    // A box of half height 50 rests with its centre at 50. The fall of 250 takes about 0.7 s of
    // the two seconds.
    EXPECT_NEAR(Z(box), 50.0f, kRestTolerance);
    const float* owner = box.GetOwner()->GetPosition();
    EXPECT_NEAR(owner[0], 100.0f, 0.5f);
    EXPECT_NEAR(owner[1], 200.0f, 0.5f);
    EXPECT_NEAR(owner[2], 50.0f, kRestTolerance);
}

TEST_F(PhysicsBodyTest, PlacingTheObjectMovesBodyAndOwnerAndTheOwnerKeepsItsRotationOffset)
{
    vPhysXObject& box = MakeBox(0, 0, 500);
    const float there[3] = {1000, -400, 800};
    box.SetPosition(there);
    const VisMatrix3x3 turned = VisMath_cl::EulerToMatrix(90, 0, 0),
                       tilt = VisMath_cl::EulerToMatrix(0, 5, 0);
    box.SetOwnerRotationOffset(tilt);
    box.SetRotation(turned);
    float position[3];
    // Nothing has stepped yet, so body and owner must both have been moved by the setters
    // themselves.
    box.GetActor()->GetGlobalPosition(position);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(position[i], there[i], 1e-3f);
        EXPECT_NEAR(box.GetOwner()->GetPosition()[i], there[i], 1e-3f);
    }
    EXPECT_TRUE(box.GetActor()->GetGlobalOrientation().IsNear(turned));
    // The offset stands on the right: the model is tilted in its own frame first and then turned
    // with the body. The other order would tilt it about the world's axes.
    EXPECT_TRUE(box.GetOwner()->GetRotationMatrix().IsNear(turned * tilt));
    m_world.Step(kStep);
    // The step writes the owner's pose again from the body, so the offset has to be applied there
    // too.
    EXPECT_TRUE(box.GetOwner()->GetRotationMatrix().IsNear(turned * tilt, 1e-3f));
    EXPECT_LT(box.GetOwner()->GetPosition()[2], there[2]);
}

TEST_F(PhysicsBodyTest, ATiltedModelStaysTiltedOnAnUntiltedBodyWhenTheOffsetChangesOrTheBodyIsMadeAgain)
{
    vPhysXObject& box = MakeBox(0, 0, 50);
    const VisMatrix3x3 tilt = VisMath_cl::EulerToMatrix(0, 0, 4);
    box.SetOwnerRotationOffset(tilt);
    EXPECT_TRUE(box.GetOwner()->GetRotationMatrix().IsNear(tilt)); // before any step
    StepSeconds(1.0f);
    // The tilt belongs to the owner alone. A tilted body would stand on an edge and tip back flat.
    EXPECT_TRUE(box.GetActor()->GetGlobalOrientation().IsNear(VisMatrix3x3(), 1e-3f));
    EXPECT_TRUE(box.GetOwner()->GetRotationMatrix().IsNear(tilt, 1e-3f));

    const float centre[3] = {0, 0, 0}, half[3] = {50, 50, 50};
    // The new body must take its rotation from the old body and not from the tilted owner.
    // Otherwise the 4 degrees would go into the body, and the offset would add them again to make
    // 8 on the model.
    ASSERT_TRUE(box.CreateDynamicBox(centre, half, 100.0f, -1.0f));
    EXPECT_TRUE(box.GetActor()->GetGlobalOrientation().IsNear(VisMatrix3x3(), 1e-3f));
    StepSeconds(1.0f);
    EXPECT_TRUE(box.GetActor()->GetGlobalOrientation().IsNear(VisMatrix3x3(), 1e-3f));
    EXPECT_TRUE(box.GetOwner()->GetRotationMatrix().IsNear(tilt, 1e-3f));
    EXPECT_NEAR(Z(box), 50.0f, kRestTolerance);

    // Taking the offset away puts the owner straight at once, with no step between.
    box.SetOwnerRotationOffset(VisMatrix3x3());
    EXPECT_TRUE(box.GetOwner()->GetRotationMatrix().IsNear(VisMatrix3x3(), 1e-3f));
}

TEST_F(PhysicsBodyTest, AFrameShorterThanTheFixedStepStepsNothingUntilTheTimeAddsUp)
{
    m_world.SetFixedTimeStep(1.0f / 30.0f, 2);
    EXPECT_FLOAT_EQ(m_world.GetFixedTimeStep(), 1.0f / 30.0f);
    EXPECT_EQ(m_world.GetMaxSteps(), 2);
    vPhysXObject& box = MakeBox(0, 0, 1000);
    // 1/60 is half of the 1/30 step, so the time is only stored. The next call completes the step.
    m_world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Z(box), 1000.0f);
    m_world.Step(1.0f / 60.0f);
    const float fAfterOneStep = Z(box);
    EXPECT_LT(fAfterOneStep, 1000.0f);
    // A long frame runs two steps and drops the rest: the box falls as in two steps, not ten.
    m_world.Step(10.0f / 30.0f);
    float velocity[3];
    box.GetActor()->GetLinearVelocity(velocity);
    // One step from the two short frames and two from the long one make three: 981 * 3 / 30 = 98.1
    // cm/s.
    EXPECT_NEAR(velocity[2], -981.0f * 3.0f / 30.0f, 1.0f);
}

TEST_F(PhysicsBodyTest, SettingTheStepEveryFrameLosesNoTime)
{
    // As the game does: the step set from the frame rate before each frame, the frames a little
    // shorter and a little longer than the step by turns.
    vPhysXObject& box = MakeBox(0, 0, 100000);
    for (int i = 0; i < 60; ++i) {
        m_world.SetFixedTimeStep(kStep, 60);
        // The frames average one step, so 60 of them make one second. If setting the step threw
        // away the stored time, the short frames would run nothing and the speed would be only
        // about 490.
        m_world.Step(i % 2 ? kStep * 1.04f : kStep * 0.96f);
    }
    float velocity[3];
    box.GetActor()->GetLinearVelocity(velocity);
    // The tolerance of one and a half steps, about 24.5 cm/s, allows for a last step still waiting
    // on a rounding remainder.
    EXPECT_NEAR(velocity[2], -981.0f, 981.0f * kStep * 1.5f);
}

TEST_F(PhysicsBodyTest, AFixedStepThatIsNoStepIsIgnoredWithAWarning)
{
    const struct
    {
        // The last case pairs a good step with a count of zero.
        float fStep;
        int iMaxSteps;
    } cases[] = {{0.0f, 4}, {-0.1f, 4}, {kNaN, 4}, {std::numeric_limits<float>::infinity(), 4}, {0.01f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fStep);
        m_log.Clear();
        m_world.SetFixedTimeStep(c.fStep, c.iMaxSteps);
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        // A refused call changes neither value: even the good 0.01 is not taken when its count is
        // bad.
        EXPECT_FLOAT_EQ(m_world.GetFixedTimeStep(), 1.0f / 60.0f);
        EXPECT_EQ(m_world.GetMaxSteps(), 10);
    }
}

TEST_F(PhysicsBodyTest, BoxesThatCannotBeBodiesGiveAWarningAndNoActor)
{
    const struct
    {
        // The first four cases have a good mass, so only the box can be at fault. In the last two
        // the box is good, and a density of -1 cannot replace the missing mass.
        const char* name;
        float centre[3], half[3], fMass, fDensity;
    } cases[] = {
        {"no size", {0, 0, 0}, {50, 0, 50}, 10, -1},
        {"negative size", {0, 0, 0}, {50, -5, 50}, 10, -1},
        {"centre not finite", {kNaN, 0, 0}, {50, 50, 50}, 10, -1},
        {"size not finite", {0, 0, 0}, {50, kNaN, 50}, 10, -1},
        {"no mass, no density", {0, 0, 0}, {50, 50, 50}, 0, -1},
        {"mass not finite, no density", {0, 0, 0}, {50, 50, 50}, kNaN, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        // A new object for each case, so that no actor is carried over from the one before.
        vPhysXObject object(&MakeOwner(0, 0, 100), &m_world);
        EXPECT_FALSE(object.CreateDynamicBox(c.centre, c.half, c.fMass, c.fDensity));
        EXPECT_EQ(object.GetActor(), nullptr);
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    }
    EXPECT_EQ(m_world.GetBodyCount(), 1); // the ground
}

TEST_F(PhysicsBodyTest, ANewBodyTakesThePlaceOfTheOldOneAndAFailedOneLeavesNone)
{
    vPhysXObject& box = MakeBox(0, 0, 500);
    const float centre[3] = {0, 0, 0}, half[3] = {10, 10, 10}, flat[3] = {10, 10, 0};
    ASSERT_TRUE(box.CreateDynamicBox(centre, half, 5.0f, -1.0f));
    EXPECT_FLOAT_EQ(box.GetActor()->GetMass(), 5.0f);
    // The ground and one box: the body from MakeBox is gone, not left beside the new one.
    EXPECT_EQ(m_world.GetBodyCount(), 2);
    // The old body is given up even though the new one fails, so a caller must expect a null actor
    // after a false return.
    EXPECT_FALSE(box.CreateDynamicBox(centre, flat, 5.0f, -1.0f));
    EXPECT_EQ(box.GetActor(), nullptr);
    EXPECT_EQ(m_world.GetBodyCount(), 1);
}

TEST_F(PhysicsBodyTest, TheMassComesFromTheDensityWhenNoneIsGiven)
{
    vPhysXObject object(&MakeOwner(0, 0, 100), &m_world);
    const float centre[3] = {0, 0, 0}, half[3] = {100, 50, 25}; // 2 m x 1 m x 0.5 m
    // A mass of 0 means that the density decides. The sides are twice the half sizes, 2 * 1 * 0.5
    // = 1 cubic metre, so 1000 kg.
    ASSERT_TRUE(object.CreateDynamicBox(centre, half, 0.0f, 1000.0f));
    EXPECT_NEAR(object.GetActor()->GetMass(), 1000.0f, 0.01f);
}

// The entity's own body, made from its properties in the application's world.
class PhysicsEntityTest : public ::testing::Test
{
protected:
    // The manager and the module are shared and outlast a test. The entities go first and take
    // their bodies with them, then the bodies that belong to no entity, and the height offset
    // returns to zero for the next test.
    ~PhysicsEntityTest() override
    {
        VisEntityManager::Instance().RemoveAll();
        vPhysXModule::Instance().RemoveAllBodies();
        vPhysXModule::Instance().SetInitialHeightOffset(0.0f);
    }
    vPhysXEntity* Create(const char* szProperties, float z = 100.0f)
    {
        const float position[3] = {0, 0, z};
        // The cast is unchecked and holds because the class name is fixed here. A null from the
        // manager stays null.
        return static_cast<vPhysXEntity*>(
            VisEntityManager::Instance().CreateEntity("vPhysXEntity", position, nullptr, szProperties));
    }

    MessageCapture m_log;
};

TEST_F(PhysicsEntityTest, ABoxEntityGetsItsBodyAtItsPoseRaisedByTheInitialHeightOffset)
{
    // Set before the entity is made, because the offset is applied while its body is being
    // created.
    vPhysXModule::Instance().SetInitialHeightOffset(25.0f);
    vPhysXEntity* pEntity = Create("m_vBoxSize=\"200,100,50\";m_vBoxCenter=\"0,0,25\";m_fMass=500");
    ASSERT_NE(pEntity, nullptr);
    ASSERT_NE(pEntity->GetActor(), nullptr);
    EXPECT_FLOAT_EQ(pEntity->GetActor()->GetMass(), 500.0f);
    float position[3];
    pEntity->GetActor()->GetGlobalPosition(position);
    // Both the body and the entity are raised: 100 + 25 = 125.
    EXPECT_FLOAT_EQ(position[2], 125.0f);
    EXPECT_FLOAT_EQ(pEntity->GetPosition()[2], 125.0f);
    // The box reaches 50 below the origin once its centre is 25 above it.
    VRayHit hit;
    const float from[3] = {0, 0, 1000}, to[3] = {0, 0, -1000};
    ASSERT_TRUE(vPhysXModule::Instance().Raycast(from, to, hit));
    // The box is 50 high about a centre at 125 + 25 = 150, so its top is at 175.
    EXPECT_NEAR(hit.m_vPoint[2], 125.0f + 50.0f, 0.1f);
    // The hit leads back to the entity through its user data.
    EXPECT_EQ(hit.m_pUserData, pEntity);
}

TEST_F(PhysicsEntityTest, TheBodyGoesWithTheEntity)
{
    vPhysXEntity* pEntity = Create("m_fMass=10");
    ASSERT_NE(pEntity->GetActor(), nullptr);
    const int iBodies = vPhysXModule::Instance().GetBodyCount();
    VisEntityManager::Instance().RemoveEntity(pEntity);
    // The count is compared with the one before, so other bodies in the shared world do not
    // matter. pEntity must not be used after the removal.
    EXPECT_EQ(vPhysXModule::Instance().GetBodyCount(), iBodies - 1);
}

TEST_F(PhysicsEntityTest, TheWorldUnloadTakesEveryBodyAndLeavesTheEntitiesTheirObjects)
{
    vPhysXEntity* pEntity = Create("m_fMass=10");
    const float centre[3] = {0, 0, -50}, half[3] = {1000, 1000, 50};
    // A body without an entity, to show that the unload clears those as well.
    vPhysXModule::Instance().AddStaticBox(centre, half);
    VisFrameHooks::Run(VisFrameHooks::Stage::WorldDeInit, 0.0f);
    EXPECT_EQ(vPhysXModule::Instance().GetBodyCount(), 0);
    ASSERT_NE(pEntity->GetPhysicsObject(), nullptr);
    // The physics object outlives its body, so code that holds one must check the actor for null
    // after an unload.
    EXPECT_EQ(pEntity->GetActor(), nullptr);
    // Stepping the emptied world must still work.
    vPhysXModule::Instance().Step(1.0f / 60.0f);
}

TEST_F(PhysicsEntityTest, PropertiesThatGiveNoBodyLeaveAWarningAndNoPhysicsObject)
{
    // A box with no width, neither mass nor density, and two shape types for which no body is
    // made.
    const char* cases[] = {"m_fMass=10;m_vBoxSize=\"0,100,100\"", "m_fMass=0;m_fDensity=-1",
                           "m_fMass=10;m_iShapeType=2", "m_fMass=10;m_iShapeType=4"};
    // An offset is set so that a height of 100 below proves something: an entity left without a
    // body is not raised to 125.
    vPhysXModule::Instance().SetInitialHeightOffset(25.0f);
    for (const char* szProperties : cases) {
        SCOPED_TRACE(szProperties);
        m_log.Clear();
        vPhysXEntity* pEntity = Create(szProperties);
        ASSERT_NE(pEntity, nullptr);
        EXPECT_FLOAT_EQ(pEntity->GetPosition()[2], 100.0f);
        // The object is dropped along with the failed body, unlike after a world unload, where it
        // stays.
        EXPECT_EQ(pEntity->GetPhysicsObject(), nullptr);
        EXPECT_EQ(pEntity->GetActor(), nullptr);
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    }
}

TEST_F(PhysicsEntityTest, ThePropertiesSurviveTheEntityRecord)
{
    vPhysXEntity saved;
    // Every value differs from the others, so fields read back in the wrong order would show up.
    saved.m_iShapeType = vPhysXEntity::SHAPE_CONVEX;
    saved.m_vBoxCenter[1] = 12.5f;
    saved.m_vBoxSize[2] = 320.0f;
    saved.m_fDensity = 700.0f;
    saved.m_fMass = 12000.0f;
    VArchive out;
    out.OpenForSaving("unused");
    saved.Serialize(out);

    VArchive in;
    // The record is read straight from the bytes just written, with no file in between.
    in.OpenForLoadingFromMemory(out.GetBytes());
    vPhysXEntity loaded;
    loaded.Serialize(in);
    EXPECT_FALSE(in.IsFailed());
    EXPECT_EQ(loaded.m_iShapeType, vPhysXEntity::SHAPE_CONVEX);
    EXPECT_FLOAT_EQ(loaded.m_vBoxCenter[1], 12.5f);
    EXPECT_FLOAT_EQ(loaded.m_vBoxSize[2], 320.0f);
    EXPECT_FLOAT_EQ(loaded.m_fDensity, 700.0f);
    EXPECT_FLOAT_EQ(loaded.m_fMass, 12000.0f);

    // A record cut short reads as failed and keeps the defaults.
    VArchive truncated;
    // Only the last three bytes are missing, yet neither the mass nor the shape type is taken from
    // the record.
    truncated.OpenForLoadingFromMemory(out.GetBytes().substr(0, out.GetBytes().size() - 3));
    vPhysXEntity partial;
    partial.Serialize(truncated);
    EXPECT_TRUE(truncated.IsFailed());
    EXPECT_FLOAT_EQ(partial.m_fMass, 0.0f);
    EXPECT_EQ(partial.m_iShapeType, vPhysXEntity::SHAPE_BOX);
}

} // namespace
