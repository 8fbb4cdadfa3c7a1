// A mirror surface (water, shop windows, vehicle mirrors) that renders the scene reflected at a
// resolution, with its own size, model, shader effect, clip distances and filter mask. Headless
// it is the state a renderer would draw the reflection with.
#pragma once

#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisSceneElement_cl.h"

#include <string>

class VCompiledEffect;

class VisMirror_cl : public VisSceneElement_cl
{
    V_DECLARE_TYPE(VisMirror_cl)

public:
    explicit VisMirror_cl(int iResolution);

    int GetResolution() const { return m_iResolution; }
    void SetSize(float fSizeX, float fSizeY);
    float GetSizeX() const { return m_fSizeX; }
    float GetSizeY() const { return m_fSizeY; }
    // The world box of its surface: a rectangle of its size in its own x-y plane, centred on its
    // position and turned by its rotation (a level water mirror's box is flat at its height).
    VisBoundingBox GetBoundingBox() const;
    // Holds a reference; null takes the effect away.
    void SetEffect(VCompiledEffect* pEffect);
    VCompiledEffect* GetEffect() const { return m_spEffect.GetPtr(); }
    // The mirror's surface shape; a plain rectangle of its size without one.
    void SetModelFile(const char* szFile) { m_sModelFile = szFile ? szFile : ""; }
    const std::string& GetModelFile() const { return m_sModelFile; }
    void SetFarClipDistance(float fDistance) { m_fFarClipDistance = fDistance; }
    float GetFarClipDistance() const { return m_fFarClipDistance; }
    void SetRenderFilterMask(uint32_t iMask) { m_iRenderFilterMask = iMask; }
    uint32_t GetRenderFilterMask() const { return m_iRenderFilterMask; }
    void SetFovScale(float fScale) { m_fFovScale = fScale; }
    float GetFovScale() const { return m_fFovScale; }
    // Moves the reflection's near clipping plane off the surface, against seams.
    void SetObliqueClippingPlaneOffset(float fOffset) { m_fObliqueClipOffset = fOffset; }
    float GetObliqueClippingPlaneOffset() const { return m_fObliqueClipOffset; }

protected:
    ~VisMirror_cl() override;

private:
    int m_iResolution;
    float m_fSizeX = 100.0f;
    float m_fSizeY = 100.0f;
    VSmartPtr<VCompiledEffect> m_spEffect;
    std::string m_sModelFile;
    float m_fFarClipDistance = 0.0f;
    uint32_t m_iRenderFilterMask = VISIBLE_ALL;
    float m_fFovScale = 1.0f;
    float m_fObliqueClipOffset = 0.0f;
};
