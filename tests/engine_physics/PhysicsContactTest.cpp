// Contact reports: sent to the entities after the step, once when a touch starts, and safe when a
// handler removes entities; ignored pairs neither push nor report.
#include "engine/core/VisEntityManager.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXContactReport.h"
#include "engine/physics/vPhysXEntity.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// What a handler saw: the report and where its entity stood when it came.
struct Received
{
    vPhysXContactReport report;
    float fEntityZ = 0.0f;
    float fBodyZ = 0.0f;
};

} // namespace

// Copies each contact report it is sent, with the heights of the entity and its body at that
// moment, so a test can look at them after the steps have run. Other messages go on to the base
// class.
class PhysicsContactProbe : public vPhysXEntity
{
    V_DECLARE_TYPE(PhysicsContactProbe)

public:
    void MessageFunction(int iID, intptr_t iParamA, intptr_t iParamB) override
    {
        if (iID != vPhysXModule::MESSAGE_CONTACT)
            return vPhysXEntity::MessageFunction(iID, iParamA, iParamB);
        Received r;
        r.report = *reinterpret_cast<const vPhysXContactReport*>(iParamA);
        r.fEntityZ = GetPosition()[2];
        float position[3];
        GetActor()->GetGlobalPosition(position);
        r.fBodyZ = position[2];
        // Recorded before the hook runs, because the hook may remove this very entity; nothing of
        // the probe is touched after the call.
        m_received.push_back(r);
        if (s_onContact)
            s_onContact(*this);
    }

    std::vector<Received> m_received;
    // One hook shared by all probes. A test's lambda captures its locals by reference, so the hook
    // has to be cleared before those locals go out of scope.
    static inline std::function<void(PhysicsContactProbe&)> s_onContact;
};

V_IMPLEMENT_TYPE(PhysicsContactProbe, vPhysXEntity)

namespace {

constexpr float kStep = 1.0f / 60.0f;

class PhysicsContactTest : public ::testing::Test
{
protected:
    PhysicsContactTest()
    {
        // The top face lies at z = -50 + 50 = 0, so heights in the tests are heights above the
        // ground.
        const float centre[3] = {0, 0, -50}, half[3] = {100000, 100000, 50};
        World().AddStaticBox(centre, half);
    }
    ~PhysicsContactTest() override
    {
        // The world and the entity manager are singletons that outlive the test, so what a test
        // made has to go here. The hook goes first so that the teardown cannot call into a
        // finished test; the ground belongs to no entity and goes with the remaining bodies.
        PhysicsContactProbe::s_onContact = nullptr;
        VisEntityManager::Instance().RemoveAll();
        World().RemoveAllBodies();
    }
    static vPhysXModule& World() { return vPhysXModule::Instance(); }
    // The probe's box reaches 50 from its centre, so one dropped at z = 50 already rests on the
    // ground.
    PhysicsContactProbe* Drop(float x, float z)
    {
        const float position[3] = {x, 0, z};
        return static_cast<PhysicsContactProbe*>(VisEntityManager::Instance().CreateEntity(
            "PhysicsContactProbe", position, nullptr, "m_fMass=100"));
    }
    static void StepSeconds(float fSeconds)
    {
        // Adding 0.5 rounds to the nearest step count: 0.4 s is 24 steps, even if the division
        // gives slightly less than 24.
        for (int i = 0; i < int(fSeconds / kStep + 0.5f); ++i)
            World().Step(kStep);
    }

    MessageCapture m_log;
};

TEST_F(PhysicsContactTest, ALandingIsReportedOnceAfterTheStepWithWhereAndHowHard)
{
    PhysicsContactProbe* pBox = Drop(300, 200);
    StepSeconds(3.0f);
    // The fall of 150 takes about 0.55 s; the box then lies on the ground for the rest of the 3 s
    // without a second report.
    ASSERT_EQ(pBox->m_received.size(), 1u);
    const Received& landing = pBox->m_received[0];
    // Sent after the entity had followed its body.
    EXPECT_FLOAT_EQ(landing.fEntityZ, landing.fBodyZ);
    EXPECT_LT(landing.fEntityZ, 60.0f);
    const vPhysXCollider* colliders = landing.report.m_Colliders;
    // Either side may come first, so the box is found by its object; the ground has none.
    const int iBox = colliders[0].m_pObject ? 0 : 1;
    EXPECT_EQ(colliders[iBox].m_pObject, pBox->GetPhysicsObject());
    EXPECT_EQ(colliders[1 - iBox].m_pObject, nullptr);
    EXPECT_EQ(colliders[0].m_pController, nullptr);
    EXPECT_NEAR(landing.report.m_vPoint[2], 0.0f, 2.0f);
    // The point may lie anywhere under the box, up to 50 from its centre, plus 1 of tolerance.
    EXPECT_NEAR(landing.report.m_vPoint[0], 300.0f, 51.0f);
    // From collider 1 towards collider 0: up when the box is collider 0.
    EXPECT_NEAR(landing.report.m_vNormal[2], iBox == 0 ? 1.0f : -1.0f, 1e-3f);
    // Stopping the fall takes more than the box's mere weight, mass 100 times 981.
    EXPECT_GT(landing.report.m_fForce, 100.0f * 981.0f);

    // Lifted off and dropped again, it lands anew.
    const float up[3] = {300, 0, 200};
    pBox->GetPhysicsObject()->SetPosition(up);
    StepSeconds(2.0f);
    EXPECT_EQ(pBox->m_received.size(), 2u);
}

TEST_F(PhysicsContactTest, AChildWithoutResponseIsReportedWithNoForce)
{
    PhysicsContactProbe* pBox = Drop(0, 100);
    pBox->GetActor()->SetShapeFlags(0, vPhysXActor::SHAPE_DISABLE_RESPONSE);
    // The underside starts at 50 and reaches the ground after about 0.32 s. Nothing holds the box,
    // so by 0.4 s it has sunk to about 22, still overlapping the ground and still in its first
    // touch.
    StepSeconds(0.4f);
    ASSERT_EQ(pBox->m_received.size(), 1u);
    EXPECT_EQ(pBox->m_received[0].report.m_fForce, 0.0f);
}

TEST_F(PhysicsContactTest, IgnoredPairsNeitherPushNorReport)
{
    PhysicsContactProbe* pLower = Drop(0, 50);
    StepSeconds(1.0f);
    enum Ignore
    {
        NOTHING,
        ACTORS,
        FIRST_CHILDREN,
        UPPER_SECOND_CHILD
    };
    // The upper box may hang a second child 80 below its first; the lower box's top is at 100.
    const struct
    {
        const char* name;
        Ignore eIgnore;
        bool bSecondChild;
        // With both children solid, the second one's underside is 80 + 50 = 130 below the centre,
        // so it rests on the lower box at 100 + 130 = 230. If only the second child is ignored,
        // the first lands at 100 + 50 = 150. With no second child and the pair ignored, the box
        // falls through to the ground at 50.
        float fRestZ;
        bool bReported;
    } cases[] = {
        {"nothing ignored", NOTHING, true, 230.0f, true},
        {"the two actors", ACTORS, false, 50.0f, false},
        {"their first children", FIRST_CHILDREN, false, 50.0f, false},
        {"the upper's second child and the lower box", UPPER_SECOND_CHILD, true, 150.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsContactProbe* pUpper = Drop(0, 400);
        vPhysXActor& upper = *pUpper->GetActor();
        if (c.bSecondChild) {
            const float centre[3] = {0, 0, -80}, half[3] = {50, 50, 50};
            upper.AddBoxShape(centre, half);
        }
        // The pairs are named in differing order, upper or lower first, as the order must not
        // matter. Child 1 is the box added above.
        if (c.eIgnore == ACTORS)
            World().SetActorPairIgnored(pLower->GetActor(), &upper, true);
        else if (c.eIgnore == FIRST_CHILDREN)
            World().SetShapePairIgnored(&upper, 0, pLower->GetActor(), 0, true);
        else if (c.eIgnore == UPPER_SECOND_CHILD)
            World().SetShapePairIgnored(pLower->GetActor(), 0, &upper, 1, true);
        // Asked in the opposite order to the one it was set in; ignoring a pair of children does
        // not count as ignoring the actors.
        EXPECT_EQ(World().IsActorPairIgnored(&upper, pLower->GetActor()), c.eIgnore == ACTORS);
        // Drops the lower box's own landing and the reports of earlier cases.
        pLower->m_received.clear();
        StepSeconds(2.0f);
        float position[3];
        upper.GetGlobalPosition(position);
        EXPECT_NEAR(position[2], c.fRestZ, 2.0f);
        EXPECT_EQ(!pLower->m_received.empty(), c.bReported);
        VisEntityManager::Instance().RemoveEntity(pUpper);
        StepSeconds(0.5f);
    }
}

TEST_F(PhysicsContactTest, AnIgnoredPairIsForgottenWhenOneOfItsActorsGoes)
{
    PhysicsContactProbe* pA = Drop(0, 50);
    PhysicsContactProbe* pB = Drop(500, 50);
    World().SetActorPairIgnored(pA->GetActor(), pB->GetActor(), true);
    // A new body for A, perhaps where the old one lay, is a stranger to B.
    pA->DeletePhysicsObject();
    auto pObject = std::make_unique<vPhysXObject>(pA);
    const float centre[3] = {0, 0, 0}, half[3] = {50, 50, 50};
    ASSERT_TRUE(pObject->CreateDynamicBox(centre, half, 10, -1));
    pA->SetPhysicsObject(std::move(pObject));
    EXPECT_FALSE(World().IsActorPairIgnored(pA->GetActor(), pB->GetActor()));
}

TEST_F(PhysicsContactTest, EntitiesRemovedInAHandlerGetNoFurtherReport)
{
    for (const bool bInFrame : {false, true}) {
        // All start 1 above the ground at equal height, which makes them land in the same step.
        SCOPED_TRACE(bInFrame ? "removal deferred to the frame's end" : "removal at once");
        // Three boxes touch the ground in the same step; the first handler removes them all.
        std::vector<PhysicsContactProbe*> boxes = {Drop(0, 51), Drop(500, 51), Drop(1000, 51)};
        int iReports = 0;
        PhysicsContactProbe::s_onContact = [&](PhysicsContactProbe&) {
            ++iReports;
            for (PhysicsContactProbe* pBox : boxes)
                VisEntityManager::Instance().RemoveEntity(pBox);
        };
        // Within a frame the removed boxes last until EndFrame, yet must get no report in any of
        // the remaining steps. The bodies are counted only after the frame has ended.
        if (bInFrame)
            VisEntityManager::Instance().BeginFrame();
        StepSeconds(0.5f);
        if (bInFrame)
            VisEntityManager::Instance().EndFrame();
        EXPECT_EQ(iReports, 1);
        EXPECT_EQ(World().GetBodyCount(), 1); // the ground
        PhysicsContactProbe::s_onContact = nullptr;
    }
}

} // namespace

namespace {

// The side of static geometry names the body by the user data it was added with: a scene's
// static mesh its instance, a plain box nothing.
TEST_F(PhysicsContactTest, TheStaticSideNamesItsBodyByItsUserData)
{
    // Only its address matters, as a unique value to recognise in the report.
    int slab = 0;
    const float h = 150.0f;
    // Two triangles make a square at height 150. The box dropped at x = 2000 lands across their
    // shared diagonal and must still give a single report; the one at x = 300 misses the square
    // and lands on the ground.
    World().AddStaticMesh({1800, -200, h, 2200, -200, h, 2200, 200, h, 1800, 200, h}, {0, 1, 2, 0, 2, 3},
                          0xFFFFFFFFu, &slab);
    const struct
    {
        float x;
        const void* pUserData;
    } cases[] = {{2000, &slab}, {300, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        PhysicsContactProbe* pBox = Drop(c.x, 300);
        StepSeconds(3.0f);
        ASSERT_EQ(pBox->m_received.size(), 1u);
        const vPhysXCollider* colliders = pBox->m_received[0].report.m_Colliders;
        const int iStatic = colliders[0].m_pObject ? 1 : 0;
        EXPECT_EQ(colliders[iStatic].m_pUserData, c.pUserData);
        EXPECT_EQ(colliders[1 - iStatic].m_pUserData, nullptr);
    }
}

} // namespace
