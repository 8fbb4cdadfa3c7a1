// The GUI context of an in-cab device (the IBIS unit, the fare box): it paints its dialogs into
// a 1024 x 512 texture of its own, which it puts on a surface of the cab model, and moves a
// cursor of its own with the mouse while the camera is near the vehicle that carries the device.
// Only then are the mouse buttons reported to its dialogs, so a device farther away cannot be
// clicked.
#pragma once

#include "engine/core/VisEntityHandle.h"
#include "engine/gui/IVGUIContext.h"

class VTextureObject;
class VisBaseEntity_cl;
class VisSurface_cl;

class MonitorGUIContext : public IVGUIContext
{
public:
    static constexpr int TEXTURE_WIDTH = 1024;
    static constexpr int TEXTURE_HEIGHT = 512;
    static constexpr float ACTIVATION_DISTANCE = 200.0f;
    // Texture pixels the cursor moves per unit of the input manager's mouse value.
    static constexpr float CURSOR_SPEED = 5.0f;

    // The surface (may be null) shows the context's texture from now on.
    explicit MonitorGUIContext(VisSurface_cl* pSurface);

    // The vehicle that carries the device; without one the cursor never becomes active.
    void SetOwner(VisBaseEntity_cl* pOwner) { m_owner = pOwner; }
    VisBaseEntity_cl* GetOwner() const { return m_owner.Get(); }
    void SetMouseControl(bool bOn) { m_bMouseControl = bOn; }
    // True in the ticks in which the camera is near the owner.
    bool IsCursorActive() const { return m_bCursorActive; }
    float GetCursorX() const { return m_fCursorX; }
    float GetCursorY() const { return m_fCursorY; }
    VTextureObject* GetTexture() const;
    VisSurface_cl* GetSurface() const { return m_spSurface.GetPtr(); }

    void SetCursorPos(float x, float y) override;
    void OnTickFunction(float fTimeDiff) override;
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    void UpdateCursorPos(VGUIUserInfo_t& user) override;
    int GetButtonMask(VGUIUserInfo_t& user) override;

protected:
    ~MonitorGUIContext() override;

private:
    void UpdateCursor();
    bool IsCameraNear() const;

    VSmartPtr<VisRenderContext_cl> m_spRenderContext;
    float m_fCursorX = 0.0f;
    float m_fCursorY = 0.0f;
    bool m_bCursorActive = false;
    VSmartPtr<VisSurface_cl> m_spSurface;
    VisEntityHandle m_owner;
    bool m_bMouseControl = false;
};
