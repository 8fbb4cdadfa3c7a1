/*
 * Keeps the single renderer node, which is built with its post-processors on first use and then
 * shared by all callers. Post-processors are stored as components of the node and looked up by
 * type on each request, so nothing needs updating when one is added. Render targets are made on
 * demand and remade when the video mode's size changes. Field of view calls go straight to the
 * main render context, while the other settings are plain values held by the node.
 */
#include "engine/effects/VDeferredRenderer.h"

#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisRenderContextManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/effects/VPostProcessDepthOfField.h"
#include "engine/effects/VPostProcessGlow.h"
#include "engine/effects/VPostProcessSSAO.h"
#include "engine/effects/VPostProcessToneMapping.h"
#include "engine/effects/VTimeOfDay.h"

V_IMPLEMENT_TYPE(VDeferredRenderer, VisTypedEngineObject_cl)

namespace {

VDeferredRenderer* CreateRendererNode()
{
    auto* pNode = new VDeferredRenderer;
    pNode->AddPostProcessor(new VPostProcessToneMapping);
    pNode->AddPostProcessor(new VPostProcessDepthOfField);
    pNode->AddPostProcessor(new VPostProcessSSAO);
    pNode->AddPostProcessor(new VPostProcessGlow);
    return pNode;
}

// Switches only what GetActiveRendererNode returns. The node itself, with its settings and
// components, stays reachable through GetRendererNode.
bool g_bDeferredRendering = true;

} // namespace

VDeferredRenderer::VDeferredRenderer() : m_spTimeOfDay(new VTimeOfDay) {}

VDeferredRenderer::~VDeferredRenderer() = default;

VDeferredRenderer& VDeferredRenderer::GetRendererNode()
{
    // Never destroyed: the game may add post-processors whose code is gone at process exit.
    static VDeferredRenderer* s_pNode = CreateRendererNode();
    return *s_pNode;
}

VDeferredRenderer* VDeferredRenderer::GetActiveRendererNode()
{
    // While rendering is enabled, the first call here also creates the node.
    return g_bDeferredRendering ? &GetRendererNode() : nullptr;
}

void VDeferredRenderer::SetDeferredRenderingEnabled(bool bEnabled)
{
    g_bDeferredRendering = bEnabled;
}

VisRenderContext_cl& VDeferredRenderer::GetReferenceContext() const
{
    return VisRenderContext_cl::GetMainRenderContext();
}

VisRenderContextManager& VDeferredRenderer::GetContextContainer() const
{
    return VisRenderContextManager::PostProcessing();
}

// Returns the target held in spTarget, first replacing it if it is missing or no longer matches
// the video mode. The node's smart pointer owns the texture, so callers should ask again each time
// instead of keeping the raw pointer across a mode change.
VTextureObject* VDeferredRenderer::GetOrCreateTarget(VSmartPtr<VTextureObject>& spTarget, const char* szName,
                                                     unsigned iFlags)
{
    const VVideoConfig& video = VVideo::GetConfig();
    // A 1280x720 target is reused while the mode stays 1280x720. After a change to 1920x1080 the
    // width differs, so a new texture replaces it and the node's reference to the old one is
    // dropped.
    if (!spTarget || spTarget->GetWidth() != video.m_iXRes || spTarget->GetHeight() != video.m_iYRes) {
        spTarget = VTextureManager::Instance().CreateRenderableTexture(szName, video.m_iXRes, video.m_iYRes);
        // If creation yields null, the flags are skipped, null is returned and the next call tries
        // again.
        if (spTarget)
            spTarget->AddFlags(iFlags);
    }
    return spTarget.GetPtr();
}

VTextureObject* VDeferredRenderer::GetGBuffer(int iIndex)
{
    // Index 0 is the only texture kept here; any other index gives null, so callers must check the
    // result.
    return iIndex == 0 ? GetOrCreateTarget(m_spSceneColor, "<SceneColor>", VTextureObject::FLAG_SCENE_COLOR)
                       : nullptr;
}

// The scene is drawn on screen, so what is drawn into the final target lands there too.
VTextureObject* VDeferredRenderer::GetFinalTargetTexture()
{
    return GetOrCreateTarget(m_spFinalTarget, "<FinalTarget>", VTextureObject::FLAG_SCREEN);
}

VTextureObject* VDeferredRenderer::GetDepthStencilTarget()
{
    return GetOrCreateTarget(m_spDepthStencil, "<DepthStencil>", 0);
}

void VDeferredRenderer::SetTimeOfDay(VTimeOfDay* pTimeOfDay)
{
    m_spTimeOfDay = pTimeOfDay;
}

bool VDeferredRenderer::AddPostProcessor(VPostProcessingBaseComponent* pPostProcessor)
{
    return AddComponent(pPostProcessor);
}

VPostProcessingBaseComponent* VDeferredRenderer::GetPostProcessor(const VType* pType) const
{
    IVObjectComponent* pComponent = FindComponent(pType);
    // The type is checked before the downcast because static_cast does no check of its own, and
    // the lookup takes any VType, including one that is not a post-processor.
    return pComponent && pComponent->IsOfType(&VPostProcessingBaseComponent::s_Type)
               ? static_cast<VPostProcessingBaseComponent*>(pComponent)
               : nullptr;
}

VPostProcessToneMapping* VDeferredRenderer::GetToneMapping() const
{
    return GetPostProcessor<VPostProcessToneMapping>();
}

VPostProcessDepthOfField* VDeferredRenderer::GetDepthOfField() const
{
    return GetPostProcessor<VPostProcessDepthOfField>();
}

VPostProcessSSAO* VDeferredRenderer::GetSSAO() const
{
    return GetPostProcessor<VPostProcessSSAO>();
}

VPostProcessGlow* VDeferredRenderer::GetGlow() const
{
    return GetPostProcessor<VPostProcessGlow>();
}

void VDeferredRenderer::SetLightShadowSampleRadii(float fFirst, float fSecond)
{
    // GetLightShadowSampleRadius reads the first value for index 0 and the second for any other
    // index.
    m_vSampleRadii[0] = fFirst;
    m_vSampleRadii[1] = fSecond;
}

void VDeferredRenderer::SetCoronaFade(float fStart, float fEnd)
{
    m_fCoronaFadeStart = fStart;
    m_fCoronaFadeEnd = fEnd;
}

void VDeferredRenderer::SetFOV(float fHorizontal, float fVertical)
{
    GetReferenceContext().SetFOV(fHorizontal, fVertical);
}

float VDeferredRenderer::GetFOVX() const
{
    return GetReferenceContext().GetFOVX();
}

float VDeferredRenderer::GetFOVY() const
{
    return GetReferenceContext().GetFOVY();
}
