/*
 * Loads model files through the model cache and checks what comes out: nodes, surfaces, vertices,
 * boxes, warnings, and the entities and static meshes that use a model. Most tests build a glTF
 * document in memory, change one thing, write it to a temporary data directory and load it by its
 * name there; a few read fixture files or the data set. Sound files must give the expected values
 * in the model's frame, mostly with no warning. A file that cannot be loaded must give a
 * placeholder model and one warning. The cache outlives a test, so the fixture purges it and cases
 * use file names of their own.
 */
#include "GltfDocument.h"
#include "support/SceneTestSupport.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine_base/ZipWriter.h"
#include "support/TempDir.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// A unit box and, for the bad-file cases, the document that each case spoils.
GltfDocument OneBox()
{
    // The numbers that the cases below rely on: node 0 uses mesh 0, whose one primitive has
    // accessor 0 for its 8 positions and accessor 1 for its 36 indices. There is no material.
    GltfDocument doc;
    doc.Add("nodes", {{"name", "box"}, {"mesh", doc.AddMesh(Box({0, 0, 0}, {1, 1, 1}))}});
    return doc;
}

void ExpectBox(const VisBoundingBox& box, glm::vec3 lo, glm::vec3 hi)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.min[i], lo[i], 1e-3f) << "min " << i;
        EXPECT_NEAR(box.max[i], hi[i], 1e-3f) << "max " << i;
    }
}

// The placeholder is a white cube of 100 units that stands on the ground, centred in x and y. The
// ASSERTs end only this helper when they fail; the calling test goes on.
void ExpectPlaceholder(const VisModel_cl& model)
{
    EXPECT_TRUE(model.IsPlaceholder());
    ASSERT_EQ(model.GetNodes().size(), 1u);
    EXPECT_EQ(model.GetNodes()[0].name, "placeholder");
    ASSERT_EQ(model.GetSurfaces().size(), 1u);
    EXPECT_EQ(model.GetSurfaces()[0].name, "default");
    EXPECT_EQ(model.GetSurfaces()[0].baseColor, glm::vec4(1.0f));
    ExpectBox(model.GetBoundingBox(), {-50, -50, 0}, {50, 50, 100});
    ExpectBox(model.GetCollisionBoundingBox(), {-50, -50, 0}, {50, 50, 100});
}

class ModelTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Files written by a test come from the temporary directory; names such as
        // "Signs\\Stop.model" come from the fixtures.
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
        VFileManager::Instance().AddDataDirectory(SOLVARA_FIXTURES "/models");
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        // Meshes are purged before models because a static mesh can use a model, and a purge keeps
        // a model that is still in use.
        VisStaticMesh_cl::PurgeUnusedMeshes();
        VisModel_cl::PurgeUnusedModels();
    }

    void Write(const std::string& sFile, const std::string& contents)
    {
        const std::filesystem::path path = m_dir / sFile;
        // Names such as "Vehicles/Bus/Bus.model" have folders that the fresh temporary directory
        // lacks, and opening the stream would not create them.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
    VisModel_cl* Load(const std::string& sFile, const std::string& contents)
    {
        Write(sFile, contents);
        return VisModel_cl::LoadModelFile(sFile.c_str());
    }

    TempDir m_dir;
};

TEST_F(ModelTest, NodesKeepNamesParentsMeshesAndTransformsInTheModelFrame)
{
    GltfDocument doc = OneBox();
    doc["nodes"][0]["children"] = {1, 2};
    // In the model's frame x is glTF's z, y is glTF's x and z is glTF's y, each times 100, so (1,
    // 2, 3) becomes (300, 100, 200).
    doc["nodes"][0]["translation"] = {1, 2, 3}; // glTF's x left, y up, z front, in metres
    // The matrix is given by columns, so its last four numbers hold the translation: half a metre
    // up, which puts the handle at height 200 + 50 = 250.
    doc.Add("nodes", {{"name", "Handle"}, {"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0.5, 0, 1}}});
    doc.Add("nodes", {{"name", "lid"}, {"translation", {0, 1, 0}}, {"children", {3}}});
    // The hinge is a child of the lid and has no transform of its own, so it must land where the
    // lid is; it also shares mesh 0 with the box.
    doc.Add("nodes", {{"name", "hinge"}, {"mesh", 0}});
    VisModel_cl* model = Load("Crate.model", doc.Json());

    ASSERT_FALSE(model->IsPlaceholder());
    const std::vector<VisModel_cl::Node>& nodes = model->GetNodes();
    ASSERT_EQ(nodes.size(), 4u);
    const struct
    {
        const char* szName;
        int parent;
        int mesh;
        glm::vec3 world; // the node's origin in the model frame
    } expected[] = {{"box", -1, 0, {300, 100, 200}},
                    {"Handle", 0, -1, {300, 100, 250}},
                    {"lid", 0, -1, {300, 100, 300}},
                    {"hinge", 2, 0, {300, 100, 300}}};
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(expected[i].szName);
        EXPECT_EQ(nodes[i].name, expected[i].szName);
        EXPECT_EQ(nodes[i].parent, expected[i].parent);
        EXPECT_EQ(nodes[i].mesh, expected[i].mesh);
        EXPECT_TRUE(nodes[i].drawn);
        const glm::vec4 origin = nodes[i].world[3];
        EXPECT_NEAR(glm::distance(glm::vec3(origin), expected[i].world), 0.0f, 1e-3f);
        // A parent of -1 marks a root, whose world transform is its local one. The comparison is
        // exact, so world must be this very product.
        const glm::mat4 fromParent =
            nodes[i].parent < 0 ? glm::mat4(1.0f) : nodes[size_t(nodes[i].parent)].world;
        EXPECT_EQ(nodes[i].world, fromParent * nodes[i].local);
    }
    // Node names are found in any case. An unknown or null name gives -1, as does the collision
    // node of a model that has none.
    EXPECT_EQ(model->FindNode("HANDLE"), 1);
    EXPECT_EQ(model->FindNode("hinge"), 3);
    EXPECT_EQ(model->FindNode("wheel"), -1);
    EXPECT_EQ(model->FindNode(nullptr), -1);
    EXPECT_EQ(model->GetCollisionNode(), -1);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(ModelTest, TheBoundingBoxTakesEveryVertexThroughItsNodesTransform)
{
    // A box 1 m deep (glTF x), 0.5 m high, 0.25 m to the front: 25 forward, 100 left, 50 up.
    GltfDocument doc;
    // Both nodes share this mesh, so its vertices have to be counted once under each node's
    // transform.
    const int mesh = doc.AddMesh(Box({0, 0, 0}, {1, 0.5f, 0.25f}));
    doc.Add("nodes", {{"name", "root"}, {"mesh", mesh}, {"translation", {0, 0, 2}}, {"children", {1}}});
    // A quarter turn about glTF's up axis turns its front (our forward) to its left.
    const float s = std::sqrt(0.5f);
    // Scale applies first, then rotation, then translation. Turning before stretching would
    // lengthen the 25 side in place of the 100 side, and the box would end at y 150 and not 125.
    doc.Add("nodes", {{"name", "child"},
                      {"mesh", mesh},
                      {"translation", {1, 0, 0}},
                      {"rotation", {0, s, 0, s}},
                      {"scale", {2, 1, 1}}});
    VisModel_cl* model = Load("Turned.model", doc.Json());

    ASSERT_FALSE(model->IsPlaceholder());
    // root: x 200..225, y 0..100, z 0..50; child: stretched to 200 left, turned to x -200..0,
    // y 0..25, moved 100 left and then by the root: x 0..200, y 100..125.
    ExpectBox(model->GetBoundingBox(), {0, 0, 0}, {225, 125, 50});
    // Without a collision node the collision box is the same as the bounding box.
    ExpectBox(model->GetCollisionBoundingBox(), {0, 0, 0}, {225, 125, 50});
}

TEST_F(ModelTest, SurfacesComeFromTheMaterialsWithColourAndTexturePath)
{
    GltfDocument doc;
    // Picture paths resolve from the model's own folder, Vehicles\Bus. "../Shared/./Glass.png"
    // goes up to Vehicles, then into Shared, and the "." drops out; %20 becomes a space and
    // slashes become backslashes. An embedded picture has no file and so gives an empty path.
    const struct
    {
        const char* szUri;
        const char* szPath;
    } textures[] = {{"Paint.png", "Vehicles\\Bus\\Paint.png"},
                    {"Pictures/Red%20Paint.png", "Vehicles\\Bus\\Pictures\\Red Paint.png"},
                    {"../Shared/./Glass.png", "Vehicles\\Shared\\Glass.png"},
                    {"data:image/png;base64,AAAA", ""}};
    // Image, texture and material i are added together, so the three indices agree and surface i
    // can be compared with row i.
    for (int i = 0; i < 4; ++i) {
        doc.Add("images", {{"uri", textures[i].szUri}});
        doc.Add("textures", {{"source", i}});
        doc.Add("materials", {{"name", "Paint" + std::to_string(i)},
                              {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", i}}}}}});
    }
    doc.Add("materials",
            {{"name", "Tyre"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.1, 0.2, 0.3, 0.5}}}}});
    const int painted = doc.AddMesh(Box({0, 0, 0}, {1, 1, 1}, 0));
    const int bare = doc.AddMesh(Box({0, 0, 0}, {1, 1, 1}));
    doc.Add("nodes", {{"mesh", painted}});
    doc.Add("nodes", {{"mesh", bare}});
    VisModel_cl* model = Load("Vehicles/Bus/Bus.model", doc.Json());

    ASSERT_FALSE(model->IsPlaceholder());
    const std::vector<VisModel_cl::Surface>& surfaces = model->GetSurfaces();
    ASSERT_EQ(surfaces.size(), 6u); // the five materials and "default" for the bare mesh
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(surfaces[size_t(i)].baseTexture, textures[i].szPath) << textures[i].szUri;
        EXPECT_EQ(surfaces[size_t(i)].baseColor, glm::vec4(1.0f));
    }
    // Surfaces keep the order of the materials, so the one added after the four painted ones is
    // number 4.
    EXPECT_EQ(model->FindSurface("tyre"), 4);
    EXPECT_EQ(surfaces[4].baseColor, glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(surfaces[4].baseTexture, "");
    EXPECT_EQ(model->FindSurface("Default"), 5);
    EXPECT_EQ(surfaces[5].baseColor, glm::vec4(1.0f));
    EXPECT_EQ(model->FindSurface("chrome"), -1);
    EXPECT_EQ(model->GetMeshes()[size_t(painted)].primitives[0].surface, 0);
    // The mesh without a material is pointed at the "default" surface, which follows the file's
    // own materials.
    EXPECT_EQ(model->GetMeshes()[size_t(bare)].primitives[0].surface, 5);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

// A lamp's material lights itself: its emissive factor is the surface's own light, none without
// one; a factor that is not three numbers does not load.
TEST_F(ModelTest, AnEmissiveFactorIsTheSurfacesOwnLight)
{
    GltfDocument doc = OneBox();
    doc.Add("materials", {{"name", "Lamp"}, {"emissiveFactor", {0.9, 0.1, 0.05}}});
    doc.Add("materials", {{"name", "Housing"}});
    VisModel_cl* model = Load("Lamp.model", doc.Json());
    ASSERT_FALSE(model->IsPlaceholder());
    // The box uses neither material, yet both are found: surfaces are made from the file's
    // materials whether or not a primitive names them.
    EXPECT_EQ(model->GetSurfaces()[size_t(model->FindSurface("Lamp"))].emissive,
              glm::vec3(0.9f, 0.1f, 0.05f));
    EXPECT_EQ(model->GetSurfaces()[size_t(model->FindSurface("Housing"))].emissive, glm::vec3(0.0f));

    // Two numbers in place of three fail the whole file, not just the material, so the result is
    // the placeholder.
    doc["materials"][0]["emissiveFactor"] = {0.9, 0.1};
    ExpectPlaceholder(*Load("ShortEmissive.model", doc.Json()));
    // The log is not cleared between the two loads, so this also says that the first one gave no
    // warning.
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
}

TEST_F(ModelTest, TheCollisionNodeGivesTheCollisionBoxAndIsNotDrawn)
{
    GltfDocument doc = OneBox();
    // The box differs from the drawn one in size and place, so that the two results cannot be
    // confused. In the model's frame, glTF (-1, 0, -1) to (2, 3, 2) becomes (-100, -100, 0) to
    // (200, 200, 300).
    doc.Add("nodes", {{"name", "Collision"}, {"mesh", doc.AddMesh(Box({-1, 0, -1}, {2, 3, 2}))}});
    VisModel_cl* model = Load("Shelter.model", doc.Json());

    ASSERT_EQ(model->GetCollisionNode(), 1);
    EXPECT_TRUE(model->GetNodes()[0].drawn);
    EXPECT_FALSE(model->GetNodes()[1].drawn);
    // The collision node's larger mesh must not widen the bounding box.
    ExpectBox(model->GetBoundingBox(), {0, 0, 0}, {100, 100, 100});
    ExpectBox(model->GetCollisionBoundingBox(), {-100, -100, 0}, {200, 200, 300});
}

TEST_F(ModelTest, BinaryAndTextFilesOfOneDocumentLoadAlike)
{
    GltfDocument doc = OneBox();
    doc.Add("materials", {{"name", "wood"}});
    doc["meshes"][0]["primitives"][0]["material"] = 0;
    const VisModel_cl* text = Load("Crate.model", doc.Json());
    // The second name keeps the cache from answering with the model just loaded from text.
    const VisModel_cl* binary = Load("CrateBinary.model", doc.Binary());

    for (const VisModel_cl* model : {text, binary}) {
        SCOPED_TRACE(model->GetFileName());
        ASSERT_FALSE(model->IsPlaceholder());
        EXPECT_EQ(model->FindNode("box"), 0);
        EXPECT_EQ(model->FindSurface("wood"), 0);
        ExpectBox(model->GetBoundingBox(), {0, 0, 0}, {100, 100, 100});
        ASSERT_EQ(model->GetMeshes().size(), 1u);
        // Twelve triangles of three corners each.
        EXPECT_EQ(model->GetMeshes()[0].primitives[0].indices.size(), 36u);
    }
    EXPECT_TRUE(VisModel_cl::IsModelData(doc.Binary()));
    // White space before the JSON does not stop the file from being recognised as a model.
    EXPECT_TRUE(VisModel_cl::IsModelData("  " + doc.Json()));
    EXPECT_FALSE(VisModel_cl::IsModelData("static mesh stand-in"));
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(ModelTest, AHandWrittenTriangleGetsFlatNormalsIndicesAndZeroTextureCoordinates)
{
    // This file comes from the fixtures. The expected values are ones the loader fills in: indices
    // that count the vertices up, one normal shared by the triangle's three corners, and zeros for
    // texture coordinates.
    const VisModel_cl* model = VisModel_cl::LoadModelFile("Signs\\Stop.model");

    ASSERT_FALSE(model->IsPlaceholder());
    const VisModel_cl::Primitive& triangle = model->GetMeshes()[0].primitives[0];
    EXPECT_EQ(triangle.indices, (std::vector<uint32_t>{0, 1, 2}));
    // glTF's front (+z) is forward.
    EXPECT_EQ(triangle.normals, std::vector<glm::vec3>(3, glm::vec3(1, 0, 0)));
    EXPECT_EQ(triangle.texCoords, std::vector<glm::vec2>(3, glm::vec2(0, 0)));
    EXPECT_EQ(model->GetSurfaces()[size_t(triangle.surface)].name, "Face");
    EXPECT_NEAR(model->GetSurfaces()[0].baseColor.r, 0.8f, 1e-6f);
    // The triangle is flat and faces forward, so its box has no depth in x.
    ExpectBox(model->GetBoundingBox(), {0, 0, 0}, {0, 100, 100});
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(ModelTest, NormalsAndTextureCoordinatesFromTheFileAreKept)
{
    GltfDocument doc;
    MeshData triangle;
    triangle.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}};
    // The triangle's own flat normal would be (0, 1, 0) at each corner. The third differs on
    // purpose, so a loader that worked the normals out anew would be caught.
    triangle.normals = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}};
    triangle.uvs = {{0, 0}, {1, 0}, {0, 1}};
    doc.Add("nodes", {{"mesh", doc.AddMesh(triangle)}});
    const VisModel_cl* model = Load("Tile.model", doc.Json());

    ASSERT_FALSE(model->IsPlaceholder());
    const VisModel_cl::Primitive& primitive = model->GetMeshes()[0].primitives[0];
    // Directions change axes as positions do but are not scaled by 100, so they keep length 1.
    EXPECT_EQ(primitive.normals, (std::vector<glm::vec3>{{0, 0, 1}, {0, 0, 1}, {0, 1, 0}}));
    EXPECT_EQ(primitive.texCoords, triangle.uvs);
    EXPECT_EQ(primitive.positions, (std::vector<glm::vec3>{{0, 0, 0}, {0, 100, 0}, {-100, 0, 0}}));
}

TEST_F(ModelTest, AnExternalBufferIsReadThroughTheFileManager)
{
    // The vertices lie in a buffer file of their own, so the expected box can only come out if
    // that file was found and read.
    const VisModel_cl* model = VisModel_cl::LoadModelFile("Signs\\Post.model");

    ASSERT_FALSE(model->IsPlaceholder());
    ExpectBox(model->GetBoundingBox(), {0, 0, 0}, {0, 50, 300});
    EXPECT_EQ(model->GetSurfaces()[0].name, "default");
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(ModelTest, PrimitivesThatAreNotTrianglesAreSkippedWithAWarning)
{
    GltfDocument doc = OneBox();
    MeshData lines = Box({0, 0, 0}, {5, 5, 5});
    lines.mode = 1;
    const int iLines = doc.AddMesh(lines);
    // AddMesh makes one mesh for each call, so the line primitive is copied into mesh 0 and its
    // own mesh is erased. That mesh is the last one, so no other index shifts. Mesh 0 then holds a
    // triangle list and a line list.
    doc["meshes"][0]["primitives"].push_back(doc["meshes"][size_t(iLines)]["primitives"][0]);
    doc["meshes"].erase(size_t(iLines));
    VisModel_cl* model = Load("Wires.model", doc.Json());

    ASSERT_FALSE(model->IsPlaceholder());
    EXPECT_EQ(model->GetMeshes()[0].primitives.size(), 1u);
    // The lines span 5 m, so a box of 100 shows that the skipped primitive adds nothing to it.
    ExpectBox(model->GetBoundingBox(), {0, 0, 0}, {100, 100, 100});
    ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    // The warning has to name both the file and the reason.
    EXPECT_NE(m_log.All()[0].text.find("Wires.model"), std::string::npos) << m_log.All()[0].text;
    EXPECT_NE(m_log.All()[0].text.find("not a triangle list"), std::string::npos) << m_log.All()[0].text;
}

TEST_F(ModelTest, AFileThatDoesNotLoadGivesThePlaceholderAndOneWarning)
{
    const GltfDocument good = OneBox();
    // Applies one change to a copy of the sound document, so each case fails for its own reason
    // and not because of an earlier case.
    auto spoiled = [&good](auto change) {
        GltfDocument doc = good;
        change(doc);
        return doc.Json();
    };
    // The numbers follow from the box. Nine positions need 108 bytes where the view holds 96. Four
    // positions are too few for indices that go up to 7. The first 40 bytes of the binary form end
    // 20 bytes into its JSON.
    const struct
    {
        const char* szFile;
        std::optional<std::string> contents; // none: no file at all
    } cases[] = {
        {"Missing.model", std::nullopt},
        {"Empty.model", ""},
        {"Truncated.model", good.Json().substr(0, good.Json().size() / 2)},
        {"TruncatedBinary.model", good.Binary().substr(0, 40)},
        {"Array.model", "[1, 2, 3]"},
        {"WrongTypes.model", R"({"asset": {"version": "2.0"}, "nodes": {"name": "box"}, "meshes": "box"})"},
        {"OldVersion.model", spoiled([](GltfDocument& d) { d["asset"]["version"] = "1.0"; })},
        {"PastTheEnd.model", spoiled([](GltfDocument& d) { d["accessors"][0]["count"] = 9; })},
        {"FarOffset.model", spoiled([](GltfDocument& d) { d["accessors"][1]["byteOffset"] = 1u << 30; })},
        {"NoSuchAccessor.model",
         spoiled([](GltfDocument& d) { d["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 7; })},
        {"IndexPastTheVertices.model", spoiled([](GltfDocument& d) { d["accessors"][0]["count"] = 4; })},
        {"WrongAccessorType.model", spoiled([](GltfDocument& d) { d["accessors"][0]["type"] = "VEC2"; })},
        {"NoSuchMaterial.model",
         spoiled([](GltfDocument& d) { d["meshes"][0]["primitives"][0]["material"] = 3; })},
        {"NoSuchMesh.model", spoiled([](GltfDocument& d) { d["nodes"][0]["mesh"] = 2; })},
        {"ShortTranslation.model", spoiled([](GltfDocument& d) {
             d["nodes"][0]["translation"] = {1, 2};
         })},
        {"NodeLoop.model", spoiled([](GltfDocument& d) {
             // Node 0 and the new node 1 are each other's child. There is no root, and following
             // the children would never end.
             d["nodes"][0]["children"] = {1};
             d.Add("nodes", {{"children", {0}}});
         })},
        {"NoMeshNode.model", spoiled([](GltfDocument& d) { d["nodes"][0].erase("mesh"); })},
        {"EndlessZeros.model", spoiled([](GltfDocument& d) {
             // An accessor without a buffer view stands for zeros, so no buffer size limits its
             // count. 2^40 elements must be refused before memory for them is asked for.
             d["accessors"][0].erase("bufferView");
             d["accessors"][0]["count"] = 1ull << 40;
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szFile);
        // Clearing for each case makes the counts below count this file's warnings alone.
        m_log.Clear();
        if (c.contents)
            Write(c.szFile, *c.contents);
        const VisModel_cl* model = VisModel_cl::LoadModelFile(c.szFile);
        // A failed load still gives a model, so callers get the placeholder and not null.
        ASSERT_NE(model, nullptr);
        ExpectPlaceholder(*model);
        ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        EXPECT_NE(m_log.All()[0].text.find(c.szFile), std::string::npos) << m_log.All()[0].text;
        // Asked again, the cached placeholder answers without another warning.
        EXPECT_EQ(VisModel_cl::LoadModelFile(c.szFile), model);
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    }
}

// What a hostile file in the data set holds: JSON nested 30,000 deep, text or binary, and buffers
// that name a file anywhere on the disk.
TEST_F(ModelTest, HostileFilesGiveThePlaceholderAndOneWarningSayingWhy)
{
    // The files are fixtures. Each row gives a part of the reason that the warning must contain,
    // so a file turned down for some other reason fails its case.
    const struct
    {
        const char* szFile;
        const char* szReason;
    } cases[] = {
        {"Hostile\\Deep.model", "nested deeper than"},
        {"Hostile\\DeepBinary.model", "nested deeper than"},
        {"Hostile\\AbsoluteBuffer.model", "buffer '/etc/passwd' lies outside the data directories"},
        {"Hostile\\EscapingBuffer.model", "lies outside the data directories"},
        {"Hostile\\EncodedEscape.model", "lies outside the data directories"},
        {"Hostile\\DriveBuffer.model", "lies outside the data directories"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szFile);
        m_log.Clear();
        // The result is the same as for any other file that does not load: the placeholder and a
        // single warning.
        const VisModel_cl* model = VisModel_cl::LoadModelFile(c.szFile);
        ExpectPlaceholder(*model);
        ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        EXPECT_NE(m_log.All()[0].text.find(c.szFile), std::string::npos) << m_log.All()[0].text;
        EXPECT_NE(m_log.All()[0].text.find(c.szReason), std::string::npos) << m_log.All()[0].text;
    }
}

// One triangle whose buffer is the file at the URI.
std::string TriangleWithBuffer(const std::string& uri)
{
    // 36 bytes are three vertices of three 4-byte floats, the size that TriangleBuffer returns.
    // The doubled braces make lists with one object in them.
    return json{
        {"asset", {{"version", "2.0"}}},
        {"nodes", {{{"mesh", 0}}}},
        {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}}}}}}},
        {"accessors", {{{"bufferView", 0}, {"componentType", kFloat}, {"count", 3}, {"type", "VEC3"}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteLength", 36}}}},
        {"buffers", {{{"byteLength", 36}, {"uri", uri}}}}}
        .dump();
}

std::string TriangleBuffer()
{
    // Nine floats fill 36 bytes, already a multiple of four, so Append adds no padding.
    std::string bytes;
    Append(bytes, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});
    return bytes;
}

TEST_F(ModelTest, BuffersResolveInsideTheDataDirectoriesOnlyEvenFromAZip)
{
    // This directory is not added as a data directory. A real buffer of the right size lies in it,
    // so a refusal cannot come from a missing or short file.
    TempDir outside;
    std::ofstream(outside / "Triangle.bin", std::ios::binary) << TriangleBuffer();
    Write("Shared/Triangle.bin", TriangleBuffer());
    // Twenty steps up are meant to go past the root from any likely depth; extra ones stay at the
    // root. substr(1) drops the leading slash of the absolute path, so the whole URI would lead to
    // the outside file if it were followed.
    std::string climb;
    for (int i = 0; i < 20; ++i)
        climb += "../";
    const std::string escape = climb + outside.Path().substr(1) + "/Triangle.bin";
    // The same climb with backslashes must be judged like the one with slashes.
    std::string backslashed = escape;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    // The archive must be complete before it is added as a data directory. Inside it one model
    // names a buffer beside itself and another climbs out, so the rule is checked for a model that
    // has no folder on disk.
    ASSERT_TRUE(WriteZip(m_dir / "Pack.zip", {{"Zipped/Escape.model", TriangleWithBuffer(escape)},
                                              {"Zipped/Inside.model", TriangleWithBuffer("Triangle.bin")},
                                              {"Zipped/Triangle.bin", TriangleBuffer()}}));
    ASSERT_TRUE(VFileManager::Instance().AddDataDirectory(m_dir / "Pack.zip"));
    Write("Models/Absolute.model", TriangleWithBuffer(outside / "Triangle.bin"));
    Write("Models/Escape.model", TriangleWithBuffer(escape));
    Write("Models/Backslashes.model", TriangleWithBuffer(backslashed));
    // Going up is allowed as long as the path ends inside: from Models this leads to
    // Shared/Triangle.bin.
    Write("Models/Shared.model", TriangleWithBuffer("../Shared/./Triangle.bin"));
    const struct
    {
        const char* szFile;
        bool bLoads;
    } cases[] = {
        {"Models\\Absolute.model", false},    {"Models\\Escape.model", false},
        {"Models\\Backslashes.model", false}, {"Zipped\\Escape.model", false},
        {"Models\\Shared.model", true},       {"Zipped\\Inside.model", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szFile);
        m_log.Clear();
        const VisModel_cl* model = VisModel_cl::LoadModelFile(c.szFile);
        // The two sorts of case check each other: the refused paths must give the placeholder, and
        // paths that stay inside must go on loading without a warning.
        EXPECT_EQ(model->IsPlaceholder(), !c.bLoads);
        ASSERT_EQ(m_log.Count(VMessageLevel::Warning), c.bLoads ? 0 : 1);
        if (!c.bLoads) {
            EXPECT_NE(m_log.All()[0].text.find("lies outside the data directories"), std::string::npos)
                << m_log.All()[0].text;
        }
    }
}

TEST_F(ModelTest, APictureOutsideTheDataDirectoriesIsLeftOutWithOneWarning)
{
    // An absolute path, a climb, a drive path and a climb whose slashes are written as %2F. The
    // last is only recognised if the URI is decoded before it is judged.
    const char* const uris[] = {"/etc/hostname.png", "../../../../../../etc/hostname.png",
                                "C:/Windows/Logo.png", "..%2F..%2F..%2F..%2F..%2Fetc%2Fhostname.png"};
    for (size_t i = 0; i < std::size(uris); ++i) {
        const char* szUri = uris[i];
        SCOPED_TRACE(szUri);
        m_log.Clear();
        GltfDocument doc;
        doc.Add("images", {{"uri", szUri}});
        doc.Add("textures", {{"source", 0}});
        doc.Add("materials",
                {{"name", "Paint"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}});
        doc.Add("nodes", {{"mesh", doc.AddMesh(Box({0, 0, 0}, {1, 1, 1}, 0))}});
        // The index gives each case its own file name, so the cache cannot answer with the model
        // of an earlier URI.
        const VisModel_cl* model = Load("Vehicles/Paint" + std::to_string(i) + ".model", doc.Json());
        // A buffer outside the directories costs the whole model, but a picture is not needed for
        // the shape: the model loads and only the texture path stays empty.
        ASSERT_FALSE(model->IsPlaceholder());
        EXPECT_EQ(model->GetSurfaces()[0].baseTexture, "");
        ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        EXPECT_NE(m_log.All()[0].text.find("lies outside the data directories"), std::string::npos)
            << m_log.All()[0].text;
    }
    const VisModel_cl* fixture = VisModel_cl::LoadModelFile("Hostile\\EscapingPicture.model");
    EXPECT_FALSE(fixture->IsPlaceholder());
    EXPECT_EQ(fixture->GetSurfaces()[0].baseTexture, "");
}

TEST_F(ModelTest, AnAccessorWithoutABufferViewIsZerosAndOneWithoutElementsIsEmpty)
{
    GltfDocument doc = OneBox();
    // There is no buffer view here, so the eight texture coordinates, one for each corner of the
    // box, read as zeros.
    doc["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] =
        doc.Add("accessors", {{"componentType", kFloat}, {"count", 8}, {"type", "VEC2"}});
    // The accessor has a real view but a count of 0, which is valid and must not be taken for a
    // broken one.
    const int empty =
        doc.Add("accessors", {{"bufferView", 0}, {"componentType", kFloat}, {"count", 0}, {"type", "VEC3"}});
    doc["meshes"][0]["primitives"].push_back({{"attributes", {{"POSITION", empty}}}, {"mode", 4}});
    const VisModel_cl* model = Load("Sparse.model", doc.Json());

    ASSERT_FALSE(model->IsPlaceholder());
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
    const std::vector<VisModel_cl::Primitive>& primitives = model->GetMeshes()[0].primitives;
    // The empty primitive keeps its place in the mesh and is not dropped.
    ASSERT_EQ(primitives.size(), 2u);
    // Without normals in the file every corner is a vertex of its own.
    EXPECT_EQ(primitives[0].texCoords, std::vector<glm::vec2>(36, glm::vec2(0.0f)));
    EXPECT_TRUE(primitives[1].positions.empty());
    EXPECT_TRUE(primitives[1].indices.empty());
    // With no vertices, the second primitive must not move the box.
    ExpectBox(model->GetBoundingBox(), {0, 0, 0}, {100, 100, 100});
}

TEST_F(ModelTest, TheParsersErrorTextIsInTheWarning)
{
    // The text is valid JSON but a list, so the parser succeeds and the complaint is about the
    // kind of value.
    Load("Array.model", "[1, 2, 3]");

    ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    EXPECT_NE(m_log.All()[0].text.find("not a JSON object"), std::string::npos) << m_log.All()[0].text;
}

TEST_F(ModelTest, TheCacheAnswersOneModelForNamesThatDifferInCase)
{
    Write("Models/Crate.model", OneBox().Json());
    VisModel_cl* model = VisModel_cl::LoadModelFile("Models\\Crate.model");

    // Case is ignored for the folder, the name and the extension alike, and the same object comes
    // back, not an equal copy.
    EXPECT_EQ(VisModel_cl::LoadModelFile("MODELS\\crate.MODEL"), model);
    EXPECT_EQ(VisModel_cl::GetLoadedModelCount(), 1);
    {
        // A reference held outside the cache keeps the model through a purge; once this scope ends
        // nothing holds it and the next purge drops it.
        VSmartPtr<VisModel_cl> held = model;
        VisModel_cl::PurgeUnusedModels();
        EXPECT_EQ(VisModel_cl::GetLoadedModelCount(), 1);
    }
    // The plain pointer does not hold the model, so it must not be used after this call.
    VisModel_cl::PurgeUnusedModels();
    EXPECT_EQ(VisModel_cl::GetLoadedModelCount(), 0);
}

TEST_F(ModelTest, TheDataSetsModelsLoadWithTheirShapes)
{
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    // Names are expected in file order, and "collision" is among the nodes although it is not
    // drawn. Sizes are in model units of a centimetre: the player is 180 high, and the ground is
    // 10000 across with no height.
    const struct
    {
        const char* szFile;
        std::vector<std::string> nodes;
        std::vector<std::string> surfaces;
        glm::vec3 lo, hi;
    } cases[] = {
        {"Models\\Box.model", {"box"}, {"default"}, {-50, -50, 0}, {50, 50, 100}},
        {"Models\\Ground.model", {"ground"}, {"ground"}, {-5000, -5000, 0}, {5000, 5000, 0}},
        {"Models\\Characters\\Player\\Player.model",
         {"Bip01", "body", "Bip01 Head", "Bip01 L Hand", "Bip01 R Hand", "collision"},
         {"body", "skin"},
         {-15, -31, 0},
         {15, 31, 180}},
        {"Models\\Tree.model",
         {"trunk", "crown", "collision"},
         {"trunk", "crown"},
         {-110, -110, 0},
         {110, 110, 460}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szFile);
        const VisModel_cl* model = VisModel_cl::LoadModelFile(c.szFile);
        ASSERT_FALSE(model->IsPlaceholder());
        std::vector<std::string> nodes, surfaces;
        for (const VisModel_cl::Node& node : model->GetNodes())
            nodes.push_back(node.name);
        for (const VisModel_cl::Surface& surface : model->GetSurfaces())
            surfaces.push_back(surface.name);
        EXPECT_EQ(nodes, c.nodes);
        EXPECT_EQ(surfaces, c.surfaces);
        ExpectBox(model->GetBoundingBox(), c.lo, c.hi);
    }
    const VisModel_cl* player = VisModel_cl::LoadModelFile("Models\\Characters\\Player\\Player.model");
    // The head must hang from "Bip01". Both are looked up by name, so the check does not depend on
    // their places in the list.
    EXPECT_EQ(player->GetNodes()[size_t(player->FindNode("Bip01 Head"))].parent, player->FindNode("Bip01"));
    const VisModel_cl* box = VisModel_cl::LoadModelFile("Models\\Box.model");
    EXPECT_EQ(box->GetMeshes()[0].primitives[0].indices.size(), 36u);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(ModelTest, AnEntityLoadsItsModelOnlyWhenAskedAndDropsItWithANewFile)
{
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    const float origin[3] = {0, 0, 0};
    VisEntityManager& entities = VisEntityManager::Instance();
    // Creating the entity only notes the file name. The file does not exist, yet nothing is loaded
    // or warned about until the mesh is asked for.
    VisBaseEntity_cl* missing = entities.CreateEntity("VisBaseEntity_cl", origin, "Models\\Missing.model");
    VisBaseEntity_cl* none = entities.CreateEntity("VisBaseEntity_cl", origin);
    EXPECT_EQ(VisModel_cl::GetLoadedModelCount(), 0);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);

    // An entity without a model file has no mesh, while one whose file fails has the placeholder.
    EXPECT_EQ(none->GetMesh(), nullptr);
    ASSERT_NE(missing->GetMesh(), nullptr);
    EXPECT_TRUE(missing->GetMesh()->IsPlaceholder());
    // GetMesh was called twice on this entity, but only the load itself warns.
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);

    // A new file name must replace the placeholder that the entity already had.
    missing->SetModelFile("Models\\Box.model");
    EXPECT_FALSE(missing->GetMesh()->IsPlaceholder());
    // The entity gets its model from the shared cache, under a name that ignores case.
    EXPECT_EQ(missing->GetMesh(), VisModel_cl::LoadModelFile("models\\box.model"));
    missing->SetModelFile(nullptr);
    EXPECT_EQ(missing->GetMesh(), nullptr);
}

TEST_F(ModelTest, AStaticMeshInTheModelFormatTakesItsBoxAndSurfacesFromTheModel)
{
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    // The text is not model data. Such a static mesh still loads, but without a model, a valid box
    // or submeshes, and it is no cause for a warning.
    Write("Stand-in.vmesh", "a static mesh that is only a name");
    VisStaticMesh_cl* mesh = VisStaticMesh_cl::LoadStaticMeshFile("Models\\Box.model");
    VisStaticMesh_cl* standIn = VisStaticMesh_cl::LoadStaticMeshFile("Stand-in.vmesh");

    ASSERT_NE(mesh->GetModel(), nullptr);
    // The mesh uses the cached model and does not load a second one.
    EXPECT_EQ(mesh->GetModel(), VisModel_cl::LoadModelFile("Models\\Box.model"));
    ExpectBox(mesh->GetBoundingBox(), {-50, -50, 0}, {50, 50, 100});
    // The model has one mesh with one primitive, which gives one submesh with that primitive's
    // surface.
    ASSERT_EQ(mesh->GetSubmeshCount(), 1);
    EXPECT_EQ(mesh->GetSubmeshSurface(0)->GetName(), "default");
    EXPECT_EQ(standIn->GetModel(), nullptr);
    EXPECT_FALSE(standIn->GetBoundingBox().IsValid());
    EXPECT_EQ(standIn->GetSubmeshCount(), 0);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

} // namespace

namespace {

// The shader effect a material's extras name reaches its static mesh's surface with its
// parameters; extras that do not read leave the surface plain, with one warning.
TEST_F(ModelTest, AMaterialsEffectAndParametersReachTheStaticMeshSurface)
{
    // The rows separate two degrees of failure. If the effect's name or the parameters have the
    // wrong type, the surface gets no technique at all. If a parameter is a text that holds no
    // numbers, the technique stays and only that parameter is left unset. Extras without an
    // effect, or with an empty one, are no error.
    const struct
    {
        const char* szName;
        json extras;
        const char* szEffect; // "" for a surface without a technique
        float wind;           // the "WindStrength" x, or 0 when it is not set
        int warnings;
    } cases[] = {
        {"Wind",
         {{"effect", "Leaves_Wind"}, {"parameters", {{"WindStrength", "3, 1"}}}},
         "Leaves_Wind",
         3.0f,
         0},
        {"NoParameters", {{"effect", "Leaves"}}, "Leaves", 0.0f, 0},
        {"OtherExtras", {{"author", "someone"}}, "", 0.0f, 0},
        {"EffectNotAName", {{"effect", 7}}, "", 0.0f, 1},
        {"ParametersNotAnObject", {{"effect", "Leaves"}, {"parameters", {1, 2}}}, "", 0.0f, 1},
        {"ParameterNotAText", {{"effect", "Leaves"}, {"parameters", {{"WindStrength", 3}}}}, "", 0.0f, 1},
        {"ParameterNotNumbers",
         {{"effect", "Leaves"}, {"parameters", {{"WindStrength", "strong"}}}},
         "Leaves",
         0.0f,
         1},
        {"EmptyEffect", {{"effect", ""}}, "", 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        m_log.Clear();
        GltfDocument doc = OneBox();
        doc.Add("materials", {{"name", "leaves"},
                              {"pbrMetallicRoughness", {{"baseColorFactor", {0, 1, 0, 1}}}},
                              {"extras", c.extras}});
        // OneBox has no material, so its primitive is pointed at the one just added; otherwise the
        // submesh would take the default surface.
        doc["meshes"][0]["primitives"][0]["material"] = 0;
        const std::string file = std::string("Models/") + c.szName + ".model";
        Write(file, doc.Json());
        VisStaticMesh_cl* mesh = VisStaticMesh_cl::LoadStaticMeshFile(file.c_str());
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->GetSubmeshCount(), 1);
        const VCompiledTechnique* pTechnique = mesh->GetSubmeshSurface(0)->GetTechnique();
        // A plain surface has a null technique, which is compared as an empty name.
        EXPECT_STREQ(pTechnique ? pTechnique->GetSourceEffectName() : "", c.szEffect);
        // Starts as zeros, so a surface without a technique compares as 0 in the check below.
        float value[4] = {0, 0, 0, 0};
        if (pTechnique)
            pTechnique->GetPass(0)->GetParameter("WindStrength", value);
        EXPECT_FLOAT_EQ(value[0], c.wind);
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), c.warnings);
    }
}

} // namespace

namespace {

// A material's other text extras are its surface's user data, for the game to read by key; an
// entry that is no text, or too long a text, is left out with one warning.
TEST_F(ModelTest, AMaterialsTextExtrasAreItsStaticMeshSurfacesUserData)
{
    // The entry count tells cases apart that read the same: an empty text is kept as an entry, but
    // a number, an object or a list is dropped, and all of them read as "". A dropped entry does
    // not take its neighbours with it, so "Mowed" stays beside the number. The two long texts test
    // the limit from both sides: exactly MAX_USER_DATA_LENGTH is kept, one more is dropped.
    const struct
    {
        const char* szName;
        json extras;
        const char* szMaterial; // the "CollisionMaterial" entry, "" for none
        size_t entries;
        int warnings;
    } cases[] = {
        {"Stone", {{"CollisionMaterial", "stone"}}, "stone", 1, 0},
        {"KeyInAnyCase", {{"collisionmaterial", "stone"}}, "stone", 1, 0},
        {"BesideAnEffect",
         {{"effect", "Leaves"}, {"CollisionMaterial", "grass"}, {"Mowed", "yes"}},
         "grass",
         2,
         0},
        {"Empty", {{"CollisionMaterial", ""}}, "", 1, 0},
        {"ANumber", {{"CollisionMaterial", 7}, {"Mowed", "yes"}}, "", 1, 1},
        {"AnObject", {{"CollisionMaterial", {{"name", "stone"}}}}, "", 0, 1},
        {"AList", {{"CollisionMaterial", {"stone", "grass"}}}, "", 0, 1},
        {"TooLong",
         {{"CollisionMaterial", std::string(VisModel_cl::MAX_USER_DATA_LENGTH + 1, 's')}},
         "",
         0,
         1},
        {"LongestKept",
         {{"CollisionMaterial", std::string(VisModel_cl::MAX_USER_DATA_LENGTH, 's')}},
         nullptr,
         1,
         0},
        {"NoExtras", json::object(), "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        m_log.Clear();
        GltfDocument doc = OneBox();
        doc.Add("materials", {{"name", "ground"},
                              {"pbrMetallicRoughness", {{"baseColorFactor", {0, 1, 0, 1}}}},
                              {"extras", c.extras}});
        doc["meshes"][0]["primitives"][0]["material"] = 0;
        const std::string file = std::string("Models/Ground") + c.szName + ".model";
        Write(file, doc.Json());
        VisStaticMesh_cl* mesh = VisStaticMesh_cl::LoadStaticMeshFile(file.c_str());
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->GetSubmeshCount(), 1);
        const VisSurface_cl& surface = *mesh->GetSubmeshSurface(0);
        // A null szMaterial stands for the longest text allowed, which is built here and not
        // written in the table.
        const std::string expected =
            c.szMaterial ? c.szMaterial : std::string(VisModel_cl::MAX_USER_DATA_LENGTH, 's');
        EXPECT_EQ(surface.GetUserData("CollisionMaterial"), expected);
        // The effect is not counted: in "BesideAnEffect" three extras leave two entries.
        EXPECT_EQ(surface.GetUserData().size(), c.entries);
        // "effect" is read as the shader effect and kept out of the user data, so asking for it
        // gives the same empty text as a key that is not there.
        EXPECT_EQ(surface.GetUserData("effect"), "");
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), c.warnings);
        // The static mesh's surface must carry the same entries as the model's surface it was made
        // from.
        EXPECT_EQ(mesh->GetModel()->GetSurfaces()[0].userData, surface.GetUserData());
    }
}

} // namespace
