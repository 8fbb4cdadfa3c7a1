// Line traces against an entity and its children by their models' collision boxes, the
// entity's own copies of its model's surfaces, local orientations below a parent, and traces
// against one submesh of a placed static mesh by its drawn triangles.
#include "engine_base/ScopedDataDirectories.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisCollisionToolkit_cl.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"
#include "engine/core/VisSurface_cl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Models\Box.model: a 100 cube standing on the ground, centred on the z axis.
constexpr const char* kBox = "Models\\Box.model";

// Members are constructed before the constructor's body runs, so m_scope exists by the time the
// data directory is added. Being declared first, it is also destroyed after the entities.
class CollisionToolkit : public ::testing::Test
{
protected:
    CollisionToolkit() { VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR); }

    // Makes an entity at world x whose cube is centred on the trace line: the cube stands from 0
    // to 100, so z -50 puts the line through its middle. Its near face is then at x - 50. The
    // position is set before attaching, and attaching keeps it, so a child's x is a world place
    // too. A null szModel gives an entity without a model.
    VisBaseEntity_cl& Entity(VisBaseEntity_cl* pParent, float x, const char* szModel = kBox)
    {
        // Entities are held by pointer, so references already returned stay valid while the vector
        // grows.
        m_entities.push_back(std::make_unique<VisBaseEntity_cl>());
        VisBaseEntity_cl& entity = *m_entities.back();
        entity.SetModelFile(szModel);
        entity.SetPosition(x, 0, -50);
        if (pParent)
            entity.AttachToParent(pParent);
        return entity;
    }

    ScopedDataDirectories m_scope;
    std::vector<std::unique_ptr<VisBaseEntity_cl>> m_entities;
    // The line runs 1000 units along x from the origin, so a hit's distance equals the x where it
    // enters a box.
    const float m_start[3] = {0, 0, 0};
    const float m_end[3] = {1000, 0, 0};
};

TEST_F(CollisionToolkit, TheNearestBoxOfTheEntityAndTwoLevelsOfChildrenCounts)
{
    struct Case
    {
        const char* name;
        float root, child, grandchild, greatGrandchild;
        bool hit;
        float distance;
    } cases[] = {
        {"the entity itself", 300, 2000, 2000, 2000, true, 250},
        {"a child nearer", 600, 200, 2000, 2000, true, 150},
        {"a grandchild nearest", 600, 500, 100, 2000, true, 50},
        {"not a great-grandchild", 2000, 2000, 2000, 100, false, 0},
        {"beyond the line", 1100, 2000, 2000, 2000, false, 0},
        {"the start inside", 20, 2000, 2000, 2000, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_entities.clear();
        VisBaseEntity_cl& root = Entity(nullptr, c.root);
        VisBaseEntity_cl& child = Entity(&root, c.child);
        VisBaseEntity_cl& grandchild = Entity(&child, c.grandchild);
        Entity(&grandchild, c.greatGrandchild);
        // No trace returns a negative distance, so finding -1 afterwards shows that a miss left
        // the output alone.
        float distance = -1.0f;
        EXPECT_EQ(VisCollisionToolkit_cl::TraceLineEntity(m_start, m_end, root, distance), c.hit);
        if (c.hit)
            EXPECT_NEAR(distance, c.distance, 1e-3f);
        else
            EXPECT_EQ(distance, -1.0f);
    }
}

TEST_F(CollisionToolkit, TheBoxTurnsAndScalesWithItsEntity)
{
    VisBaseEntity_cl& entity = Entity(nullptr, 500);
    // Four times as long along x, the box reaches 200 either side of 500, so the line enters at
    // 300. After the quarter turn its unscaled side faces the line, 50 either side, and the entry
    // moves to 450.
    const float scaling[3] = {4, 1, 1};
    entity.SetScaling(scaling);
    float distance = 0.0f;
    ASSERT_TRUE(VisCollisionToolkit_cl::TraceLineEntity(m_start, m_end, entity, distance));
    EXPECT_NEAR(distance, 300.0f, 1e-3f);
    entity.SetOrientation(90, 0, 0); // the long side now lies across the line
    ASSERT_TRUE(VisCollisionToolkit_cl::TraceLineEntity(m_start, m_end, entity, distance));
    EXPECT_NEAR(distance, 450.0f, 1e-3f);
    VisBaseEntity_cl& noModel = Entity(nullptr, 500, nullptr);
    // An entity without a model has no box to hit, though it stands on the line.
    EXPECT_FALSE(VisCollisionToolkit_cl::TraceLineEntity(m_start, m_end, noModel, distance));
}

TEST_F(CollisionToolkit, AnEntityHasItsOwnCopiesOfItsModelsSurfaces)
{
    // Both entities use the same model file, so a surface shared between them would show a change
    // made through a in b.
    VisBaseEntity_cl& a = Entity(nullptr, 0);
    VisBaseEntity_cl& b = Entity(nullptr, 0);
    ASSERT_EQ(a.GetSurfaces().size(), 1u);
    EXPECT_EQ(a.GetSurfaces()[0]->GetName(), "default");
    VSmartPtr<VTextureObject> spTarget =
        new VTextureObject("<target>", VTextureObject::Kind::Renderable, 8, 8);
    a.GetSurfaces()[0]->SetBaseTexture(spTarget.GetPtr());
    a.GetSurfaces()[0]->SetRenderMode(15);
    EXPECT_EQ(a.GetSurfaces()[0]->GetBaseTexture(), spTarget.GetPtr());
    EXPECT_EQ(b.GetSurfaces()[0]->GetBaseTexture(), nullptr);
    EXPECT_EQ(b.GetSurfaces()[0]->GetRenderMode(), 0);
    a.SetModelFile("Models\\Ground.model");
    // Setting another model replaces the surfaces instead of adding to them.
    ASSERT_EQ(a.GetSurfaces().size(), 1u);
    EXPECT_EQ(a.GetSurfaces()[0]->GetName(), "ground");
    EXPECT_TRUE(Entity(nullptr, 0, nullptr).GetSurfaces().empty());
}

TEST_F(CollisionToolkit, ALocalOrientationIsRelativeToTheParentsAxes)
{
    VisBaseEntity_cl& parent = Entity(nullptr, 0);
    VisBaseEntity_cl& child = Entity(&parent, 100);
    // The parent turns after the child was attached, so the local angle must be measured from the
    // parent's present axes: 90 + 30 = 120 in the world, and 30 again when read back.
    parent.SetOrientation(90, 0, 0);
    const float local[3] = {30, 0, 0};
    child.SetLocalOrientation(local);
    float world[3], back[3];
    child.GetOrientation(world);
    child.GetLocalOrientation(back);
    EXPECT_NEAR(world[0], 120.0f, 1e-3f);
    EXPECT_NEAR(back[0], 30.0f, 1e-3f);
    child.DetachFromParent();
    // With no parent the local axes are the world's, so the same 30 is now the world yaw as well.
    child.SetLocalOrientation(local);
    child.GetOrientation(world);
    EXPECT_NEAR(world[0], 30.0f, 1e-3f);
}

} // namespace

namespace {

// tests/fixtures/onfoot/Models/Yard.model: paving (submesh 0) from x -400 to 0 and lawn (1) from
// 0 to 400, both 400 wide and level at z 0.
TEST_F(CollisionToolkit, ASubmeshIsTracedByItsOwnTrianglesWhereverItsInstanceStands)
{
    // This directory is added beside the one from the fixture's constructor, as the yard model
    // lies in another folder.
    VFileManager::Instance().AddDataDirectory(std::string(SOLVARA_FIXTURES) + "/onfoot");
    VisStaticMesh_cl* pYard = VisStaticMesh_cl::LoadStaticMeshFile("Models\\Yard.model");
    ASSERT_NE(pYard, nullptr);
    ASSERT_EQ(pYard->GetSubmeshCount(), 2);
    // A new matrix starts as the identity. Negating x and y on the diagonal is therefore enough
    // for half a turn, and the rows with {} stand unturned.
    VisMatrix3x3 turned; // half a turn about z
    turned.m[0][0] = turned.m[1][1] = -1.0f;
    VisMatrix3x3 stretched; // twice as long along x
    stretched.ScaleColumn(0, 2.0f);
    const struct
    {
        const char* szName;
        VisMatrix3x3 rotation;
        float x, from, to;
        int submesh; // -1: neither
        float distance;
    } cases[] = {
        {"down onto the paving", {}, 800, 2, -100, 0, 2},
        {"down onto the lawn", {}, 1200, 2, -100, 1, 2},
        {"up through the lawn", {}, 1200, -10, 10, 1, 10},
        {"beside the yard", {}, 1500, 2, -100, -1, 0},
        {"short of the ground", {}, 800, 50, 10, -1, 0},
        {"the yard turned", turned, 800, 2, -100, 1, 2},
        {"the yard stretched", stretched, 1700, 2, -100, 1, 2},
    };
    const float position[3] = {1000, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        VisStaticMeshInstance_cl* pInstance = pYard->CreateInstance(c.rotation, position);
        const float start[3] = {c.x, 50, c.from}, end[3] = {c.x, 50, c.to};
        // Each submesh is traced by itself, so every case also checks that the one not named is
        // missed.
        for (int i = 0; i < 2; ++i) {
            float fDistance = -1.0f;
            const bool bHit = VisCollisionToolkit_cl::TraceLineSubmesh(
                start, end, *pInstance->GetSubmeshInstance(i), fDistance);
            EXPECT_EQ(bHit, i == c.submesh) << "submesh " << i;
            // A miss leaves the distance at its starting -1.
            EXPECT_NEAR(fDistance, bHit ? c.distance : -1.0f, 0.01f) << "submesh " << i;
        }
        pInstance->Dispose();
    }
    // User data is looked up by key on the mesh's own surfaces, so it needs no instance and can be
    // read after they have been disposed of.
    EXPECT_EQ(pYard->GetSubmeshSurface(0)->GetUserData("CollisionMaterial"), "stone");
    EXPECT_EQ(pYard->GetSubmeshSurface(1)->GetUserData("CollisionMaterial"), "");
}

} // namespace
