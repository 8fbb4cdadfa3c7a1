// The renderer node: the deferred renderer's settings (shadows, lights' shadow sampling, rim
// light, depth fog, corona fades, field of view), its time of day and its post-processors, found
// by class. There is one node; it starts with tone mapping, depth of field, SSAO and glow.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisTypedEngineObject_cl.h"

class VPostProcessingBaseComponent;
class VPostProcessToneMapping;
class VPostProcessDepthOfField;
class VPostProcessSSAO;
class VPostProcessGlow;
class VTimeOfDay;
class VTextureObject;
class VisRenderContext_cl;
class VisRenderContextManager;

class VDeferredRenderer : public VisTypedEngineObject_cl
{
    V_DECLARE_TYPE(VDeferredRenderer)

public:
    VDeferredRenderer();
    ~VDeferredRenderer() override;

    static VDeferredRenderer& GetRendererNode();
    // The node the engine renders with: the deferred node, or null while deferred rendering is
    // switched off (a renderer without it, or a test of a game's fallback).
    static VDeferredRenderer* GetActiveRendererNode();
    static void SetDeferredRenderingEnabled(bool bEnabled);

    // Null once removed; the node holds a reference to the one it has.
    VTimeOfDay* GetTimeOfDay() const { return m_spTimeOfDay.GetPtr(); }
    void SetTimeOfDay(VTimeOfDay* pTimeOfDay);

    // The context the scene is rendered with (the main one), the container of the node's
    // post-processing contexts, and the node's targets: the finished scene's colour (texture 0),
    // the final target and its depth-stencil, sized to the video mode.
    VisRenderContext_cl& GetReferenceContext() const;
    VisRenderContextManager& GetContextContainer() const;
    VTextureObject* GetGBuffer(int iIndex);
    VTextureObject* GetFinalTargetTexture();
    VTextureObject* GetDepthStencilTarget();

    // False (with a warning) when the post-processor refuses the node or is already on it.
    bool AddPostProcessor(VPostProcessingBaseComponent* pPostProcessor);
    int GetPostProcessorCount() const { return GetComponentCount(); }
    // The first post-processor of the class or one derived from it; null when there is none.
    VPostProcessingBaseComponent* GetPostProcessor(const VType* pType) const;
    template <class T> T* GetPostProcessor() const { return static_cast<T*>(GetPostProcessor(&T::s_Type)); }
    VPostProcessToneMapping* GetToneMapping() const;
    VPostProcessDepthOfField* GetDepthOfField() const;
    VPostProcessSSAO* GetSSAO() const;
    VPostProcessGlow* GetGlow() const;

    void SetShadowsEnabled(bool bEnabled) { m_bShadows = bEnabled; }
    bool GetShadowsEnabled() const { return m_bShadows; }
    void SetShadowMapSize(int iSize) { m_iShadowMapSize = iSize; }
    int GetShadowMapSize() const { return m_iShadowMapSize; }
    void SetShadowValue(int iValue) { m_iShadowValue = iValue; }
    int GetShadowValue() const { return m_iShadowValue; }
    void SetShadowOffset(float fOffset) { m_fShadowOffset = fOffset; }
    float GetShadowOffset() const { return m_fShadowOffset; }
    // How far from the camera shadows are drawn, in world units.
    void SetShadowRange(float fRange) { m_fShadowRange = fRange; }
    float GetShadowRange() const { return m_fShadowRange; }

    void SetLightShadowQuality(int iQuality) { m_iLightShadowQuality = iQuality; }
    int GetLightShadowQuality() const { return m_iLightShadowQuality; }
    void SetLightShadowSampleRadii(float fFirst, float fSecond);
    float GetLightShadowSampleRadius(int iIndex) const { return m_vSampleRadii[iIndex == 0 ? 0 : 1]; }

    void SetRimLightActive(bool bActive) { m_bRimLight = bActive; }
    bool IsRimLightActive() const { return m_bRimLight; }
    void SetDepthFogDensity(float fDensity) { m_fDepthFogDensity = fDensity; }
    float GetDepthFogDensity() const { return m_fDepthFogDensity; }
    void SetCoronaFade(float fStart, float fEnd);
    float GetCoronaFadeStart() const { return m_fCoronaFadeStart; }
    float GetCoronaFadeEnd() const { return m_fCoronaFadeEnd; }
    // The reference context's field of view, which is the one drawn: the node keeps none of its own.
    // A vertical field of view of 0 is derived from the horizontal one.
    void SetFOV(float fHorizontal, float fVertical = 0.0f);
    float GetFOVX() const;
    float GetFOVY() const;

private:
    VTextureObject* GetOrCreateTarget(VSmartPtr<VTextureObject>& spTarget, const char* szName,
                                      unsigned iFlags);

    VSmartPtr<VTextureObject> m_spSceneColor;
    VSmartPtr<VTextureObject> m_spFinalTarget;
    VSmartPtr<VTextureObject> m_spDepthStencil;
    bool m_bShadows = true;
    int m_iShadowMapSize = 1024;
    int m_iShadowValue = 0;
    float m_fShadowOffset = 0.0f;
    float m_fShadowRange = 3500.0f;
    VSmartPtr<VTimeOfDay> m_spTimeOfDay;
    int m_iLightShadowQuality = 0;
    float m_vSampleRadii[2] = {1.0f, 1.0f};
    bool m_bRimLight = false;
    float m_fDepthFogDensity = 0.0f;
    float m_fCoronaFadeStart = 0.0f;
    float m_fCoronaFadeEnd = 0.0f;
};
