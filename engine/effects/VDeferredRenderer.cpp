#include "engine/effects/VDeferredRenderer.h"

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
    return g_bDeferredRendering ? &GetRendererNode() : nullptr;
}

void VDeferredRenderer::SetDeferredRenderingEnabled(bool bEnabled)
{
    g_bDeferredRendering = bEnabled;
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
    m_fFovX = fHorizontal;
    m_fFovY = fVertical;
}
