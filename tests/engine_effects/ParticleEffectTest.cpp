/*
 * Follows particle effects from their XML file to drawn particles, and checks which constraints
 * effects and cloth meshes accept. The global manager hands out one shared object per file, that
 * object creates instances in the scene, and an instance runs a particle group for each layer,
 * moved on by Update. File cache, element list and list of live groups are global state, so exact
 * counts rely on the fixture cleaning up between tests. Raw pointers here are good while the
 * cache, the scene or an effect holds the object; tests that go on using an effect after Dispose
 * keep a smart pointer.
 */
#include "SceneElementFixture.h"

#include "engine/core/VisEntityManager.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/ClothEntity_cl.h"
#include "engine/effects/VisClothMesh_cl.h"
#include "engine/effects/VisParticleConstraintAABox_cl.h"
#include "engine/effects/VisParticleConstraintPoint_cl.h"
#include "engine/effects/VisParticleEffectFile_cl.h"
#include "engine/effects/VisParticleEffectLayer_cl.h"
#include "engine/effects/VisParticleEffect_cl.h"
#include "engine/effects/VisParticleGroupManager_cl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

VisParticleGroupManager_cl& Particles()
{
    return VisParticleGroupManager_cl::GlobalManager();
}

// Serves as a position and, where an instance takes Euler angles, as no rotation.
const float kOrigin[3] = {0, 0, 0};

class ParticleEffectTest : public SceneElementFixture
{
protected:
    // The new constraint is listed in the scene, which holds a reference to it. The caller gets a
    // plain pointer and need not free it, even if no effect takes the constraint. The radius of 10
    // is read back by a test below.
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
    // Another spelling of the same path finds the cached object, so the cache compares paths
    // without regard to case and the count stays at one.
    EXPECT_EQ(Particles().LoadFromFile("particles\\exhaust.XML"), pFile);
    EXPECT_EQ(Particles().GetLoadedFileCount(), 1);

    // Passing true asks for a separate copy. The cache does not count it, so the smart pointer is
    // what keeps it alive.
    VSmartPtr<VisParticleEffectFile_cl> pUnique = Particles().LoadFromFile("Particles\\Exhaust.xml", true);
    ASSERT_NE(pUnique, nullptr);
    EXPECT_NE(pUnique.GetPtr(), pFile);
    EXPECT_EQ(Particles().GetLoadedFileCount(), 1);
}

TEST_F(ParticleEffectTest, FilesThatAreNoEffectsDoNotLoad)
{
    // None of these may enter the cache, and none may log a warning; a null path, tried after the
    // loop, behaves like the empty one.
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
    // The instance refers to its source file, and that reference is what makes the file count as
    // used.
    EXPECT_EQ(Particles().GetLoadedFileCount(), 1);
}

TEST_F(ParticleEffectTest, ALayersLooksAndMovesAreReadAndValuesThatCannotBeDrawnKeepTheDefaults)
{
    const VisParticleLayerDesc defaults;
    // The layer is taken by reference, which stays good because the cache keeps the file after
    // this statement. With at(), a file without layers throws instead of reading past the end.
    const VisParticleLayerDesc& sparks = Particles().LoadFromFile("Particles\\Sparks.xml")->GetLayers().at(0);
    EXPECT_FLOAT_EQ(sparks.m_fLifetime, 0.5f);
    EXPECT_FLOAT_EQ(sparks.m_fSize, 4.0f);
    EXPECT_FLOAT_EQ(sparks.m_fSpeed, 300.0f);
    EXPECT_TRUE(sparks.m_bAdditive);

    const std::vector<VisParticleLayerDesc>& bad =
        Particles().LoadFromFile("Particles\\BadLayers.xml")->GetLayers();
    ASSERT_EQ(bad.size(), 2u);
    // Too large a count is cut to the limit, while the second layer's count comes out as 0.
    // Between them the two layers log a single warning.
    EXPECT_EQ(bad[0].m_iParticleCount, VisParticleEffectFile_cl::MAX_LAYER_PARTICLES);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    EXPECT_EQ(bad[1].m_iParticleCount, 0);
    // Lifetime, size and speed of both layers must match a freshly constructed description, so the
    // test holds even if the defaults change.
    for (const VisParticleLayerDesc& layer : bad) {
        EXPECT_FLOAT_EQ(layer.m_fLifetime, defaults.m_fLifetime) << layer.m_sName;
        EXPECT_FLOAT_EQ(layer.m_fSize, defaults.m_fSize) << layer.m_sName;
        EXPECT_FLOAT_EQ(layer.m_fSpeed, defaults.m_fSpeed) << layer.m_sName;
        EXPECT_FALSE(layer.m_bAdditive) << layer.m_sName;
    }
}

// Each layer was capped, but not their number: twenty thousand full layers made 200 million particles.
TEST_F(ParticleEffectTest, AnEffectMakesAtMostItsTotalOfParticlesAndOfLayers)
{
    constexpr int kLayers = VisParticleEffectFile_cl::MAX_LAYERS;
    // What the third layer can still get once two layers of 9000 have taken 18000 from the total.
    constexpr int kLeft = VisParticleEffectFile_cl::MAX_EFFECT_PARTICLES - 2 * 9000;
    const struct
    {
        const char* file;
        std::vector<int> counts;
    } cases[] = {
        // The layer that reaches the total gets what is left of it, the layers after it none.
        {"Particles\\ManyParticles.xml", {9000, 9000, kLeft, 0}},
        {"Particles\\ManyLayers.xml", std::vector<int>(kLayers, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The log is emptied per case, so that exactly one warning is counted for each file
        // however many layers were cut.
        m_log.Clear();
        // Reads the file directly instead of asking the manager, so the result needs a smart
        // pointer here to own it.
        const VSmartPtr<VisParticleEffectFile_cl> spFile = VisParticleEffectFile_cl::ReadFile(c.file);
        ASSERT_NE(spFile, nullptr);
        std::vector<int> counts;
        for (const VisParticleLayerDesc& layer : spFile->GetLayers())
            counts.push_back(layer.m_iParticleCount);
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning,
                                          std::string("Particle effect '") + c.file + "' asks for"),
                  1);
    }
}

TEST_F(ParticleEffectTest, EachLayerIsADrawnParticleGroupRisingFromTheEffectAndFading)
{
    // The list of live groups is global, so the test compares with the count it started from and
    // not with a fixed number.
    const size_t before = VisParticleGroup_cl::GetLiveGroups().size();
    const float position[3] = {100, 200, 300};
    VisParticleEffect_cl* pEffect =
        Particles().LoadFromFile("Particles\\Sparks.xml")->CreateParticleEffectInstance(position, kOrigin);
    ASSERT_EQ(VisParticleGroup_cl::GetLiveGroups().size(), before + 1);
    const VisParticleEffectLayer_cl* pSparks = pEffect->GetLayer(0);
    ASSERT_NE(pSparks, nullptr);
    EXPECT_EQ(pEffect->GetLayer(1), nullptr);
    EXPECT_EQ(pSparks->GetCapacity(), 40);
    EXPECT_EQ(pSparks->GetBlendMode(), VisParticleGroup_cl::BlendMode::Additive);
    EXPECT_EQ(pSparks->GetTexture()->GetName(), "Textures\\Particles\\Spark.png");

    // Sixty steps make one second, twice the lifetime of 0.5 seconds, so the layer has filled up
    // and replaced its first particles. Forty in half a second is 80 a second, a little over one
    // per frame, which is why a count of 38 is accepted below.
    for (int frame = 0; frame < 60; ++frame)
        pEffect->Update(1.0f / 60.0f);
    // Forty over half a second: the layer stays full, the oldest on their way out.
    EXPECT_GE(pSparks->CountDrawn(), 38);
    for (const VisParticle_t& p : pSparks->GetParticles()) {
        if (!p.m_bValid)
            continue;
        // The effect stands at height 300. At a speed of 300 a particle climbs 150 in its half
        // second; the factor 1.3 leaves room for faster ones, so the limit is 300 + 195 = 495.
        ASSERT_GE(p.m_vPosition[2], 300.0f) << "rises along the effect's up axis";
        ASSERT_LT(p.m_vPosition[2], 300.0f + 0.5f * 300.0f * 1.3f);
        ASSERT_GE(p.m_fSize, 4.0f);
    }
    const auto faded = std::min_element(
        pSparks->GetParticles().begin(), pSparks->GetParticles().end(),
        [](const VisParticle_t& a, const VisParticle_t& b) { return a.m_Colour[3] < b.m_Colour[3]; });
    // The fourth colour component is the alpha. The layer holds particles of many ages at this
    // point, so the faintest must be well on its way to vanishing.
    EXPECT_LT(faded->m_Colour[3], 64);

    // Disposing of the effect must take its group out of the global list as well; pEffect and
    // pSparks are not used after this.
    pEffect->Dispose();
    EXPECT_EQ(VisParticleGroup_cl::GetLiveGroups().size(), before);
}

TEST_F(ParticleEffectTest, PausedNothingMovesHaltedTheParticlesPlayOutAndHiddenNoneIsDrawn)
{
    // The reference held here lets the test go on updating the effect after Dispose has taken it
    // out of the scene.
    VSmartPtr<VisParticleEffect_cl> spEffect =
        Particles().LoadFromFile("Particles\\Sparks.xml")->CreateParticleEffectInstance(kOrigin, kOrigin);
    const VisParticleEffectLayer_cl& sparks = *spEffect->GetLayer(0);
    // Fifteen steps are a quarter of a second, half a lifetime: particles are in flight, and the
    // first of them is not yet due to end.
    for (int frame = 0; frame < 15; ++frame)
        spEffect->Update(1.0f / 60.0f);
    const int alive = sparks.CountAlive();
    ASSERT_GT(alive, 0);
    const float height = sparks.GetParticles()[0].m_vPosition[2];

    spEffect->SetPause(true);
    // A tenth of a second would move a particle by about 30 if the pause were ignored.
    spEffect->Update(0.1f);
    EXPECT_EQ(sparks.CountAlive(), alive);
    EXPECT_FLOAT_EQ(sparks.GetParticles()[0].m_vPosition[2], height);

    spEffect->SetPause(false);
    // Halting stops new particles but lets the living ones go on. After 0.1 seconds the oldest are
    // about 0.35 seconds old, so some remain; a further 0.5 seconds outlasts the lifetime of the
    // youngest.
    spEffect->SetHalted(true);
    spEffect->Update(0.1f);
    EXPECT_GT(sparks.CountAlive(), 0);
    EXPECT_LE(sparks.CountAlive(), alive);
    spEffect->Update(0.5f);
    EXPECT_EQ(sparks.CountAlive(), 0);

    spEffect->SetHalted(false);
    spEffect->Update(0.1f);
    ASSERT_GT(sparks.CountDrawn(), 0);
    spEffect->SetVisibleBitmask(0);
    // A step of zero length brings the drawn state up to date with the new mask without ageing a
    // particle.
    spEffect->Update(0.0f);
    EXPECT_EQ(sparks.CountDrawn(), 0);
    spEffect->SetVisibleBitmask(VisSceneElement_cl::VISIBLE_ALL);
    spEffect->Dispose(); // held here, out of the scene
    spEffect->Update(0.1f);
    EXPECT_EQ(sparks.CountDrawn(), 0);
}

TEST_F(ParticleEffectTest, AConstraintAffectsAnEffectOnlyThroughItsLayers)
{
    VisParticleEffect_cl* pEffect =
        Particles().LoadFromFile("Particles\\Exhaust.xml")->CreateParticleEffectInstance(kOrigin, kOrigin);
    // The effect has two layers, standing for bits 0 and 1 of the mask. With the check on, mask 2
    // reaches the second layer and is taken, while 4 and 0 reach none and are refused. With the
    // check off, 0 and 4 are taken all the same.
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
    // Four of the six cases were taken: both masks that reach a layer, and the two unchecked ones.
    EXPECT_EQ(pEffect->GetConstraintCount(), 4);
    // A constraint the effect already holds is refused even without the check, and so is null.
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
    // Gives up the scene's reference, leaving the effect's as the single one. Reading the radius
    // afterwards shows that the object itself is still there.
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
    // Halfway between 0 and 20 on the y axis.
    EXPECT_FLOAT_EQ(pBox->GetPosition()[1], 10.0f);
    EXPECT_EQ(pBox->GetReflectBehaviour(), VisParticleConstraint_cl::GLIDE);
    EXPECT_FLOAT_EQ(pBox->GetPersistance(), 0.5f);
    // Without a call to SetAffectBitMask a constraint applies to all 32 layer bits.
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
    // Without a model there is nothing to make a mesh from, so the entity is created but its mesh
    // stays null.
    auto* pBare =
        static_cast<ClothEntity_cl*>(VisEntityManager::Instance().CreateEntity("ClothEntity_cl", kOrigin));
    EXPECT_EQ(pBare->GetClothMesh(), nullptr);

    VisClothMesh_cl* pMesh = pFlag->GetClothMesh();
    VisParticleConstraint_cl* pConstraint = MakePoint();
    EXPECT_TRUE(pMesh->AddConstraint(pConstraint, false));
    // The cloth mesh takes a constraint once, as an effect does.
    EXPECT_FALSE(pMesh->AddConstraint(pConstraint, false));
    VisParticleConstraint_cl* pIdle = MakePoint();
    pIdle->SetAffectBitMask(0);
    // Mask 0 reaches nothing, so the checked call refuses the constraint; the unchecked call after
    // it takes the same one, which makes two in the mesh.
    EXPECT_FALSE(pMesh->AddConstraint(pIdle, true));
    EXPECT_TRUE(pMesh->AddConstraint(pIdle, false));
    EXPECT_EQ(pMesh->GetConstraintCount(), 2);
    EXPECT_EQ(pMesh->GetConstraint(2), nullptr);
}

} // namespace
