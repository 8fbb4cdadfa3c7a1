/*
 * Checks that the renderer node and the texture and fog settings hand back what was stored in
 * them. The node is one shared object that owns its post-processors as components and finds them
 * by run-time type. The tests have no fixture that resets it, so values set in one test are still
 * there in the next. The first test reads the starting state and therefore has to run before the
 * one that switches the glow off.
 */
#include "support/SceneTestSupport.h"

#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VFogSettings.h"
#include "engine/effects/VPostProcessDepthOfField.h"
#include "engine/effects/VPostProcessGlow.h"
#include "engine/effects/VPostProcessSSAO.h"
#include "engine/effects/VPostProcessToneMapping.h"
#include "engine/effects/VTextureSettings.h"

#include <gtest/gtest.h>

namespace {

// A post-processor of the game's kind, added at run time.
class EffectsTestPostProcessor : public VPostProcessingBaseComponent
{
    // Gives the class its own run-time type, which is what lets the node tell it from the built-in
    // post-processors; the matching V_IMPLEMENT_TYPE names its base.
    V_DECLARE_TYPE(EffectsTestPostProcessor)
};

V_IMPLEMENT_TYPE(EffectsTestPostProcessor, VPostProcessingBaseComponent)

VDeferredRenderer& Node()
{
    return VDeferredRenderer::GetRendererNode();
}

TEST(VDeferredRenderer, TheNodeStartsWithItsFourPostProcessorsFoundByClass)
{
    VDeferredRenderer& node = Node();
    EXPECT_EQ(&node, &VDeferredRenderer::GetRendererNode());
    const VType* types[] = {&VPostProcessToneMapping::s_Type, &VPostProcessDepthOfField::s_Type,
                            &VPostProcessSSAO::s_Type, &VPostProcessGlow::s_Type};
    for (const VType* pType : types) {
        VPostProcessingBaseComponent* pPostProcessor = node.GetPostProcessor(pType);
        ASSERT_NE(pPostProcessor, nullptr) << pType->m_szName;
        // The type must be the very one asked for, not merely a class derived from it.
        EXPECT_EQ(pPostProcessor->GetTypeId(), pType);
        EXPECT_EQ(pPostProcessor->GetOwner(), &node);
        EXPECT_TRUE(pPostProcessor->IsActive());
    }
    // The named getters must lead to the same objects as the lookup, whether the type is passed as
    // a pointer or as a template argument.
    EXPECT_EQ(node.GetToneMapping(), node.GetPostProcessor(&VPostProcessToneMapping::s_Type));
    EXPECT_EQ(node.GetDepthOfField(), node.GetPostProcessor<VPostProcessDepthOfField>());
    EXPECT_NE(node.GetSSAO(), nullptr);
    EXPECT_NE(node.GetGlow(), nullptr);
    EXPECT_EQ(node.GetPostProcessor(&SceneTestComponent::s_Type), nullptr); // not a post-processor
}

TEST(VDeferredRenderer, ToneMappingIsSetAtOnceAndReadBackPerValue)
{
    VPostProcessToneMapping* pToneMapping = Node().GetToneMapping();
    // The values all differ, so a getter that returned its neighbour's value would show up. They
    // are stored unchanged, which is why exact comparison works for the floats.
    pToneMapping->SetToneMapping(2, 0.8f, 1.2f, -0.1f, VColorRef(255, 200, 150), 0.25f);
    EXPECT_EQ(pToneMapping->GetType(), 2);
    EXPECT_EQ(pToneMapping->GetSaturation(), 0.8f);
    EXPECT_EQ(pToneMapping->GetContrast(), 1.2f);
    EXPECT_EQ(pToneMapping->GetBrightness(), -0.1f);
    EXPECT_EQ(pToneMapping->GetTint(), VColorRef(255, 200, 150));
    EXPECT_EQ(pToneMapping->GetMotionBlur(), 0.25f);
}

TEST(VDeferredRenderer, PostProcessorSettingsAndTheNodesOwnAreKept)
{
    // Three different numbers, so reading 2000 back from the middle also shows that the order is
    // kept.
    const float focus[3] = {1.0f, 2000.0f, 3.0f};
    Node().GetDepthOfField()->SetParameters(focus);
    float back[3];
    Node().GetDepthOfField()->GetParameters(back);
    EXPECT_EQ(back[1], 2000.0f);
    Node().GetSSAO()->SetSettings(1, 2);
    EXPECT_EQ(Node().GetSSAO()->GetFilterTechnique(), 1);
    EXPECT_EQ(Node().GetSSAO()->GetSampleSetting(), 2);
    Node().GetGlow()->SetActive(false);
    EXPECT_FALSE(Node().GetGlow()->IsActive());

    VDeferredRenderer& node = Node();
    node.SetShadowsEnabled(false);
    node.SetShadowMapSize(2048);
    node.SetShadowValue(2);
    node.SetShadowOffset(0.5f);
    node.SetLightShadowQuality(3);
    node.SetLightShadowSampleRadii(1.5f, 4.0f);
    node.SetRimLightActive(true);
    node.SetDepthFogDensity(0.02f);
    node.SetCoronaFade(100.0f, 900.0f);
    node.SetFOV(75.0f);
    EXPECT_FALSE(node.GetShadowsEnabled());
    EXPECT_EQ(node.GetShadowMapSize(), 2048);
    EXPECT_EQ(node.GetShadowValue(), 2);
    EXPECT_EQ(node.GetShadowOffset(), 0.5f);
    EXPECT_EQ(node.GetLightShadowQuality(), 3);
    // Index 0 is the first radius passed to SetLightShadowSampleRadii and index 1 the second.
    EXPECT_EQ(node.GetLightShadowSampleRadius(0), 1.5f);
    EXPECT_EQ(node.GetLightShadowSampleRadius(1), 4.0f);
    EXPECT_TRUE(node.IsRimLightActive());
    EXPECT_EQ(node.GetDepthFogDensity(), 0.02f);
    EXPECT_EQ(node.GetCoronaFadeStart(), 100.0f);
    EXPECT_EQ(node.GetCoronaFadeEnd(), 900.0f);
    // A single argument sets the horizontal angle only; the vertical one reads as 0.
    EXPECT_EQ(node.GetFOVX(), 75.0f);
    EXPECT_EQ(node.GetFOVY(), 0.0f);
}

TEST(VDeferredRenderer, TheGameAddsItsOwnPostProcessorsToTheNodeOnly)
{
    MessageCapture log;
    // Counted relative to the present number, since the node is shared and other tests may have
    // changed it.
    const int count = Node().GetPostProcessorCount();
    // The test holds its own reference, so the pointer stays valid after RemoveComponent has taken
    // the object off the node.
    VSmartPtr<EffectsTestPostProcessor> pOwn = new EffectsTestPostProcessor;
    SceneTestEntity entity;
    // An ordinary entity refuses a post-processor with one warning. The refusal must not leave it
    // attached, because the node has to accept the same object right after.
    EXPECT_FALSE(entity.AddComponent(pOwn.GetPtr()));
    EXPECT_EQ(log.Count(VMessageLevel::Warning), 1);
    EXPECT_TRUE(Node().AddPostProcessor(pOwn.GetPtr()));
    EXPECT_EQ(Node().GetPostProcessorCount(), count + 1);
    EXPECT_EQ(Node().GetPostProcessor<EffectsTestPostProcessor>(), pOwn.GetPtr());
    // Besides testing removal, this returns the shared node to the set of post-processors it had
    // before.
    Node().RemoveComponent(pOwn.GetPtr());
    EXPECT_EQ(Node().GetPostProcessor<EffectsTestPostProcessor>(), nullptr);
}

TEST(VTextureSettings, FilterAnisotropyAndLodBiasAreKept)
{
    VTextureSettings& textures = VTextureSettings::Instance();
    // Reads the starting value, so it has to come before the first change to these shared
    // settings.
    EXPECT_EQ(textures.GetDefaultFilterMode(), VTextureSettings::FILTER_TRILINEAR);
    textures.SetDefaultFilterMode(VTextureSettings::FILTER_ANISOTROPIC);
    textures.SetMaxAnisotropy(8.0f);
    textures.SetLodBias(-0.08f);
    // Pins the enumerator's numeric value to 8. It is unrelated to the maximum anisotropy, which
    // happens to be set to 8 as well.
    EXPECT_EQ(textures.GetDefaultFilterMode(), 8);
    EXPECT_EQ(textures.GetMaxAnisotropy(), 8.0f);
    EXPECT_EQ(textures.GetLodBias(), -0.08f);
    VFogSettings::Instance().SetFogRange(12000.0f);
    EXPECT_EQ(VFogSettings::Instance().GetFogRange(), 12000.0f);
}

} // namespace
