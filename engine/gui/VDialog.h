// A dialog: a window of controls in a GUI context, made from a layout file by the GUI manager
// (which creates the game's class by the name the layout gives) or in code. Its result is 0
// while it stays open; a non-zero result ends its modal show. The handlers are virtual and
// their base versions can be called first.
#pragma once

#include "engine/gui/VDlgControlBase.h"
#include "engine/gui/VItemEvent.h"
#include "engine/gui/VWindowBase.h"

#include <string>
#include <vector>

class IVGUIContext;

class VDialog : public VWindowBase
{
    V_DECLARE_TYPE(VDialog)

public:
    VDialog() = default;

    // Once the layout's controls are in place (CreateDialogInstance), before it is shown.
    virtual void OnInitDialog() {}
    // The base sets the dialog result to the control's own result when that is non-zero.
    virtual void OnItemClicked(VItemEvent* pEvent);
    virtual void OnItemDoubleClicked(VItemEvent* pEvent) { (void)pEvent; }
    virtual void OnValueChanged(VItemEvent* pEvent) { (void)pEvent; }
    // VGUIKeys codes: Escape 27, Return 13 always come here, even from a focused edit control.
    virtual void OnKeyPressed(int iKey) { (void)iKey; }
    void OnTick(float fTimeDiff) override;
    // The face, then the visible controls in their order.
    void OnPaint(IVRender2DInterface* pRI) override;

    void SetDialogResult(int iResult) { m_iDialogResult = iResult; }
    int GetDialogResult() const { return m_iDialogResult; }

    // The flag word the layout (and CreateDialogInstance's flags) gave.
    void SetDialogFlags(int iFlags) { m_iDialogFlags = iFlags; }
    int GetDialogFlags() const { return m_iDialogFlags; }

    IVGUIContext* GetContext() const { return m_pContext; }
    void SetContext(IVGUIContext* pContext) { m_pContext = pContext; }
    VDialog* GetParentDialog() const { return m_pParentDialog; }
    void SetParentDialog(VDialog* pParent) { m_pParentDialog = pParent; }
    // The layout file it came from; empty for one made in code.
    const std::string& GetFileName() const { return m_sFileName; }
    void SetFileName(const char* szFile) { m_sFileName = szFile ? szFile : ""; }

    // The dialog's own font; null: the GUI manager's default. Controls without a font use it.
    void SetFont(VisFont_cl* pFont) { m_spFont = pFont; }
    VisFont_cl* GetDialogFont() const { return m_spFont.GetPtr(); }
    VisFont_cl* GetFont(VWindowState eState) const override;

    // Controls, in painting order (the last on top). Adding holds a reference and sets the
    // control's parent; a control already on a dialog is refused (false).
    bool AddControl(VDlgControlBase* pControl);
    // Releases the dialog's reference; false when the control is not on it. Safe from inside
    // the control's own click handler.
    bool RemoveControl(VDlgControlBase* pControl);
    int GetControlCount() const { return static_cast<int>(m_controls.size()); }
    VDlgControlBase* GetControlAt(int iIndex) const;
    // By identifier (VGUIManager::GetID) or by name; null when there is none.
    VDlgControlBase* FindControl(int iID) const;
    VDlgControlBase* FindControl(const char* szName) const;
    template <class T> T* FindControl(const char* szName) const
    {
        VDlgControlBase* p = FindControl(szName);
        return p && p->IsOfType(&T::s_Type) ? static_cast<T*>(p) : nullptr;
    }
    // The visible, enabled control on top at a point in client pixels; null for none.
    VDlgControlBase* HitTest(float fAbsX, float fAbsY) const;

    // The control that gets the keys and text; null for none. It must be on this dialog.
    void SetFocusControl(VDlgControlBase* pControl);
    VDlgControlBase* GetFocusControl() const { return m_spFocus.GetPtr(); }

protected:
    ~VDialog() override;

private:
    int m_iDialogResult = 0;
    int m_iDialogFlags = 0;
    IVGUIContext* m_pContext = nullptr;
    VDialog* m_pParentDialog = nullptr;
    std::string m_sFileName;
    VSmartPtr<VisFont_cl> m_spFont;
    std::vector<VSmartPtr<VDlgControlBase>> m_controls;
    VSmartPtr<VDlgControlBase> m_spFocus;
};
