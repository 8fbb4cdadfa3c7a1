// The base of every control on a dialog: a text printed in the state's font and colour, the
// dialog result a click gives its dialog, and the mouse and keyboard handlers the context
// calls on it.
#pragma once

#include "engine/gui/VGUIUserInfo.h"
#include "engine/gui/VItemEvent.h"
#include "engine/gui/VWindowBase.h"

#include <string>

class VDialog;

class VDlgControlBase : public VWindowBase
{
    V_DECLARE_TYPE(VDlgControlBase)

public:
    VDlgControlBase() = default;

    void SetText(const char* szText) { m_sText = szText ? szText : ""; }
    const std::string& GetText() const { return m_sText; }
    // VisFont_cl::ALIGN_LEFT, ALIGN_CENTRE or ALIGN_RIGHT; the text is centred vertically.
    void SetTextAlignment(int iAlignment) { m_iTextAlignment = iAlignment; }
    int GetTextAlignment() const { return m_iTextAlignment; }
    // The text's extent in the normal state's font; 0 by 0 for no text.
    void GetTextSize(float& fWidth, float& fHeight) const;
    // The control's size becomes its text's.
    virtual void SizeToText();

    // Non-zero: a click on the control sets its dialog's result to this (VDialog::OnItemClicked).
    void SetDialogResult(int iResult) { m_iDialogResult = iResult; }
    int GetDialogResult() const { return m_iDialogResult; }

    // The dialog the control sits on; null before it is added.
    VDialog* GetDialog() const;

    // A copy that sits on no dialog yet; the caller adds it or releases it.
    virtual VDlgControlBase* Clone() const = 0;

    // Where the cursor is in client pixels; false lets the click pass as a miss.
    virtual bool HitTest(float fAbsX, float fAbsY) const { return ContainsPoint(fAbsX, fAbsY); }
    // A press of a mouse button on the control, before the dialog's OnItemClicked; false keeps
    // the dialog from being told (a disabled list item).
    virtual bool OnMouseDown(VItemEvent& event)
    {
        (void)event;
        return true;
    }
    // Every tick in which the cursor is over the control.
    virtual void OnMouseOver(const VGUIUserInfo_t& user) { (void)user; }
    // The cursor while a button that went down on this control is held.
    virtual void OnMouseDrag(const VGUIUserInfo_t& user) { (void)user; }
    virtual void OnMouseUp(const VGUIUserInfo_t& user) { (void)user; }
    // Whether the control takes the keyboard focus when clicked (edit controls).
    virtual bool WantsFocus() const { return false; }
    // Keys and typed text while the control has the focus; true when the control used the key.
    virtual bool OnKeyPressed(int iKey)
    {
        (void)iKey;
        return false;
    }
    virtual void OnTextInput(const char* szText) { (void)szText; }
    virtual void OnFocusChanged(bool bFocused) { (void)bFocused; }

    void OnPaint(IVRender2DInterface* pRI) override;

protected:
    VDlgControlBase(const VDlgControlBase& other) = default;
    // The text in the current state's font and colour, aligned in the rectangle.
    void PaintText(IVRender2DInterface* pRI, const std::string& text) const;

private:
    std::string m_sText;
    int m_iTextAlignment = 0;
    int m_iDialogResult = 0;
};
