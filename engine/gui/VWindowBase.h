// What dialogs and their controls have in common: an identifier, a place and a size (as set
// and as the layout gave them), status bits, a look per state, and a parent they sit in.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/base/VTypedObject.h"
#include "engine/gui/VControlLook.h"

#include <string>

class IVRender2DInterface;
class VisFont_cl;

class VWindowBase : public VTypedObject, public VRefCounter
{
    V_DECLARE_TYPE(VWindowBase)

public:
    // Status bits: visible and enabled are those SetStatus (1 / 2, on) takes.
    static constexpr int STATUS_VISIBLE = 1;
    static constexpr int STATUS_ENABLED = 2;
    static constexpr int STATUS_SELECTED = 32;
    static constexpr int STATUS_MOUSEOVER = 0xF00;

    VWindowBase();

    // VGUIManager::GetID of the name; 0 for none.
    int GetID() const { return m_iID; }
    void SetID(int iID) { m_iID = iID; }
    const std::string& GetName() const { return m_sName; }
    // Also sets the identifier from the name.
    void SetName(const char* szName);

    void SetStatus(int iMask, bool bOn = true);
    int GetStatus() const { return m_iStatus; }
    bool IsStatusSet(int iMask) const { return (m_iStatus & iMask) != 0; }
    bool IsVisible() const { return IsStatusSet(STATUS_VISIBLE); }
    bool IsEnabled() const { return IsStatusSet(STATUS_ENABLED); }
    bool IsSelected() const { return IsStatusSet(STATUS_SELECTED); }
    bool IsMouseOver() const { return IsStatusSet(STATUS_MOUSEOVER); }
    void SetVisible(bool bOn) { SetStatus(STATUS_VISIBLE, bOn); }
    void SetEnabled(bool bOn) { SetStatus(STATUS_ENABLED, bOn); }
    void SetSelected(bool bOn) { SetStatus(STATUS_SELECTED, bOn); }
    // Disabled wins over selected, selected over mouse-over.
    VWindowState GetCurrentState() const;

    // Relative to the parent (a dialog's to its context's client area), in pixels.
    void SetPosition(float x, float y);
    float GetPosX() const { return m_fPosX; }
    float GetPosY() const { return m_fPosY; }
    void SetSize(float fWidth, float fHeight);
    float GetSizeX() const { return m_fSizeX; }
    float GetSizeY() const { return m_fSizeY; }
    // The values the layout file gave; SetLayout... also sets the current ones.
    void SetLayoutRect(float x, float y, float fWidth, float fHeight);
    float GetLayoutPosX() const { return m_fLayoutPosX; }
    float GetLayoutPosY() const { return m_fLayoutPosY; }
    float GetLayoutSizeX() const { return m_fLayoutSizeX; }
    float GetLayoutSizeY() const { return m_fLayoutSizeY; }
    // In the context's client pixels.
    float GetAbsPosX() const;
    float GetAbsPosY() const;
    bool ContainsPoint(float fAbsX, float fAbsY) const;

    VWindowBase* GetParent() const { return m_pParent; }
    void SetParent(VWindowBase* pParent) { m_pParent = pParent; }

    VControlLook& GetLook() { return m_look; }
    const VControlLook& GetLook() const { return m_look; }
    // The font of a state: the look's, else the parent's, else the GUI manager's default.
    virtual VisFont_cl* GetFont(VWindowState eState) const;

    virtual void OnTick(float fTimeDiff) { (void)fTimeDiff; }
    virtual void OnPaint(IVRender2DInterface* pRI) { (void)pRI; }

protected:
    ~VWindowBase() override = default;
    VWindowBase(const VWindowBase& other);
    // The face of the current state over the whole rectangle, when it has a picture or colour.
    void PaintFace(IVRender2DInterface* pRI) const;

private:
    int m_iID = 0;
    std::string m_sName;
    int m_iStatus = STATUS_VISIBLE | STATUS_ENABLED;
    float m_fPosX = 0.0f, m_fPosY = 0.0f, m_fSizeX = 0.0f, m_fSizeY = 0.0f;
    float m_fLayoutPosX = 0.0f, m_fLayoutPosY = 0.0f, m_fLayoutSizeX = 0.0f, m_fLayoutSizeY = 0.0f;
    VWindowBase* m_pParent = nullptr;
    VControlLook m_look;
};
