/*
 * Checks static meshes, volumetric cones, shader libraries and mirrors through the state they
 * report, with no picture drawn. Meshes and effects are asked for by name, while cones and mirrors
 * are made through the element manager and used through plain pointers. Order matters in several
 * checks: a bounding box or cone size is read before and after the call that recomputes it, and
 * reference counts are read around a change of owner.
 */
#include "SceneElementFixture.h"

#include "engine/core/VCompiledEffect.h"
#include "engine/core/VShaderLibraryManager.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/effects/VisMirror_cl.h"
#include "engine/effects/VolumetricShadowCone_cl.h"

#include <gtest/gtest.h>

namespace {

VisSceneElementManager& Elements()
{
    return VisSceneElementManager::Instance();
}

// The objects that only a renderer shows: headless they keep what they are given.
class SceneRenderObjectTest : public SceneElementFixture
{
};

TEST_F(SceneRenderObjectTest, AStaticMeshLoadsOncePerNameAndOnlyWhenItsFileExists)
{
    VisStaticMesh_cl* pMesh = VisStaticMesh_cl::LoadStaticMeshFile("Meshes\\Stop.vmesh");
    ASSERT_NE(pMesh, nullptr);
    // Lookup ignores case, so this spelling gives back the mesh already loaded and the count below
    // stays at 1.
    EXPECT_EQ(VisStaticMesh_cl::LoadStaticMeshFile("meshes\\STOP.vmesh"), pMesh);
    EXPECT_EQ(VisStaticMesh_cl::LoadStaticMeshFile("Meshes\\Missing.vmesh"), nullptr);
    EXPECT_EQ(VisStaticMesh_cl::LoadStaticMeshFile(""), nullptr);
    EXPECT_EQ(VisStaticMesh_cl::LoadStaticMeshFile(nullptr), nullptr);
    EXPECT_EQ(VisStaticMesh_cl::GetLoadedMeshCount(), 1);
    // pMesh is a plain pointer and does not keep the mesh loaded: with no instance made, the purge
    // drops it, and pMesh must not be used afterwards.
    VisStaticMesh_cl::PurgeUnusedMeshes();
    EXPECT_EQ(VisStaticMesh_cl::GetLoadedMeshCount(), 0);
}

TEST_F(SceneRenderObjectTest, AMeshInstanceCarriesItsMeshBoxIntoTheWorld)
{
    VisStaticMesh_cl* pMesh = VisStaticMesh_cl::LoadStaticMeshFile("Meshes\\Stop.vmesh");
    ASSERT_NE(pMesh, nullptr);
    const float position[3] = {100, 0, 0};
    VisStaticMeshInstance_cl* pInstance =
        pMesh->CreateInstance(VisMath_cl::EulerToMatrix(90, 0, 0), position, nullptr);
    EXPECT_TRUE(Elements().Contains(pInstance));
    pInstance->ReComputeBoundingBoxes();
    EXPECT_FLOAT_EQ(pInstance->GetBoundingBox().min[0], 100.0f); // no box of its own yet: the position
    EXPECT_FLOAT_EQ(pInstance->GetBoundingBox().max[0], 100.0f);

    const float vMin[3] = {0, -10, 0}, vMax[3] = {50, 10, 300};
    pMesh->SetBoundingBox(VisBoundingBox(vMin, vMax));
    pInstance->ReComputeBoundingBoxes();
    const VisBoundingBox& box = pInstance->GetBoundingBox();
    // A yaw of 90 takes (x, y) to (-y, x): world x is 100 - y, so 90 to 110 for y from 10 to -10,
    // and world y is the mesh's x, 0 to 50.
    EXPECT_NEAR(box.min[0], 90.0f, 1e-3f); // turned a quarter: x spans the mesh's y
    EXPECT_NEAR(box.max[0], 110.0f, 1e-3f);
    EXPECT_NEAR(box.min[1], 0.0f, 1e-3f);
    EXPECT_NEAR(box.max[1], 50.0f, 1e-3f);
    EXPECT_NEAR(box.max[2], 300.0f, 1e-3f);
    // The mesh stays loaded while an instance uses it.
    VisStaticMesh_cl::PurgeUnusedMeshes();
    EXPECT_EQ(VisStaticMesh_cl::GetLoadedMeshCount(), 1);
}

TEST_F(SceneRenderObjectTest, AConeRebuildsItsEndFromItsLengthAndOpening)
{
    auto* pCone = Elements().Create<VolumetricCone_cl>();
    EXPECT_FALSE(pCone->IsActive());
    pCone->SetActive(true);
    EXPECT_TRUE(pCone->IsVisibilityObjectActive());
    pCone->SetStartSize(10);
    pCone->SetLength(100);
    pCone->SetOpeningFactor(0.5f);
    // The setters above only store their values; the end size waits for a rebuild, and the false
    // passed below asks for none.
    EXPECT_FLOAT_EQ(pCone->GetEndSize(), 0.0f);
    pCone->SetStartDistance(5, false);
    EXPECT_EQ(pCone->GetRebuildCount(), 0);
    // The same distance is given again, so the flag alone brings the rebuild: 10 + 100 * 0.5 = 60.
    // The start distance of 5 does not enter the size.
    pCone->SetStartDistance(5, true);
    EXPECT_FLOAT_EQ(pCone->GetEndSize(), 60.0f);
    EXPECT_EQ(pCone->GetRebuildCount(), 1);

    auto* pShadowed = Elements().Create<VolumetricShadowCone_cl>(512);
    pShadowed->SetRenderFilterMask(4, false);
    EXPECT_FALSE(pShadowed->IsShadowMapUpdatePending());
    pShadowed->SetRenderFilterMask(8, true);
    EXPECT_TRUE(pShadowed->IsShadowMapUpdatePending());
    EXPECT_EQ(pShadowed->GetRenderFilterMask(), 8u);
    EXPECT_TRUE(pShadowed->IsOfType(&VolumetricCone_cl::s_Type));
}

TEST_F(SceneRenderObjectTest, ShaderLibrariesLoadOnceWhenTheirFileExists)
{
    VShaderLibraryManager& shaders = VShaderLibraryManager::Instance();
    EXPECT_TRUE(shaders.LoadShaderLibrary("Shaders\\Mirror.ShaderLib"));
    EXPECT_TRUE(shaders.LoadShaderLibrary("shaders\\mirror.shaderlib"));
    EXPECT_FALSE(shaders.LoadShaderLibrary("Shaders\\Missing.ShaderLib"));
    EXPECT_FALSE(shaders.LoadShaderLibrary(""));
    EXPECT_EQ(shaders.GetLoadedLibraries().size(), 1u);
    EXPECT_EQ(shaders.CreateEffect(""), nullptr);
    EXPECT_EQ(shaders.CreateEffect(nullptr), nullptr);
    VSmartPtr<VCompiledEffect> pEffect = shaders.CreateEffect("SimpleMirror", nullptr, 3);
    ASSERT_NE(pEffect, nullptr);
    EXPECT_EQ(pEffect->GetParameterString(), "");
    EXPECT_EQ(pEffect->GetFlags(), 3);
}

TEST_F(SceneRenderObjectTest, AMirrorHoldsItsEffect)
{
    auto* pMirror = Elements().Create<VisMirror_cl>(1024);
    VSmartPtr<VCompiledEffect> pEffect = VShaderLibraryManager::Instance().CreateEffect("SimpleMirror");
    pMirror->SetEffect(pEffect.GetPtr());
    // One reference is held by pEffect and one by the mirror, so giving the mirror null brings the
    // count back to 1.
    EXPECT_EQ(pEffect->GetRefCount(), 2);
    pMirror->SetEffect(nullptr);
    EXPECT_EQ(pEffect->GetRefCount(), 1);
    // Set again so that Dispose has a reference to give up; otherwise the count would be 1 whether
    // Dispose released anything or not.
    pMirror->SetEffect(pEffect.GetPtr());
    pMirror->Dispose();
    EXPECT_EQ(pEffect->GetRefCount(), 1);
}

} // namespace
