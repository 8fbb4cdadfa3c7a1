// Ray queries with a callback: every body along the ray in distance order, each once, the city's
// static geometry told apart from the actors, a callback that passes hits by or ends the query,
// the asker's own body skipped, and queries enqueued for the frame answered on the stepped world.
#include "PhysicsTestModels.h"
#include "PhysicsTestWorld.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/physics/VisPhysicsRaycastClosestResult_cl.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Hull and mesh bodies come back through Bullet's margins: a centimetre and a half.
constexpr float kTolerance = 1.5f;
constexpr int kStatic = VisPhysicsRaycastHit::HIT_TYPE_STATIC_GEOMETRY;
constexpr int kActor = VisPhysicsRaycastHit::HIT_TYPE_ACTOR;

// Passes the first iPass hits by, keeps the next one and ends; remembers every hit it was told.
class CountingQuery : public VisPhysicsRaycastClosestResult_cl
{
public:
    // The default is far more than the five bodies on the ray, so such a query passes everything
    // by.
    explicit CountingQuery(int iPass = 1000) : m_iPass(iPass) {}

    // Returning true asks for the next hit. The hit is noted before the count is compared, so with
    // m_iPass = 1 the first hit makes the size 1 and is passed by, and the second makes it 2 and
    // goes to the base class, which keeps it and ends the query.
    bool OnHit(const VisPhysicsRaycastHit& hit) override
    {
        m_told.push_back(hit);
        if (int(m_told.size()) <= m_iPass)
            return true;
        return VisPhysicsRaycastClosestResult_cl::OnHit(hit);
    }

    int m_iPass;
    std::vector<VisPhysicsRaycastHit> m_told;
};

// Lays the ray along x at y = 0. Only the two ends are written: an ignored owner or a hit kept
// from an earlier cast stays in the query.
void Aim(VisPhysicsRaycastClosestResult_cl& query, float x0, float x1, float z = 100.0f)
{
    const float from[3] = {x0, 0, z}, to[3] = {x1, 0, z};
    std::copy(from, from + 3, query.m_vRayStart);
    std::copy(to, to + 3, query.m_vRayEnd);
}

// Along the x axis at z = 100, in this order: a static box, a static closed mesh, a hull, a
// kinematic mesh and a dynamic box, 100 across each, added out of order.
class PhysicsRaycastQueryTest : public PhysicsTestWorld
{
protected:
    // What one body should answer to a ray cast from x = 0 towards +x. Static bodies are known by
    // the user data they were added with and have no entity; actors give their owner as both.
    struct Expected
    {
        const char* name;
        float x; // where the ray meets it
        int iType;
        const void* pUser;
        const VisBaseEntity_cl* pEntity;
    };

    PhysicsRaycastQueryTest()
    {
        const TestMesh cube = BoxMesh("collision", {-50, -50, -50}, {50, 50, 50});
        VisModel_cl* pModel = VisModel_cl::LoadModelFile(WriteModel(m_dir, "cube.model", {cube}).c_str());
        m_spCube = pModel;
        const float scaling[3] = {1, 1, 1};

        // The bodies go in at x = 5000, 3000, 1000, 4000 and 2000, so hits told in order of adding
        // would not pass for sorted ones. The tests of this fixture do not step the world, so the
        // hull and this box stay at the ray's height.
        m_pDynamicBox = &MakeBox(5000, 0, 100);
        m_objects.push_back(std::make_unique<vPhysXObject>(&MakeOwner(3000, 0, 100), &m_world));
        m_pHull = m_objects.back().get();
        // ASSERT_TRUE returns from the function and so cannot be used in a constructor;
        // EXPECT_TRUE can.
        EXPECT_TRUE(m_pHull->CreateDynamicConvex(*pModel, 100.0f, -1.0f));
        const float centre[3] = {1000, 0, 100}, half[3] = {50, 50, 50};
        m_world.AddStaticBox(centre, half, VisMatrix3x3(), &m_wall);
        m_objects.push_back(std::make_unique<vPhysXObject>(&MakeOwner(4000, 0, 100), &m_world));
        m_pMesh = m_objects.back().get();
        EXPECT_TRUE(m_pMesh->CreateKinematicMesh(*pModel, scaling));
        std::vector<float> vertices;
        // A static mesh is added without a position, so its corners are moved to their place in
        // the world here.
        for (const glm::vec3& p : cube.positions)
            vertices.insert(vertices.end(), {p.x + 2000, p.y, p.z + 100});
        m_world.AddStaticMesh(vertices, std::vector<int>(cube.indices.begin(), cube.indices.end()),
                              0xFFFFFFFFu, &m_kerb);
    }

    // Sorted by distance from x = 0, with each near face 50 before the body's centre. Tests take
    // prefixes of this list and erase by index, so a new body has to go in at its place and those
    // indices checked.
    std::vector<Expected> Everything() const
    {
        return {
            {"static box", 950, kStatic, &m_wall, nullptr},
            {"static mesh", 1950, kStatic, &m_kerb, nullptr},
            {"hull", 2950, kActor, m_pHull->GetOwner(), m_pHull->GetOwner()},
            {"kinematic mesh", 3950, kActor, m_pMesh->GetOwner(), m_pMesh->GetOwner()},
            {"dynamic box", 4950, kActor, m_pDynamicBox->GetOwner(), m_pDynamicBox->GetOwner()},
        };
    }

    static void ExpectHits(const std::vector<VisPhysicsRaycastHit>& told,
                           const std::vector<Expected>& expected)
    {
        // Stops before the loop would index past the shorter list. It leaves only this helper; the
        // calling test goes on.
        ASSERT_EQ(told.size(), expected.size());
        for (size_t i = 0; i < told.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_NEAR(told[i].m_vPoint[0], expected[i].x, kTolerance);
            EXPECT_NEAR(told[i].m_vPoint[2], 100.0f, kTolerance);
            EXPECT_NEAR(told[i].m_vNormal[0], -1.0f, 1e-2f);
            // Holds only for a ray from 0 to 6000, as does the normal above for one going towards
            // +x.
            EXPECT_NEAR(told[i].m_fFraction, expected[i].x / 6000.0f, 1e-3f);
            EXPECT_EQ(told[i].m_iHitType, expected[i].iType);
            EXPECT_EQ(told[i].m_pUserData, expected[i].pUser);
            EXPECT_EQ(told[i].m_pEntity, expected[i].pEntity);
        }
    }

    ModelFolder m_dir;
    VSmartPtr<VisModel_cl> m_spCube;
    int m_wall = 0, m_kerb = 0; // the static bodies' user data
    vPhysXObject* m_pDynamicBox = nullptr;
    vPhysXObject* m_pHull = nullptr;
    vPhysXObject* m_pMesh = nullptr;
};

TEST_F(PhysicsRaycastQueryTest, EveryBodyAlongTheRayIsToldOnceNearestFirstWithItsKind)
{
    CountingQuery query;
    Aim(query, 0, 6000);
    m_world.PerformRaycast(&query);
    ExpectHits(query.m_told, Everything());
    EXPECT_FALSE(query.m_bHit) << "it asked for every hit and kept none";

    // Cast back the other way, the same bodies come the other way round.
    CountingQuery back;
    Aim(back, 6000, 0);
    m_world.PerformRaycast(&back);
    // ExpectHits does not fit here: from this side the ray meets the far faces, at the centre plus
    // 50, and the normals and fractions differ.
    ASSERT_EQ(back.m_told.size(), 5u);
    EXPECT_NEAR(back.m_told[0].m_vPoint[0], 5050.0f, kTolerance);
    EXPECT_EQ(back.m_told[4].m_pUserData, &m_wall);
    EXPECT_NEAR(back.m_told[4].m_vPoint[0], 1050.0f, kTolerance);
}

TEST_F(PhysicsRaycastQueryTest, TheCallbackPassesHitsByOrEndsTheQuery)
{
    const std::vector<Expected> all = Everything();
    const struct
    {
        const char* name;
        int iPass;
        size_t told; // how many hits the callback heard of
        bool bKept;
        float keptX;
    } cases[] = {
        {"ends at the first", 0, 1, true, 950},
        {"passes the first by", 1, 2, true, 1950},
        {"passes the static ones by", 2, 3, true, 2950},
        {"passes everything by", 1000, 5, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingQuery query(c.iPass);
        Aim(query, 0, 6000);
        m_world.PerformRaycast(&query);
        // The callback hears of the hits it passes by and the one that ends the query, so the told
        // hits are the start of the full list: two passed by makes three told, the last being the
        // hull at 2950.
        ExpectHits(query.m_told, std::vector<Expected>(all.begin(), all.begin() + std::ptrdiff_t(c.told)));
        EXPECT_EQ(query.m_bHit, c.bKept);
        if (c.bKept) {
            EXPECT_NEAR(query.m_ClosestHit.m_vPoint[0], c.keptX, kTolerance);
        }
    }
}

TEST_F(PhysicsRaycastQueryTest, TheClosestResultKeepsTheNearestHitUntilReset)
{
    VisPhysicsRaycastClosestResult_cl query;
    Aim(query, 2500, 6000);
    m_world.PerformRaycast(&query);
    ASSERT_TRUE(query.m_bHit);
    EXPECT_EQ(query.m_ClosestHit.m_pEntity, m_pHull->GetOwner());
    EXPECT_EQ(query.m_ClosestHit.m_iHitType, kActor);
    query.Reset();
    EXPECT_FALSE(query.m_bHit);
    EXPECT_EQ(query.m_ClosestHit.m_pEntity, nullptr);

    // The ground below is the city's too.
    Aim(query, 0, 0);
    // Aim was given the same x twice, which leaves a ray without length; setting the heights turns
    // it into one straight down through z = 0, with no other body in its way.
    query.m_vRayStart[2] = 500;
    query.m_vRayEnd[2] = -500;
    m_world.PerformRaycast(&query);
    ASSERT_TRUE(query.m_bHit);
    EXPECT_EQ(query.m_ClosestHit.m_iHitType, kStatic);
    EXPECT_EQ(query.m_ClosestHit.m_pUserData, &m_ground);
    EXPECT_NEAR(query.m_ClosestHit.m_vPoint[2], 0.0f, 0.1f);
}

TEST_F(PhysicsRaycastQueryTest, TheAskersOwnBodyAndShapesHiddenFromRaysAreNotTold)
{
    std::vector<Expected> expected = Everything();
    CountingQuery query;
    Aim(query, 0, 6000);
    query.m_pIgnore = m_pHull->GetOwner();
    m_world.PerformRaycast(&query);
    expected.erase(expected.begin() + 2);
    ExpectHits(query.m_told, expected);

    CountingQuery past;
    Aim(past, 0, 6000);
    // The ignored pointer is matched against the user data, so it can name a static body as well
    // as an actor's owner.
    past.m_pIgnore = &m_wall;
    m_pDynamicBox->GetActor()->SetShapeFlags(0, vPhysXActor::SHAPE_DISABLE_RAYCAST);
    m_world.PerformRaycast(&past);
    // The list lacks the hull since the first cast. Dropping the wall and the dynamic box leaves
    // static mesh and kinematic mesh, and the hull goes back between them at index 1.
    expected.erase(expected.begin());
    expected.pop_back();
    expected.insert(expected.begin() + 1, Everything()[2]);
    ExpectHits(past.m_told, expected);
}

TEST_F(PhysicsRaycastQueryTest, RaysWithoutLengthOrWithBadEndsTellNothing)
{
    CountingQuery query;
    Aim(query, 0, 0);
    m_world.PerformRaycast(&query);
    Aim(query, std::numeric_limits<float>::quiet_NaN(), 6000);
    m_world.PerformRaycast(&query);
    m_world.PerformRaycast(nullptr);
    EXPECT_TRUE(query.m_told.empty());
}

TEST_F(PhysicsRaycastQueryTest, EnqueuedQueriesWaitForTheirHandlingAndLeaveTheQueueWhenGone)
{
    CountingQuery first(0), second(0);
    Aim(first, 0, 6000);
    Aim(second, 2500, 6000);
    m_world.EnqueueRaycast(&first);
    m_world.EnqueueRaycast(&first);
    m_world.EnqueueRaycast(&second);
    EXPECT_TRUE(first.IsEnqueued());
    EXPECT_TRUE(first.m_told.empty());
    m_world.HandleEnqueuedRaycasts();
    EXPECT_EQ(first.m_told.size(), 1u) << "enqueued twice, answered once";
    EXPECT_NEAR(second.m_ClosestHit.m_vPoint[0], 2950.0f, kTolerance);
    EXPECT_FALSE(first.IsEnqueued());

    {
        // Destroyed at the end of this block while still enqueued. It has to leave the queue by
        // itself, or the next handling would call into a dead object.
        CountingQuery gone(0);
        Aim(gone, 0, 6000);
        m_world.EnqueueRaycast(&gone);
    }
    CountingQuery cancelled(0);
    Aim(cancelled, 0, 6000);
    m_world.EnqueueRaycast(&cancelled);
    m_world.CancelRaycast(&cancelled);
    EXPECT_FALSE(cancelled.IsEnqueued());
    m_world.HandleEnqueuedRaycasts(); // would answer a gone query under AddressSanitizer
    EXPECT_TRUE(cancelled.m_told.empty());

    // A world of its own, so that it can be destroyed while the query still waits in it; the query
    // must not go on believing it is enqueued.
    auto pWorld = std::make_unique<vPhysXModule>();
    pWorld->EnqueueRaycast(&cancelled);
    pWorld.reset();
    EXPECT_FALSE(cancelled.IsEnqueued()) << "its world is gone";
}

// Enqueues a copy of itself from its own callback: the copy waits for the next handling.
class AskingAgain : public VisPhysicsRaycastClosestResult_cl
{
public:
    explicit AskingAgain(vPhysXModule& world) : m_world(world) {}
    // It is this same object that is enqueued again, not a second one. Returning false ends the
    // cast at the first hit, so each handling adds one answer although five bodies lie on the ray.
    bool OnHit(const VisPhysicsRaycastHit&) override
    {
        ++m_iAnswers;
        m_world.EnqueueRaycast(this);
        return false;
    }

    vPhysXModule& m_world;
    int m_iAnswers = 0;
};

TEST_F(PhysicsRaycastQueryTest, AQueryEnqueuedByACallbackWaitsForTheNextHandling)
{
    AskingAgain query(m_world);
    Aim(query, 0, 6000);
    m_world.EnqueueRaycast(&query);
    // Handling must take only the queries waiting when it began; going on until the queue is empty
    // would never end with this one.
    m_world.HandleEnqueuedRaycasts();
    EXPECT_EQ(query.m_iAnswers, 1);
    EXPECT_TRUE(query.IsEnqueued());
    m_world.HandleEnqueuedRaycasts();
    EXPECT_EQ(query.m_iAnswers, 2);
}

TEST(PhysicsRaycastFrame, AnEnqueuedQueryIsAnsweredAfterTheFramesPhysicsStepOnTheSteppedWorld)
{
    // The application's frame steps the one shared world, not a fixture's, so the box and the
    // query have to be in this one.
    vPhysXModule& world = vPhysXModule::Instance();
    VisBaseEntity_cl owner;
    owner.SetPosition(1000, 0, 100);
    vPhysXObject box(&owner);
    const float centre[3] = {0, 0, 0}, half[3] = {50, 50, 50};
    ASSERT_TRUE(box.CreateDynamicBox(centre, half, 100.0f, -1.0f));
    // 60 m/s along x: one step of a 60th of a second puts its near face at 1050.
    const float velocity[3] = {6000, 0, 0};
    // 6000 a second over 60 steps is 100 a step: the near face goes from 950 to 1050, so the hit
    // point tells whether the ray was cast before or after the step.
    box.GetActor()->SetLinearVelocity(velocity);

    VTimer::Instance().Reset();
    VisionApp_cl app;
    ASSERT_TRUE(app.InitEngine());
    CountingQuery query(0);
    Aim(query, 0, 6000);
    world.EnqueueRaycast(&query);
    // Runs two other stages of a frame by hand; neither may answer the query.
    VisFrameHooks::Run(VisFrameHooks::Stage::AfterFrameRendered, 0.0f);
    VisFrameHooks::Run(VisFrameHooks::Stage::AfterUpdateEvent, 0.0f);
    EXPECT_TRUE(query.m_told.empty()) << "answered outside the physics' part of a frame";

    ASSERT_TRUE(app.Run());
    ASSERT_EQ(query.m_told.size(), 1u);
    EXPECT_EQ(query.m_ClosestHit.m_pEntity, &owner);
    EXPECT_NEAR(query.m_ClosestHit.m_vPoint[0], 1050.0f, kTolerance) << "answered before the step";
    EXPECT_FALSE(query.IsEnqueued());
    // The shared world outlives this test, so the body is taken out of it while the engine is
    // still up and its owner still exists.
    box.ReleaseActor();
    app.DeInitEngine();
}

} // namespace
