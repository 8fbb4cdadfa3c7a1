// A render context: where and how a camera's view is drawn. The main context is the screen; its
// camera position and rotation are also the default streaming reference. Other contexts paint a
// renderable texture with their render loop, seen through their own camera or another context's.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisMatrix3x3.h"

#include <cstdint>

class IVisRenderLoop_cl;
class IVisVisibilityCollector_cl;
class VTextureObject;

class VisRenderContext_cl : public VRefCounter
{
public:
    static constexpr int MAX_TEXTURE_SLOTS = 4;

    VisRenderContext_cl();
    // The main view draws what has bit 0 of its visible bitmask set: a first-person character
    // (18) or a vehicle hidden by its bits 0x13 stays out of it, other contexts may see them.
    static constexpr uint32_t MAIN_VIEW_FILTER_MASK = 0x1;
    static VisRenderContext_cl& GetMainRenderContext();
    // The context being rendered, the main one outside a render loop.
    static VisRenderContext_cl& GetCurrentContext();
    static void SetCurrentContext(VisRenderContext_cl* pContext);

    // A vertical field of view of 0 is derived from the horizontal one and the aspect ratio.
    void SetFOV(float fHorizontal, float fVertical = 0.0f);
    float GetFOVX() const { return m_fFovX; }
    float GetFOVY() const { return m_fFovY; }
    void SetClipPlanes(float fNear, float fFar);
    float GetNearClip() const { return m_fNear; }
    float GetFarClip() const { return m_fFar; }

    // The camera is this context's own, or the one of the context it was given.
    void SetCameraFrom(VisRenderContext_cl* pContext) { m_pCameraSource = pContext; }
    VisRenderContext_cl& GetCameraContext();
    const VisRenderContext_cl& GetCameraContext() const;
    void SetCameraPosition(float x, float y, float z);
    void SetCameraPosition(const float position[3])
    {
        SetCameraPosition(position[0], position[1], position[2]);
    }
    const float* GetCameraPosition() const;
    void GetCameraPosition(float position[3]) const;
    // Columns forward, side, up, as scene objects hold them.
    void SetCameraRotation(const VisMatrix3x3& rotation);
    const VisMatrix3x3& GetCameraRotation() const;
    // From the camera through a point of the screen (pixels from its top left; the screen is the
    // video mode's size), fLength world units long: a pick ray's direction.
    void GetTraceDirection(float fScreenX, float fScreenY, float fLength, float vDirection[3]) const;

    // Target 0 is the colour target; null means the screen. Each holds a reference.
    void SetRenderTarget(int iIndex, VTextureObject* pTexture);
    VTextureObject* GetRenderTarget(int iIndex = 0) const;
    void SetDepthStencilTarget(VTextureObject* pTexture);
    VTextureObject* GetDepthStencilTarget() const;
    // Textures the context's render loop samples.
    void SetTexture(int iSlot, VTextureObject* pTexture);
    VTextureObject* GetTexture(int iSlot) const;
    void SetUsedTextureSlots(int iCount) { m_iUsedTextureSlots = iCount; }
    int GetUsedTextureSlots() const { return m_iUsedTextureSlots; }

    void SetRenderLoop(IVisRenderLoop_cl* pLoop);
    IVisRenderLoop_cl* GetRenderLoop() const;
    void SetVisibilityCollector(IVisVisibilityCollector_cl* pCollector)
    {
        m_pVisibilityCollector = pCollector;
    }
    IVisVisibilityCollector_cl* GetVisibilityCollector() const { return m_pVisibilityCollector; }

    void SetUserData(void* pUserData) { m_pUserData = pUserData; }
    // Lower priorities render first.
    void SetPriority(float fPriority) { m_fPriority = fPriority; }
    float GetPriority() const { return m_fPriority; }
    void SetRenderFlags(int iFlags) { m_iRenderFlags = iFlags; }
    int GetRenderFlags() const { return m_iRenderFlags; }

    // Runs the render loop with this context current.
    void Execute();

protected:
    ~VisRenderContext_cl() override;

private:
    float m_fFovX = 90.0f;
    float m_fFovY = 0.0f;
    float m_fNear = 5.0f;
    float m_fFar = 32000.0f;
    float m_vCameraPosition[3] = {0, 0, 0};
    VisMatrix3x3 m_mCameraRotation;
    VisRenderContext_cl* m_pCameraSource = nullptr;

    VSmartPtr<VTextureObject> m_spTargets[MAX_TEXTURE_SLOTS];
    VSmartPtr<VTextureObject> m_spDepthStencil;
    VSmartPtr<VTextureObject> m_spTextures[MAX_TEXTURE_SLOTS];
    int m_iUsedTextureSlots = 0;
    VSmartPtr<IVisRenderLoop_cl> m_spRenderLoop;
    IVisVisibilityCollector_cl* m_pVisibilityCollector = nullptr;
    void* m_pUserData = nullptr;
    float m_fPriority = 0.0f;
    int m_iRenderFlags = 0;
};
