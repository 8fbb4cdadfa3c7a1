// Bodies from models and triangles: a convex hull of the collision node, a kinematic mesh that
// pushes what is in its way, static meshes with their collision bitmask, and the world unload.
#include "PhysicsTestModels.h"
#include "PhysicsTestWorld.h"

#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXEntity.h"

#include <limits>

namespace {

// Each test builds its bodies in m_world, steps it where motion matters, and reads the outcome
// from the actor, its owner or a ray.
class PhysicsMeshTest : public PhysicsTestWorld
{
protected:
    // Writes the meshes to a model file in the test's folder and loads that file back. Every call
    // in these tests uses a file name of its own, and a placeholder is reported here rather than
    // showing up later as an odd mass or hit.
    VisModel_cl& Model(const std::string& file, const std::vector<TestMesh>& meshes)
    {
        VisModel_cl* pModel = VisModel_cl::LoadModelFile(WriteModel(m_dir, file, meshes).c_str());
        EXPECT_FALSE(pModel->IsPlaceholder());
        // The smart pointer holds the model until the fixture goes, so the returned reference
        // stays good for the whole test.
        m_models.emplace_back(pModel);
        return *pModel;
    }
    // Both ends are in world units. The answer lands in m_hit, which the next cast that hits
    // overwrites, so a test reads it before casting again.
    bool Cast(float x0, float y0, float z0, float x1, float y1, float z1)
    {
        const float from[3] = {x0, y0, z0}, to[3] = {x1, y1, z1};
        return m_world.Raycast(from, to, m_hit);
    }

    ModelFolder m_dir;
    std::vector<VSmartPtr<VisModel_cl>> m_models;
    VRayHit m_hit;
};

TEST_F(PhysicsMeshTest, AConvexBodyIsTheHullOfTheCollisionNodeWithItsVolumesMass)
{
    // The drawn body is much larger than the collision node: a hull made from it would be met at z
    // = 900 from above and at x = -300 from the side, so the two rays tell which mesh was used.
    VisModel_cl& model = Model("bus.model", {BoxMesh("body", {-300, -300, 0}, {300, 300, 400}),
                                             BoxMesh("collision", {-100, -50, 0}, {100, 50, 80})});
    vPhysXObject object(&MakeOwner(0, 0, 500), &m_world);
    // A mass of 0 leaves the mass to the density, here 1000 kg per cubic metre; the tests that
    // pass a density of -1 give the mass itself.
    ASSERT_TRUE(object.CreateDynamicConvex(model, 0.0f, 1000.0f));
    EXPECT_NEAR(object.GetActor()->GetMass(), 1600.0f, 1.0f); // 2 m x 1 m x 0.8 m of water
    ASSERT_TRUE(Cast(0, 0, 2000, 0, 0, 0));
    EXPECT_NEAR(m_hit.m_vPoint[2], 580.0f, 1.5f);
    ASSERT_TRUE(Cast(-1000, 0, 540, 0, 0, 540));
    EXPECT_NEAR(m_hit.m_vPoint[0], -100.0f, 1.5f);
}

TEST_F(PhysicsMeshTest, AScaledOrMirroredHullKeepsItsVolumesMass)
{
    VisModel_cl& model = Model("scaled.model", {BoxMesh("collision", {-100, -50, 0}, {100, 50, 80})});
    // Doubling x gives 4 m x 1 m x 0.8 m, so 3200 kg. The mirror turns the triangles inside out,
    // where a signed volume would come out negative, yet the mass must stay 1600 kg.
    const float doubled[3] = {2, 1, 1}, mirrored[3] = {-1, 1, 1};
    vPhysXObject wide(&MakeOwner(0, 0, 500), &m_world), turned(&MakeOwner(2000, 0, 500), &m_world);
    ASSERT_TRUE(wide.CreateDynamicConvex(model, 0.0f, 1000.0f, doubled));
    ASSERT_TRUE(turned.CreateDynamicConvex(model, 0.0f, 1000.0f, mirrored));
    EXPECT_NEAR(wide.GetActor()->GetMass(), 3200.0f, 1.0f);
    EXPECT_NEAR(turned.GetActor()->GetMass(), 1600.0f, 1.0f);
    ASSERT_TRUE(Cast(-1000, 0, 540, 0, 0, 540));
    EXPECT_NEAR(m_hit.m_vPoint[0], -200.0f, 1.5f);
}

TEST_F(PhysicsMeshTest, AConvexEntityTakesItsHullFromItsModel)
{
    const std::string path =
        WriteModel(m_dir, "entity.model", {BoxMesh("collision", {-100, -50, 0}, {100, 50, 80})});
    const float position[3] = {0, 0, 300};
    // The entity is given only the file's path and its properties as text, so it has to load the
    // model and build the body itself. The 1.6 cubic metres at a density of 500 weigh 800 kg.
    auto* pEntity = static_cast<vPhysXEntity*>(VisEntityManager::Instance().CreateEntity(
        "vPhysXEntity", position, path.c_str(), "m_iShapeType=4;m_fDensity=500"));
    ASSERT_NE(pEntity->GetActor(), nullptr);
    EXPECT_NEAR(pEntity->GetActor()->GetMass(), 800.0f, 1.0f);
    VisEntityManager::Instance().RemoveEntity(pEntity);
}

TEST_F(PhysicsMeshTest, WithoutACollisionNodeOrWithAnEmptyOneTheHullIsOfTheDrawnTriangles)
{
    VisModel_cl& bare = Model("crate.model", {BoxMesh("crate", {-50, -50, 0}, {50, 50, 100})});
    // Its collision node is there but has neither corners nor triangles, so finding a node of that
    // name must not be enough to use it.
    VisModel_cl& hollow = Model(
        "hollow.model", {BoxMesh("crate", {-50, -50, 0}, {50, 50, 100}), TestMesh{"collision", {}, {}}});
    float x = 0;
    for (VisModel_cl* pModel : {&bare, &hollow}) {
        SCOPED_TRACE(pModel->GetFileName());
        vPhysXObject object(&MakeOwner(x += 500, 0, 500), &m_world);
        ASSERT_TRUE(object.CreateDynamicConvex(*pModel, 250.0f, -1.0f));
        EXPECT_FLOAT_EQ(object.GetActor()->GetMass(), 250.0f);
        StepSeconds(2.0f);
        // The crate's origin is at its bottom, so it rests at z = 0, unlike the boxes of MakeBox,
        // whose centre rests at 50.
        EXPECT_NEAR(Z(object), 0.0f, kRestTolerance);
    }
}

TEST_F(PhysicsMeshTest, AModelWithoutTrianglesGivesAWarningAndNoBody)
{
    // Its one primitive has corners but no triangle between them.
    VisModel_cl& model =
        Model("empty.model", {TestMesh{"nothing", {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, {}}});
    vPhysXObject object(&MakeOwner(0, 0, 500), &m_world);
    EXPECT_FALSE(object.CreateDynamicConvex(model, 100.0f, -1.0f));
    EXPECT_FALSE(object.CreateKinematicMesh(model, nullptr));
    EXPECT_EQ(object.GetActor(), nullptr);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 2);
    // A scale of 0 in y presses the crate flat. This model has triangles, so the refusal can only
    // come from the scaling.
    const float flat[3] = {1, 0, 1};
    VisModel_cl& crate = Model("crate2.model", {BoxMesh("crate", {-50, -50, 0}, {50, 50, 100})});
    EXPECT_FALSE(object.CreateKinematicMesh(crate, flat));
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 3);
}

TEST_F(PhysicsMeshTest, AKinematicMeshMovedByTargetPushesABoxAndByPoseJumpsWithoutPushing)
{
    VisModel_cl& wall = Model("wall.model", {BoxMesh("wall", {-10, -200, 0}, {10, 200, 200})});
    vPhysXObject pusher(&MakeOwner(-200, 0, 0), &m_world);
    const float scaling[3] = {1, 1, 1};
    ASSERT_TRUE(pusher.CreateKinematicMesh(wall, scaling));
    vPhysXActor& actor = *pusher.GetActor();
    EXPECT_TRUE(actor.IsKinematic());
    EXPECT_FALSE(actor.IsDynamic());
    vPhysXObject& box = MakeBox(0, 0, 50);
    StepSeconds(0.5f);

    // 3 cm a step for two seconds: the wall ends at x = 160 and the box before it.
    float position[3] = {-200, 0, 0};
    for (int i = 0; i < 120; ++i) {
        position[0] += 3.0f;
        // This sets a target, and the following Step carries the wall there, which gives it the
        // speed to push with; so each target gets a step of its own.
        actor.MoveGlobalPose(position, VisMatrix3x3());
        m_world.Step(kStep);
    }
    StepSeconds(1.0f); // the box slides to a stop
    float boxAt[3];
    box.GetActor()->GetGlobalPosition(boxAt);
    // The wall's centre at 160, half its thickness and half the box: any nearer than 220 and the
    // two would overlap.
    EXPECT_GT(boxAt[0], 160.0f + 10.0f + 50.0f - kRestTolerance);
    EXPECT_NEAR(boxAt[2], 50.0f, kRestTolerance);
    EXPECT_NEAR(pusher.GetOwner()->GetPosition()[0], 160.0f, 1e-3f);

    // Put straight past the box, it leaves the box where it was.
    const float beyond[3] = {1000, 0, 0};
    // The wall goes from 160 to 1000, right across the box. Were the jump taken as a motion, the
    // wall would sweep the box along.
    actor.SetGlobalPosition(beyond);
    StepSeconds(1.0f);
    float after[3];
    box.GetActor()->GetGlobalPosition(after);
    EXPECT_NEAR(after[0], boxAt[0], 5.0f);
    EXPECT_NEAR(pusher.GetOwner()->GetPosition()[0], 1000.0f, 1e-3f);
}

TEST_F(PhysicsMeshTest, AKinematicTargetIsReachedEvenlyOverTheFramesSteps)
{
    VisModel_cl& wall = Model("wall3.model", {BoxMesh("wall", {-10, -200, 0}, {10, 200, 200})});
    vPhysXObject pusher(&MakeOwner(-200, 0, 0), &m_world);
    ASSERT_TRUE(pusher.CreateKinematicMesh(wall, nullptr));
    vPhysXActor& actor = *pusher.GetActor();
    vPhysXObject& box = MakeBox(0, 0, 50);
    StepSeconds(0.5f);

    // Frames of three steps, 9 cm a frame: 180 cm/s, as the box should go once pushed.
    float position[3] = {-200, 0, 0}, read[3];
    for (int i = 0; i < 30; ++i) {
        position[0] += 9.0f;
        actor.MoveGlobalPose(position, VisMatrix3x3());
        actor.GetGlobalPosition(read);
        EXPECT_FLOAT_EQ(read[0], position[0] - 9.0f); // not there before the step
        // The three steps share the 9 cm, 3 cm each. Covered in the first step alone they would
        // mean 540 cm/s, which could throw the box ahead faster than the upper bound below.
        m_world.Step(3 * kStep);
        actor.GetGlobalPosition(read);
        EXPECT_NEAR(read[0], position[0], 1e-3f);
    }
    float velocity[3];
    box.GetActor()->GetLinearVelocity(velocity);
    EXPECT_GT(velocity[0], 100.0f);
    EXPECT_LT(velocity[0], 250.0f);
}

TEST_F(PhysicsMeshTest, AStaticMeshCarriesTheBodiesWhoseMaskSharesABitWithIts)
{
    // The fixture's own ground would catch both boxes, so it goes first and the mesh is the only
    // floor.
    m_world.RemoveStaticBox(m_iGround);
    // A floor of two triangles at z = 0, taken by bits 0x2 only.
    const std::vector<float> vertices = {-5000, -5000, 0, 5000, -5000, 0, 5000, 5000, 0, -5000, 5000, 0};
    const std::vector<int> indices = {0, 1, 2, 0, 2, 3};
    int floorOwner = 0;
    const int iFloor = m_world.AddStaticMesh(vertices, indices, 0x2, &floorOwner);
    ASSERT_NE(iFloor, 0);
    vPhysXObject& carried = MakeBox(0, 0, 200);
    // 0x13 shares bit 0x2 with the floor, so this box is carried; 0x4 shares none, so the other
    // falls through.
    carried.SetCollisionBitmask(0x13);
    vPhysXObject& fallen = MakeBox(500, 0, 200);
    fallen.SetCollisionBitmask(0x4);
    StepSeconds(2.0f);
    EXPECT_NEAR(Z(carried), 50.0f, kRestTolerance);
    EXPECT_LT(Z(fallen), -100.0f);
    // Rays see every mask, and know the floor by its user data.
    ASSERT_TRUE(Cast(1000, 0, 100, 1000, 0, -100));
    EXPECT_EQ(m_hit.m_pUserData, &floorOwner);

    EXPECT_TRUE(m_world.RemoveStaticMesh(iFloor));
    EXPECT_FALSE(m_world.RemoveStaticMesh(iFloor));
    StepSeconds(1.0f);
    // The box had come to rest, and Bullet lets resting bodies sleep; it must still start to fall
    // once its floor is gone.
    EXPECT_LT(Z(carried), -100.0f);
}

TEST_F(PhysicsMeshTest, StaticMeshesThatAreNoTrianglesGiveAWarningAndNoBody)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> three = {0, 0, 0, 100, 0, 0, 0, 100, 0};
    const struct
    {
        const char* name;
        std::vector<float> vertices;
        std::vector<int> indices;
    } cases[] = {
        {"nothing", {}, {}},
        {"no triangle", three, {}},
        {"a broken triangle", three, {0, 1}},
        {"an index beyond the vertices", three, {0, 1, 3}},
        {"a negative index", three, {0, -1, 2}},
        {"a vertex cut short", {0, 0, 0, 100, 0, 0, 0, 100}, {0, 1, 2}},
        {"a vertex not finite", {0, 0, 0, 100, kNaN, 0, 0, 100, 0}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        EXPECT_EQ(m_world.AddStaticMesh(c.vertices, c.indices), 0);
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    }
    // Only the fixture's ground is left: none of the refused meshes got in.
    EXPECT_EQ(m_world.GetBodyCount(), 1);
}

TEST_F(PhysicsMeshTest, RemovingAllBodiesTakesTheDynamicOnesTooAndLeavesTheirObjectsUsable)
{
    vPhysXObject& box = MakeBox(0, 0, 50);
    VisModel_cl& wall = Model("wall2.model", {BoxMesh("wall", {-10, -200, 0}, {10, 200, 200})});
    vPhysXObject pusher(&MakeOwner(-500, 0, 0), &m_world);
    ASSERT_TRUE(pusher.CreateKinematicMesh(wall, nullptr));
    EXPECT_EQ(m_world.GetBodyCount(), 3);
    m_world.RemoveAllBodies();
    EXPECT_EQ(m_world.GetBodyCount(), 0);
    // The objects must learn that the world dropped their actors, or their next call would go
    // through a stale pointer.
    EXPECT_EQ(box.GetActor(), nullptr);
    EXPECT_EQ(pusher.GetActor(), nullptr);
    EXPECT_FALSE(Cast(0, 0, 1000, 0, 0, -1000));
    m_world.Step(kStep);
    // The objects still place their owners and take a new body.
    const float there[3] = {10, 20, 30};
    box.SetPosition(there);
    EXPECT_FLOAT_EQ(box.GetOwner()->GetPosition()[2], 30.0f);
    const float centre[3] = {0, 0, 0}, half[3] = {50, 50, 50};
    EXPECT_TRUE(box.CreateDynamicBox(centre, half, 10, -1));
    EXPECT_EQ(m_world.GetBodyCount(), 1);
}

} // namespace
