// Materials as state: surfaces with techniques, passes with two constant tables written by name,
// static meshes with submeshes, and scene elements that know whether they are still in the scene.
#include "engine/core/VCompiledEffect.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

namespace {

// The value is compared only when the text is accepted.
struct TextCase
{
    const char* text;
    bool accepted;
    float value[4];
};

// Commas, spaces or both may separate one to four numbers, and those left out become 0. No number
// at all, a fifth number or a stray character after a number refuses the whole text.
const TextCase kTextCases[] = {
    {"0.500000, 20.0, 0.0, 0.0", true, {0.5f, 20.0f, 0.0f, 0.0f}},
    {"0.250000", true, {0.25f, 0.0f, 0.0f, 0.0f}},
    {"1 2 3", true, {1.0f, 2.0f, 3.0f, 0.0f}},
    {"+1.5,-2", true, {1.5f, -2.0f, 0.0f, 0.0f}},
    {"", false, {}},
    {"wet", false, {}},
    {"1,2,3,4,5", false, {}},
    {"1.5x", false, {}},
};

class PassParameterText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(PassParameterText, TextSetsBothTablesOrNothing)
{
    const TextCase& c = GetParam();
    VSmartPtr<VCompiledShaderPass> pass = new VCompiledShaderPass(new VCompiledEffect("Street", "", 0));
    EXPECT_EQ(pass->SetParameterFromText("MaterialParams", c.text), c.accepted) << c.text;
    for (int stage : {VCompiledShaderPass::STAGE_VERTEX, VCompiledShaderPass::STAGE_PIXEL}) {
        // The starting -9 appears in no case, so a component that was never written shows up as a
        // mismatch.
        float value[4] = {-9, -9, -9, -9};
        // A refused text must leave no entry of that name in either table, so the lookup fails
        // exactly where the setting did.
        ASSERT_EQ(pass->GetConstantTable(stage).GetValue("MaterialParams", value), c.accepted) << c.text;
        if (!c.accepted)
            continue;
        // Exact comparison works because every number in the table has an exact float form.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(value[i], c.value[i]) << c.text << " component " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, PassParameterText, ::testing::ValuesIn(kTextCases));

// German numbers use a comma as the decimal mark, so a parser that follows the locale would stop
// at the point in 0.750000 and read 0.
TEST(VCompiledShaderPass, ParameterTextIgnoresTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string it points to.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale on this machine";
    VSmartPtr<VCompiledShaderPass> pass = new VCompiledShaderPass(nullptr);
    // This must not be an ASSERT: leaving the test here would skip the restore below and keep the
    // German locale for the tests that follow.
    EXPECT_TRUE(pass->SetParameterFromText("GlobalAmbientMultiplier", "0.750000"));
    std::setlocale(LC_NUMERIC, saved.c_str());
    float value[4];
    ASSERT_TRUE(pass->GetParameter("GlobalAmbientMultiplier", value));
    EXPECT_EQ(value[0], 0.75f);
}

TEST(VCompiledShaderPass, NamesCompareExactly)
{
    // A pass may be made without an effect; its source name is then empty rather than null.
    VSmartPtr<VCompiledShaderPass> pass = new VCompiledShaderPass(nullptr);
    const float glow[4] = {1, 0, 0, 0};
    pass->SetParameter("glowstrength", glow);
    float value[4];
    EXPECT_TRUE(pass->GetParameter("glowstrength", value));
    EXPECT_FALSE(pass->GetParameter("GlowStrength", value));
    EXPECT_STREQ(pass->GetSourceEffectName(), "");
}

TEST(VCompiledTechnique, PassesComeFromTheTechniquesEffect)
{
    VSmartPtr<VCompiledTechnique> technique =
        new VCompiledTechnique(new VCompiledEffect("DeferredGlow", "", 0), 3);
    EXPECT_STREQ(technique->GetSourceEffectName(), "DeferredGlow");
    ASSERT_EQ(technique->GetPassCount(), 3);
    EXPECT_STREQ(technique->GetPass(2)->GetSourceEffectName(), "DeferredGlow");
    EXPECT_EQ(technique->GetPass(3), nullptr);
    // A null pass is ignored and takes up no index.
    technique->AddPass(nullptr);
    EXPECT_EQ(technique->GetPassCount(), 3);
}

class StaticMeshSurfaces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The contents are only a placeholder: the tests need a mesh to be returned for the name
        // and add the submeshes themselves.
        std::ofstream(m_dir / "Street.model") << "model";
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
    }
    // The scene and the loaded meshes are shared by the whole process. Elements are removed first,
    // so that no placed instance is left in the scene when the meshes are purged.
    void TearDown() override
    {
        VisSceneElementManager::Instance().RemoveAll();
        VisStaticMesh_cl::PurgeUnusedMeshes();
    }

    ScopedDataDirectories m_directories;
    TempDir m_dir;
};

TEST_F(StaticMeshSurfaces, EachSubmeshInstanceReachesItsMeshsSurface)
{
    VisStaticMesh_cl* mesh = VisStaticMesh_cl::LoadStaticMeshFile("Street.model");
    ASSERT_NE(mesh, nullptr);
    VSmartPtr<VisSurface_cl> asphalt = new VisSurface_cl("Asphalt");
    // The return value is the index of the new submesh, which also selects its counterpart on each
    // instance.
    EXPECT_EQ(mesh->AddSubmesh(asphalt.GetPtr()), 0);
    const float origin[3] = {0, 0, 0};
    VisStaticMeshInstance_cl* instance = mesh->CreateInstance(VisMatrix3x3(), origin);
    ASSERT_EQ(instance->GetSubmeshInstanceCount(), 1);
    // A submesh added after the mesh was placed shows on the placed instance too.
    mesh->AddSubmesh(nullptr);
    ASSERT_EQ(instance->GetSubmeshInstanceCount(), 2);
    VisStaticSubmeshInstance_cl* first = instance->GetSubmeshInstance(0);
    EXPECT_EQ(first->GetSurface(), asphalt.GetPtr());
    EXPECT_EQ(first->GetMeshInstance(), instance);
    EXPECT_EQ(instance->GetSubmeshInstance(1)->GetSurface(), nullptr);
    // Asking twice gives the same object, so callers may compare submesh instances by pointer.
    EXPECT_EQ(instance->GetSubmeshInstance(0), first); // made once
    EXPECT_EQ(instance->GetSubmeshInstance(2), nullptr);
}

TEST_F(StaticMeshSurfaces, AnElementKnowsWhenItHasLeftTheScene)
{
    VisSceneElementManager& scene = VisSceneElementManager::Instance();
    // The smart pointers keep both lights alive after they leave the scene, so that they can still
    // be asked about it.
    VSmartPtr<VisLightSource_cl> light = scene.Create<VisLightSource_cl>();
    VSmartPtr<VisLightSource_cl> other = scene.Create<VisLightSource_cl>();
    EXPECT_TRUE(light->IsInScene());
    light->Dispose();
    EXPECT_FALSE(light->IsInScene());
    EXPECT_TRUE(other->IsInScene());
    scene.RemoveAll();
    EXPECT_FALSE(other->IsInScene());
}

TEST_F(StaticMeshSurfaces, ElementsAreFoundByClassAndKey)
{
    VisSceneElementManager& scene = VisSceneElementManager::Instance();
    VisLightSource_cl* lamp = scene.Create<VisLightSource_cl>();
    VisLightSource_cl* other = scene.Create<VisLightSource_cl>();
    lamp->SetObjectKey("Street_Lamp");
    other->SetObjectKey("street_lamp");
    const float origin[3] = {0, 0, 0};
    VisStaticMeshInstance_cl* mesh =
        VisStaticMesh_cl::LoadStaticMeshFile("Street.model")->CreateInstance(VisMatrix3x3(), origin);
    // The mesh shares its key with a light, so the searches by light class below must filter by
    // type as well as by key.
    mesh->SetObjectKey("street_lamp");
    EXPECT_EQ(scene.FindElementsOfTypeByKey<VisLightSource_cl>("street_lamp"), std::vector{other});
    // Ignoring case finds both lights, and they come in the order they were created.
    EXPECT_EQ(scene.FindElementsOfTypeByKey<VisLightSource_cl>("street_lamp", true),
              (std::vector{lamp, other}));
    // A null type admits every class. The comparison is exact here, so the two found are the
    // second light and the mesh.
    EXPECT_EQ(scene.FindElementsByKey(nullptr, "street_lamp").size(), 2u);
    // Part of a key does not match, even when case is ignored.
    EXPECT_TRUE(scene.FindElementsOfTypeByKey<VisStaticMeshInstance_cl>("lamp", true).empty());
}

TEST(VisLightSource_cl, ALightStartsOnWithoutAnimationsAndSwitchesKeepingItsSettings)
{
    VSmartPtr<VisLightSource_cl> light =
        VisSceneElementManager::Instance().Create<VisLightSource_cl>(VisLightSource_cl::TYPE_POINT, 2.0f);
    EXPECT_TRUE(light->IsEnabled());
    EXPECT_FALSE(light->AreIntensityAnimationsEnabled());
    light->SetEnabled(false);
    // The animation flag is set while the light is off and must not switch it back on; the two are
    // independent.
    light->EnableIntensityAnimations(true);
    EXPECT_FALSE(light->IsEnabled());
    EXPECT_TRUE(light->AreIntensityAnimationsEnabled());
    EXPECT_EQ(light->GetMultiplier(), 2.0f);
    // This test has no fixture to clear the scene, so it takes its light out of the shared manager
    // itself.
    light->Dispose();
}

} // namespace
