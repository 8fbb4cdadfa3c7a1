/*
 * Checks where scene objects end up when they are placed, turned, attached and detached, and how
 * components join and leave the entities that own them. The transform tests fix the meaning of the
 * angles first, then build on a parent and child pair whose stored offset must carry the child
 * whenever the parent changes. The component tests follow reference counts and a record of every
 * owner a component was told about. That record and the count of destroyed components come from
 * shared test classes, and the count is static, so it is reset before each component test.
 */
#include "support/SceneTestSupport.h"

#include "engine/core/VisMath_cl.h"
#include "engine/core/VisObject3D_cl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One absolute tolerance serves unit vectors, degrees and positions alike. Near 1000, the largest
// coordinate used here, neighbouring floats lie about 0.00006 apart, so it still leaves room for
// rounding.
constexpr float kNear = 1e-3f;

void ExpectVector(const float* actual, float x, float y, float z)
{
    EXPECT_NEAR(actual[0], x, kNear);
    EXPECT_NEAR(actual[1], y, kNear);
    EXPECT_NEAR(actual[2], z, kNear);
}

void ExpectColumn(const VisMatrix3x3& m, int column, float x, float y, float z)
{
    float v[3];
    m.GetColumn(column, v);
    ExpectVector(v, x, y, z);
}

struct EulerCase
{
    float euler[3];
    float forward[3];
    float up[3];
};

// Column 0 of the matrix is forward and column 2 is up, and GetDirection must agree with column 0.
TEST(VisObject3D, EulerAnglesAreYawAboutZPitchAboutYRollAboutX)
{
    // The last case fixes the order of the turns. Roll 90 takes up from +z to -y, then yaw 90
    // takes -y to +x, giving (1, 0, 0). With yaw applied first, up would end at (0, -1, 0).
    const EulerCase cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},    {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{180, 0, 0}, {-1, 0, 0}, {0, 0, 1}}, {{0, 90, 0}, {0, 0, -1}, {1, 0, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, -1, 0}},  {{90, 0, 90}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler[0] << "," << c.euler[1] << "," << c.euler[2]);
        VisObject3D_cl object;
        object.SetOrientation(c.euler);
        ExpectColumn(object.GetRotationMatrix(), 0, c.forward[0], c.forward[1], c.forward[2]);
        ExpectColumn(object.GetRotationMatrix(), 2, c.up[0], c.up[1], c.up[2]);
        float direction[3];
        object.GetDirection(direction);
        ExpectVector(direction, c.forward[0], c.forward[1], c.forward[2]);
    }
}

TEST(VisObject3D, OrientationReadsBackFromTheMatrixEvenWhenScaled)
{
    // Pitch stays within 90 degrees either way and yaw and roll within 180, because other angles
    // have an equal triple inside that range: (0, 120, 0) is the same turn as (180, 60, 180).
    const float cases[][3] = {{30, 20, 10}, {-120, 45, 170}, {0, -60, -30}, {179, 0, 0}};
    for (const auto& euler : cases) {
        VisMatrix3x3 m = VisMath_cl::EulerToMatrix(euler);
        // Scaling changes the length of a column but not its direction, so the angles must survive
        // it. Read without allowing for the length, pitch 20 would give a sine of 0.684 instead of
        // 0.342, or about 43 degrees.
        m.ScaleColumn(0, 2.0f);
        m.ScaleColumn(2, 0.5f);
        float back[3];
        VisMath_cl::MatrixToEuler(m, back);
        ExpectVector(back, euler[0], euler[1], euler[2]);
    }
    // Straight up, yaw and roll turn about one axis: it all reads back as yaw.
    float back[3];
    VisMath_cl::MatrixToEuler(VisMath_cl::EulerToMatrix(40, 90, 0), back);
    ExpectVector(back, 40, 90, 0);
}

class AttachedPair : public ::testing::Test
{
protected:
    // Both objects are placed before they are attached, since attaching derives the offset from
    // where they stand at that moment.
    void SetUp() override
    {
        parent.SetPosition(100, 0, 0);
        parent.SetOrientation(90, 0, 0); // forward +y, side -x
        child.SetPosition(110, 0, 5);
        ASSERT_TRUE(child.AttachToParent(&parent));
    }
    // The parent is declared first, so the child is destroyed before it and the pair comes apart
    // from the child's side.
    VisObject3D_cl parent;
    VisObject3D_cl child;
};

TEST_F(AttachedPair, AttachingKeepsTheWorldTransformAndStoresTheOffset)
{
    ExpectVector(child.GetPosition(), 110, 0, 5);
    // The child stands (10, 0, 5) from the parent in the world. Along the parent's axes that is 0
    // forward, -10 to the side, as side points to -x, and 5 up.
    ExpectVector(child.GetLocalPosition(), 0, -10, 5);
    // The child has no turn of its own in the world, so its local turn must cancel the parent's
    // yaw of 90.
    EXPECT_TRUE(child.GetLocalRotationMatrix().IsNear(VisMath_cl::EulerToMatrix(-90, 0, 0)));
    EXPECT_EQ(child.GetParent(), &parent);
    ASSERT_EQ(parent.GetChildren().size(), 1u);
    EXPECT_EQ(parent.GetChildren()[0], &child);
}

TEST_F(AttachedPair, MovingOrTurningTheParentCarriesTheChild)
{
    parent.SetPosition(0, 0, 0);
    ExpectVector(child.GetPosition(), 10, 0, 5);
    parent.SetOrientation(180, 0, 0); // side is now -y
    // The offset (0, -10, 5) is unchanged; -10 along a side of -y gives +10 in y.
    ExpectVector(child.GetPosition(), 0, 10, 5);
    // The child's local yaw of -90 plus the parent's 180 makes 90.
    EXPECT_TRUE(child.GetRotationMatrix().IsNear(VisMath_cl::EulerToMatrix(90, 0, 0)));
}

TEST_F(AttachedPair, MovingAndTurningTheParentAtOnceCarriesTheChildAsOneAfterTheOther)
{
    // A second pair set up like the fixture's takes the same move in two calls, and its result is
    // what the single call must match.
    VisObject3D_cl apart;
    apart.SetPosition(100, 0, 0);
    apart.SetOrientation(90, 0, 0);
    VisObject3D_cl follower;
    follower.SetPosition(110, 0, 5);
    ASSERT_TRUE(follower.AttachToParent(&apart));
    const float to[3] = {-30, 250, 7};
    const VisMatrix3x3 turn = VisMath_cl::EulerToMatrix(200, 10, -5);
    apart.SetPosition(to);
    apart.SetRotationMatrix(turn);
    parent.SetPositionAndRotation(to, turn);
    ExpectVector(parent.GetPosition(), -30, 250, 7);
    EXPECT_TRUE(parent.GetRotationMatrix().IsNear(turn));
    ExpectVector(child.GetPosition(), follower.GetPosition()[0], follower.GetPosition()[1],
                 follower.GetPosition()[2]);
    EXPECT_TRUE(child.GetRotationMatrix().IsNear(follower.GetRotationMatrix()));
}

TEST_F(AttachedPair, ChildrenOfChildrenFollowToo)
{
    VisObject3D_cl grandChild;
    grandChild.SetPosition(110, 0, 50);
    ASSERT_TRUE(grandChild.AttachToParent(&child));
    // The parent's turn is unchanged, so its 1000 along y must reach the grandchild whole, by way
    // of the child.
    parent.SetPosition(100, 1000, 0);
    ExpectVector(grandChild.GetPosition(), 110, 1000, 50);
}

TEST_F(AttachedPair, MovingTheChildChangesItsOffset)
{
    child.SetPosition(100, 20, 0); // 20 ahead of the parent
    ExpectVector(child.GetLocalPosition(), 20, 0, 0);
    parent.SetPosition(0, 0, 0);
    ExpectVector(child.GetPosition(), 0, 20, 0);
}

TEST_F(AttachedPair, DetachingKeepsTheWorldTransformAndStopsFollowing)
{
    // The parent moves before the detach, so the position to keep is the carried one, (10, 0, 5),
    // and not the one the child was given in SetUp.
    parent.SetPosition(0, 0, 0);
    child.DetachFromParent();
    ExpectVector(child.GetPosition(), 10, 0, 5);
    parent.SetPosition(500, 500, 500);
    ExpectVector(child.GetPosition(), 10, 0, 5);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_TRUE(parent.GetChildren().empty());
}

TEST_F(AttachedPair, LoopsAndNullParentsAreRefused)
{
    VisObject3D_cl grandChild;
    ASSERT_TRUE(grandChild.AttachToParent(&child));
    // The loop is two links long, so looking at the direct parent alone would not find it.
    EXPECT_FALSE(parent.AttachToParent(&grandChild));
    EXPECT_FALSE(parent.AttachToParent(&parent));
    // A null parent is refused rather than taken as a detach: the child still has its parent
    // afterwards.
    EXPECT_FALSE(child.AttachToParent(nullptr));
    EXPECT_EQ(parent.GetParent(), nullptr);
    EXPECT_EQ(child.GetParent(), &parent);
}

TEST_F(AttachedPair, AParentThatGoesLetsItsChildrenGoWhereTheyAre)
{
    auto other = std::make_unique<VisObject3D_cl>();
    other->SetPosition(0, 0, 0);
    ASSERT_TRUE(child.AttachToParent(other.get())); // moves from parent to other
    EXPECT_TRUE(parent.GetChildren().empty());
    // The child outlives this parent, so its link must be cleared here or it would point to a
    // destroyed object.
    other.reset();
    EXPECT_EQ(child.GetParent(), nullptr);
    ExpectVector(child.GetPosition(), 110, 0, 5);
}

TEST(VisObject3D, ObjectKeysMatchExactlyOrIgnoringCase)
{
    VisObject3D_cl object;
    object.SetObjectKey("playerStart");
    EXPECT_TRUE(object.HasObjectKey("playerStart"));
    EXPECT_FALSE(object.HasObjectKey("PLAYERSTART"));
    EXPECT_TRUE(object.HasObjectKey("PLAYERSTART", true));
    EXPECT_FALSE(object.HasObjectKey(nullptr));
    // A null key clears the old one, and reading it back gives an empty string, not null.
    object.SetObjectKey(nullptr);
    EXPECT_STREQ(object.GetObjectKey(), "");
}

class Components : public ::testing::Test
{
protected:
    // The counter is static and would otherwise carry over from tests run earlier in the same
    // process.
    void SetUp() override { SceneTestComponent::s_iDestroyed = 0; }
    MessageCapture log;
};

TEST_F(Components, OwnersAreToldOnAddAndNullOnRemoval)
{
    SceneTestEntity owner;
    VSmartPtr<SceneTestComponent> component = new SceneTestComponent("light");
    EXPECT_TRUE(owner.AddComponent(component.GetPtr()));
    EXPECT_FALSE(owner.AddComponent(component.GetPtr())); // once only
    EXPECT_EQ(component->GetOwner(), &owner);
    // One reference is the test's own pointer and the other is the owner's.
    EXPECT_EQ(component->GetRefCount(), 2);
    EXPECT_TRUE(owner.RemoveComponent(component.GetPtr()));
    EXPECT_FALSE(owner.RemoveComponent(component.GetPtr()));
    // The refused second add and second remove must not reach the component, so it hears of one
    // owner and one null.
    const std::vector<VisTypedEngineObject_cl*> expected = {&owner, nullptr};
    EXPECT_EQ(component->m_owners, expected);
    EXPECT_EQ(component->GetOwner(), nullptr);
    EXPECT_EQ(component->GetRefCount(), 1);
}

TEST_F(Components, AComponentMovesBetweenOwners)
{
    SceneTestEntity first, second;
    VSmartPtr<SceneTestComponent> component = new SceneTestComponent;
    first.AddComponent(component.GetPtr());
    second.AddComponent(component.GetPtr());
    // The null between the two owners shows that the component leaves the first before it joins
    // the second.
    const std::vector<VisTypedEngineObject_cl*> expected = {&first, nullptr, &second};
    EXPECT_EQ(component->m_owners, expected);
    EXPECT_EQ(first.GetComponentCount(), 0);
    EXPECT_EQ(second.GetComponent(0), component.GetPtr());
}

TEST_F(Components, TheOwnerReleasesItsComponentsWhenItGoes)
{
    auto owner = std::make_unique<SceneTestEntity>();
    // No pointer is kept to this one, so the owner's reference is the last and the component dies
    // with it.
    owner->AddComponent(new SceneTestComponent);
    VSmartPtr<SceneTestComponent> kept = new SceneTestComponent;
    owner->AddComponent(kept.GetPtr());
    owner.reset();
    EXPECT_EQ(SceneTestComponent::s_iDestroyed, 1); // the one nobody else held
    EXPECT_EQ(kept->GetOwner(), nullptr);
    EXPECT_EQ(kept->m_owners.back(), nullptr);
}

TEST_F(Components, ComponentsAreFoundByTypeByTypeNameAndById)
{
    SceneTestEntity owner;
    // These plain pointers serve only for comparison; the owner holds the references that keep
    // both components alive.
    auto* plain = new SceneTestComponent("Connect [Source]");
    auto* fussy = new SceneTestFussyComponent;
    fussy->SetComponentID("Connect [Target]");
    owner.AddComponent(plain);
    owner.AddComponent(fussy);
    EXPECT_EQ(owner.FindComponent(&SceneTestComponent::s_Type), plain); // first of the type or derived
    EXPECT_EQ(owner.FindComponent<SceneTestFussyComponent>(), fussy);
    EXPECT_EQ(owner.FindComponent("scenetestfussycomponent"), fussy);
    EXPECT_EQ(owner.FindComponent("NoSuchComponent"), nullptr);
    EXPECT_EQ(owner.FindComponentByID("connect [target]"), fussy);
    // An ID must match as a whole, though letter case does not matter: the start of one is not
    // enough.
    EXPECT_EQ(owner.FindComponentByID("Connect"), nullptr);
    EXPECT_EQ(owner.FindComponentByID(nullptr), nullptr);
    EXPECT_EQ(owner.GetComponent(2), nullptr);
}

TEST_F(Components, AComponentThatRefusesTheOwnerIsNotAddedAndSaysWhy)
{
    // The fussy component accepts a SceneTestEntity, as the test above shows, but not this base
    // class.
    VisBaseEntity_cl plainEntity;
    VSmartPtr<SceneTestFussyComponent> fussy = new SceneTestFussyComponent;
    EXPECT_FALSE(plainEntity.AddComponent(fussy.GetPtr()));
    EXPECT_EQ(plainEntity.GetComponentCount(), 0);
    // The refusal comes before the component is told of an owner, so it records neither the entity
    // nor a null.
    EXPECT_TRUE(fussy->m_owners.empty());
    ASSERT_EQ(log.Count(VMessageLevel::Warning), 1);
    EXPECT_NE(log.All()[0].text.find("only on test entities"), std::string::npos);
    EXPECT_FALSE(plainEntity.AddComponent(nullptr));
}

TEST_F(Components, ComponentsHaveVariablesToo)
{
    VSmartPtr<SceneTestComponent> component = new SceneTestComponent;
    EXPECT_TRUE(component->SetVariablesByString("m_iLevel=4"));
    EXPECT_EQ(component->m_iLevel, 4);
}

} // namespace
