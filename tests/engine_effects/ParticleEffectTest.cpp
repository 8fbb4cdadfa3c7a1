#include "SceneElementFixture.h"

#include "engine/core/VisEntityManager.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/ClothEntity_cl.h"
#include "engine/effects/VisClothMesh_cl.h"
#include "engine/effects/VisParticleConstraintAABox_cl.h"
#include "engine/effects/VisParticleConstraintPoint_cl.h"
#include "engine/effects/VisParticleEffectFile_cl.h"
#include "engine/effects/VisParticleEffect_cl.h"
#include "engine/effects/VisParticleGroupManager_cl.h"

#include <gtest/gtest.h>

namespace {

VisParticleGroupManager_cl& Particles()
{
    return VisParticleGroupManager_cl::GlobalManager();
}

const float kOrigin[3] = {0, 0, 0};

class ParticleEffectTest : public SceneElementFixture
{
protected:
    static VisParticleConstraint_cl* MakePoint()
    {
        return VisSceneElementManager::Instance().Create<VisParticleConstraintPoint_cl>(kOrigin, 10.0f);
    }
};

TEST_F(ParticleEffectTest, AnEffectFileIsReadOnceWithItsLayers)
{
    VisParticleEffectFile_cl* pFile = Particles().LoadFromFile("Particles\\Exhaust.xml");
    ASSERT_NE(pFile, nullptr);
    ASSERT_EQ(pFile->GetLayers().size(), 2u);
    EXPECT_EQ(pFile->GetLayers()[0].m_sName, "smoke");
    EXPECT_EQ(pFile->GetLayers()[0].m_sTexture, "Textures\\Particles\\Smoke.png");
    EXPECT_EQ(pFile->GetLayers()[1].m_iParticleCount, 16);
    EXPECT_EQ(Particles().LoadFromFile("particles\\exhaust.XML"), pFile);
    EXPECT_EQ(Particles().GetLoadedFileCount(), 1);

    VSmartPtr<VisParticleEffectFile_cl> pUnique = Particles().LoadFromFile("Particles\\Exhaust.xml", true);
    ASSERT_NE(pUnique, nullptr);
    EXPECT_NE(pUnique.GetPtr(), pFile);
    EXPECT_EQ(Particles().GetLoadedFileCount(), 1);
}

TEST_F(ParticleEffectTest, FilesThatAreNoEffectsDoNotLoad)
{
    const char* const files[] = {"Particles\\Missing.xml", "Particles\\WrongRoot.xml", "Truncated.prefab",
                                 "Empty.prefab", ""};
    for (const char* szFile : files)
        EXPECT_EQ(Particles().LoadFromFile(szFile), nullptr) << szFile;
    EXPECT_EQ(Particles().LoadFromFile(nullptr), nullptr);
    EXPECT_EQ(Particles().GetLoadedFileCount(), 0);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(ParticleEffectTest, AnInstanceIsPlacedInTheSceneAndHoldsItsFile)
{
    VisParticleEffectFile_cl* pFile = Particles().LoadFromFile("Particles\\Exhaust.xml");
    ASSERT_NE(pFile, nullptr);
    const float position[3] = {1, 2, 3}, euler[3] = {90, 0, 0};
    VisParticleEffect_cl* pEffect = pFile->CreateParticleEffectInstance(position, euler);
    EXPECT_TRUE(VisSceneElementManager::Instance().Contains(pEffect));
    EXPECT_EQ(pEffect->GetSourceEffect(), pFile);
    EXPECT_EQ(pEffect->GetLayerCount(), 2);
    EXPECT_FLOAT_EQ(pEffect->GetPosition()[2], 3.0f);
    float angles[3];
    pEffect->GetOrientation(angles);
    EXPECT_NEAR(angles[0], 90.0f, 1e-3f);
    // In use, the file survives a purge.
    Particles().PurgeUnusedFiles();
    EXPECT_EQ(Particles().GetLoadedFileCount(), 1);
}

TEST_F(ParticleEffectTest, AConstraintAffectsAnEffectOnlyThroughItsLayers)
{
    VisParticleEffect_cl* pEffect =
        Particles().LoadFromFile("Particles\\Exhaust.xml")->CreateParticleEffectInstance(kOrigin, kOrigin);
    const struct
    {
        uint32_t iMask;
        bool bCheck;
        bool bTaken;
    } cases[] = {
        {0xFFFFFFFFu, true, true}, {2u, true, true},  {4u, true, false},
        {0u, true, false},         {0u, false, true}, {4u, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iMask << (c.bCheck ? " checked" : ""));
        VisParticleConstraint_cl* pConstraint = MakePoint();
        pConstraint->SetAffectBitMask(c.iMask);
        EXPECT_EQ(pEffect->AddConstraint(pConstraint, c.bCheck), c.bTaken);
    }
    EXPECT_EQ(pEffect->GetConstraintCount(), 4);
    EXPECT_FALSE(pEffect->AddConstraint(pEffect->GetConstraint(0), false));
    EXPECT_FALSE(pEffect->AddConstraint(nullptr, false));
    EXPECT_EQ(pEffect->GetConstraint(4), nullptr);
}

TEST_F(ParticleEffectTest, AConstraintLivesOnWhileAnEffectHoldsIt)
{
    VisParticleEffect_cl* pEffect =
        Particles().LoadFromFile("Particles\\Exhaust.xml")->CreateParticleEffectInstance(kOrigin, kOrigin);
    VisParticleConstraint_cl* pConstraint = MakePoint();
    pEffect->AddConstraint(pConstraint, true);
    pConstraint->Dispose();
    ASSERT_EQ(pEffect->GetConstraint(0), pConstraint);
    EXPECT_EQ(pConstraint->GetRefCount(), 1);
    EXPECT_FLOAT_EQ(static_cast<VisParticleConstraintPoint_cl*>(pConstraint)->GetRadius(), 10.0f);
}

TEST_F(ParticleEffectTest, ABoxConstraintSitsAtTheMiddleOfItsBox)
{
    const float vMin[3] = {0, 0, 0}, vMax[3] = {10, 20, 30};
    auto* pBox = VisSceneElementManager::Instance().Create<VisParticleConstraintAABox_cl>(
        VisBoundingBox(vMin, vMax), true, VisParticleConstraint_cl::GLIDE, 0.5f);
    EXPECT_FLOAT_EQ(pBox->GetPosition()[1], 10.0f);
    EXPECT_EQ(pBox->GetReflectBehaviour(), VisParticleConstraint_cl::GLIDE);
    EXPECT_FLOAT_EQ(pBox->GetPersistance(), 0.5f);
    EXPECT_EQ(pBox->GetAffectBitMask(), 0xFFFFFFFFu);
}

TEST_F(ParticleEffectTest, AClothEntityMakesItsMeshFromItsModel)
{
    // By the type record's name: a static library leaves out a class that no code names.
    const char* szClass = ClothEntity_cl::s_Type.m_szName;
    auto* pFlag = static_cast<ClothEntity_cl*>(
        VisEntityManager::Instance().CreateEntity(szClass, kOrigin, "Models\\Flag.model"));
    ASSERT_NE(pFlag, nullptr);
    ASSERT_NE(pFlag->GetClothMesh(), nullptr);
    EXPECT_EQ(pFlag->GetClothMesh()->GetModelFile(), "Models\\Flag.model");
    auto* pBare =
        static_cast<ClothEntity_cl*>(VisEntityManager::Instance().CreateEntity("ClothEntity_cl", kOrigin));
    EXPECT_EQ(pBare->GetClothMesh(), nullptr);

    VisClothMesh_cl* pMesh = pFlag->GetClothMesh();
    VisParticleConstraint_cl* pConstraint = MakePoint();
    EXPECT_TRUE(pMesh->AddConstraint(pConstraint, false));
    EXPECT_FALSE(pMesh->AddConstraint(pConstraint, false));
    VisParticleConstraint_cl* pIdle = MakePoint();
    pIdle->SetAffectBitMask(0);
    EXPECT_FALSE(pMesh->AddConstraint(pIdle, true));
    EXPECT_TRUE(pMesh->AddConstraint(pIdle, false));
    EXPECT_EQ(pMesh->GetConstraintCount(), 2);
    EXPECT_EQ(pMesh->GetConstraint(2), nullptr);
}

} // namespace
