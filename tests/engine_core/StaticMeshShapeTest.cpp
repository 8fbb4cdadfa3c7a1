// Static mesh records of scene and zone files: what they hand to the static collision world, and
// when they take it back. A recording world stands in for the physics.
#include "support/SceneTestSupport.h"

#include "engine/core/IVisStaticCollisionWorld.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisZoneResource_cl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps a copy of what each static mesh hands over until it is taken back, so a test can count the
// meshes present, look one up by its instance and compare its triangles. Setting m_bRefuse makes
// it turn every mesh away.
class RecordingCollisionWorld : public IVisStaticCollisionWorld
{
public:
    struct Mesh
    {
        std::vector<float> vertices;
        std::vector<int> indices;
        uint32_t mask = 0;
        void* pUserData = nullptr;
    };

    int AddStaticMesh(const std::vector<float>& vertices, const std::vector<int>& indices, uint32_t iMask,
                      void* pUserData) override
    {
        // 0 means refused, which is why real ids start at 1.
        if (m_bRefuse)
            return 0;
        // Ids are not reused after a removal, so the last id is also the number of meshes ever
        // accepted.
        m_meshes[++m_iLastId] = {vertices, indices, iMask, pUserData};
        return m_iLastId;
    }
    bool RemoveStaticMesh(int iId) override { return m_meshes.erase(iId) > 0; }

    // The user data is the instance that handed the mesh over, which makes it the key here. The
    // result points into the map and holds until that mesh is removed.
    const Mesh* Of(const VisStaticMeshInstance_cl* pInstance) const
    {
        for (const auto& [id, mesh] : m_meshes)
            if (mesh.pUserData == pInstance)
                return &mesh;
        return nullptr;
    }

    std::map<int, Mesh> m_meshes;
    int m_iLastId = 0;
    bool m_bRefuse = false;
};

struct Bounds
{
    float min[3];
    float max[3];
};

// The vertices are a flat list of x, y, z, so index 4 is the y of the second vertex. The limits
// start inside out so that the first vertex replaces both; an empty list leaves them so and
// matches no real box.
Bounds BoundsOf(const std::vector<float>& vertices)
{
    Bounds b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (size_t i = 0; i < vertices.size(); ++i) {
        b.min[i % 3] = std::min(b.min[i % 3], vertices[i]);
        b.max[i % 3] = std::max(b.max[i % 3], vertices[i]);
    }
    return b;
}

void ExpectBounds(const std::vector<float>& vertices, const Bounds& expected)
{
    const Bounds b = BoundsOf(vertices);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], expected.min[i], 0.01f) << "axis " << i;
        EXPECT_NEAR(b.max[i], expected.max[i], 0.01f) << "axis " << i;
    }
}

// Gives null when no static mesh has the key, and the first one found when several share it.
VisStaticMeshInstance_cl* Instance(const char* szKey)
{
    const auto found =
        VisSceneElementManager::Instance().FindElementsOfTypeByKey<VisStaticMeshInstance_cl>(szKey);
    return found.empty() ? nullptr : found.front();
}

class StaticMeshTest : public SceneFilesTest
{
protected:
    void SetUp() override
    {
        SceneFilesTest::SetUp();
        IVisStaticCollisionWorld::Install(&m_world);
    }
    void TearDown() override
    {
        // The collision world stays installed through the base teardown, so that meshes leaving
        // the scene there can still be taken back. It is uninstalled before m_world is destroyed,
        // so no pointer to it remains.
        SceneFilesTest::TearDown();
        IVisStaticCollisionWorld::Install(nullptr);
    }
    int StaticMeshWarnings() const { return WarningsWith(": static mesh skipped: "); }

    RecordingCollisionWorld m_world;
};

TEST_F(StaticMeshTest, AZonesStaticMeshesCollideWhereTheyStandUntilTheZoneUnloads)
{
    ASSERT_TRUE(VisWorld::LoadWorld("StaticMeshes.vscene"));
    ASSERT_EQ(m_world.m_meshes.size(), 1u); // the scene's own pavement, before any zone
    ASSERT_TRUE(Zone()->EnsureLoaded());
    // The zone adds its two meshes to the scene's one.
    ASSERT_EQ(m_world.m_meshes.size(), 3u);
    EXPECT_EQ(Zone()->GetStaticMeshes().size(), 2u);
    EXPECT_EQ(EntityKeys(), (std::vector<std::string>{"kerb", "lamp"}));

    const struct
    {
        const char* szKey;
        Bounds bounds;
        uint32_t mask;
    } placed[] = {
        // Scaled in its own frame, then turned a quarter to the left, then placed.
        {"block", {{950, 1900, 0}, {1050, 2100, 300}}, 12u},
        // With its collision node only, which is not drawn.
        {"shed", {{400, 400, 50}, {600, 600, 100}}, 0xFFFFu},
    };
    for (const auto& c : placed) {
        SCOPED_TRACE(c.szKey);
        const VisStaticMeshInstance_cl* pInstance = Instance(c.szKey);
        ASSERT_NE(pInstance, nullptr);
        const RecordingCollisionWorld::Mesh* pMesh = m_world.Of(pInstance);
        ASSERT_NE(pMesh, nullptr);
        EXPECT_NE(pInstance->GetStaticCollisionId(), 0);
        // These are 12 triangles, two for each of a box's six faces.
        EXPECT_EQ(pMesh->indices.size(), 36u);
        ExpectBounds(pMesh->vertices, c.bounds);
        EXPECT_EQ(pMesh->mask, c.mask);
    }
    const VisStaticMeshInstance_cl* pShed = Instance("shed");
    EXPECT_EQ(pShed->GetVisibleBitmask(), 2u);
    EXPECT_TRUE(pShed->GetCastStaticShadows());
    // The cast gives null both when no component has this ID and when it is of another class.
    const auto* pSway = dynamic_cast<const SceneTestComponent*>(pShed->FindComponentByID("sway"));
    ASSERT_NE(pSway, nullptr);
    EXPECT_EQ(pSway->m_iLevel, 3);
    // The block's unknown component is left out; the block stands all the same.
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning,
                                      "Zones\\StaticMeshes.vzone, line 14: 'NoSuchComponent'"),
              1);

    // Unloading the zone takes back its two meshes and leaves the pavement, which belongs to the
    // scene.
    Zone()->EnsureUnloaded();
    EXPECT_EQ(m_world.m_meshes.size(), 1u);
    EXPECT_TRUE(Zone()->GetStaticMeshes().empty());
    EXPECT_EQ(Instance("block"), nullptr);
    ASSERT_TRUE(Zone()->EnsureLoaded()); // again, with new ids
    EXPECT_EQ(m_world.m_meshes.size(), 3u);
    // One for the pavement and two for each of the zone's two loads.
    EXPECT_EQ(m_world.m_iLastId, 5);

    // Loading null closes the world, and the pavement goes with it.
    VisWorld::LoadWorld(nullptr);
    EXPECT_TRUE(m_world.m_meshes.empty());
}

// One faulty record and the words its warning must contain. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct BadRecordCase
{
    const char* szName;
    const char* szMesh; // the MeshFileName; null for none
    const char* szMore; // further properties and components
    const char* szWhy;
};

class BadStaticMeshTest : public StaticMeshTest, public ::testing::WithParamInterface<BadRecordCase>
{
protected:
    // Builds the shape with its opening tag on a line of its own, and leaves out the mesh property
    // altogether when the name is null.
    static std::string Record(const BadRecordCase& c)
    {
        std::string text = "<shape class=\"StaticMeshShape\">\n";
        if (c.szMesh)
            text += std::string("<property name=\"MeshFileName\" value=\"") + c.szMesh + "\" />\n";
        return text + c.szMore + "\n</shape>\n";
    }
};

// The record is skipped with one warning naming the file and line; the zone loads the rest.
TEST_P(BadStaticMeshTest, ABadRecordIsSkippedWithAWarningAndTheZoneLoadsTheRest)
{
    // Both files can be opened, so these cases fail on their contents and not on a missing file.
    Provide("Models/Stand.vmesh", "a mesh the renderer alone reads\n");
    Provide("Models/Broken.model", R"({"asset": {"version": "1.0"}})");
    const BadRecordCase good{"", "Models\\Block.model", "", ""};
    Provide("Zones/StaticMeshes.vzone", "<zone>\n" + Record(GetParam()) + Record(good) + "</zone>\n");
    ASSERT_TRUE(VisWorld::LoadWorld("StaticMeshes.vscene"));
    // Only warnings from loading the zone should count, not those from the scene.
    m_log.Clear();
    ASSERT_TRUE(Zone()->EnsureLoaded());

    EXPECT_EQ(Zone()->GetStaticMeshes().size(), 1u);
    // The pavement and the good record; the bad one leaves neither triangles here nor an element
    // in the scene.
    EXPECT_EQ(m_world.m_meshes.size(), 2u);
    EXPECT_EQ(VisSceneElementManager::Instance().GetElementCount(), 2);
    // This has to stop the test on failure, as the search below is dereferenced without a check of
    // its own.
    ASSERT_EQ(StaticMeshWarnings(), 1);
    const auto& all = m_log.All();
    const auto warning = std::find_if(all.begin(), all.end(), [](const VMessage& m) {
        return m.text.find(": static mesh skipped: ") != std::string::npos;
    });
    EXPECT_NE(warning->text.find("Zones\\StaticMeshes.vzone, line 2"), std::string::npos) << warning->text;
    EXPECT_NE(warning->text.find(GetParam().szWhy), std::string::npos) << warning->text;
}

INSTANTIATE_TEST_SUITE_P(
    Records, BadStaticMeshTest,
    ::testing::Values(
        BadRecordCase{"NoMeshFile", nullptr, R"(<property name="Position" value="1,2,3" />)",
                      "has no MeshFileName"},
        BadRecordCase{"MissingMeshFile", "Models\\Nothing.model", "",
                      "'Models\\Nothing.model' could not be opened"},
        BadRecordCase{"NotAModel", "Models\\Stand.vmesh", "", "'Models\\Stand.vmesh' holds no model"},
        BadRecordCase{"BrokenModel", "Models\\Broken.model", "", "'Models\\Broken.model' holds no model"},
        BadRecordCase{"ShortPosition", "Models\\Block.model", R"(<property name="Position" value="1,2" />)",
                      "'1,2' is not a valid Position"},
        BadRecordCase{"InfiniteScaling", "Models\\Block.model",
                      R"(<property name="Scaling" value="1,inf,1" />)", "'1,inf,1' is not a valid Scaling"},
        BadRecordCase{"WordForMask", "Models\\Block.model",
                      R"(<property name="CollisionBitmask" value="lots" />)",
                      "'lots' is not a valid CollisionBitmask"},
        BadRecordCase{"UnknownProperty", "Models\\Block.model", R"(<property name="Colour" value="red" />)",
                      "static meshes have no property 'Colour'"}),
    [](const ::testing::TestParamInfo<BadRecordCase>& info) { return std::string(info.param.szName); });

TEST_F(StaticMeshTest, TrianglesTheWorldRefusesLeaveNoInstance)
{
    // Set before loading, because the scene's pavement is handed over while the world loads.
    m_world.m_bRefuse = true;
    ASSERT_TRUE(VisWorld::LoadWorld("StaticMeshes.vscene"));
    // A mesh that cannot collide is not left standing as something only drawn: the whole record is
    // skipped.
    EXPECT_EQ(Instance("pavement"), nullptr);
    EXPECT_EQ(StaticMeshWarnings(), 1);
    EXPECT_EQ(m_log.CountStartingWith(
                  VMessageLevel::Warning,
                  "StaticMeshes.vscene, line 7: static mesh skipped: file 'Models\\Block.model' "
                  "gives nothing to collide with"),
              1);
}

TEST_F(StaticMeshTest, WithoutACollisionWorldStaticMeshesAreStillPlaced)
{
    // Undoes the installation made in SetUp. Having no collision world at all differs from one
    // that refuses: the meshes are placed, without a warning, and keep the id 0.
    IVisStaticCollisionWorld::Install(nullptr);
    ASSERT_TRUE(VisWorld::LoadWorld("StaticMeshes.vscene"));
    ASSERT_TRUE(Zone()->EnsureLoaded());
    EXPECT_EQ(Zone()->GetStaticMeshes().size(), 2u);
    ASSERT_NE(Instance("pavement"), nullptr);
    EXPECT_EQ(Instance("pavement")->GetStaticCollisionId(), 0);
    EXPECT_EQ(StaticMeshWarnings(), 0);
}

TEST_F(StaticMeshTest, AnInstanceLeavingTheSceneTakesItsTrianglesWithItWhileHeldElsewhere)
{
    ASSERT_TRUE(VisWorld::LoadWorld("StaticMeshes.vscene"));
    // This reference keeps the instance alive after Dispose, which shows that the triangles go
    // when it leaves the scene and not only when it is destroyed.
    VSmartPtr<VisStaticMeshInstance_cl> pPavement = Instance("pavement");
    ASSERT_NE(pPavement.GetPtr(), nullptr);
    pPavement->Dispose();
    EXPECT_TRUE(m_world.m_meshes.empty());
    // The id returns to 0, so the instance no longer names a mesh that the world has given up.
    EXPECT_EQ(pPavement->GetStaticCollisionId(), 0);
}

} // namespace
