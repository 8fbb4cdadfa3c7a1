#include "engine/gui/VDialog.h"

#include "engine/base/VStringUtil.h"
#include "engine/gui/VGUIManager.h"

#include <algorithm>

V_IMPLEMENT_TYPE(VDialog, VWindowBase)

VDialog::~VDialog()
{
    for (const VSmartPtr<VDlgControlBase>& spControl : m_controls)
        spControl->SetParent(nullptr);
}

void VDialog::OnItemClicked(VItemEvent* pEvent)
{
    if (pEvent && pEvent->m_pItem && pEvent->m_pItem->GetDialogResult() != 0)
        SetDialogResult(pEvent->m_pItem->GetDialogResult());
}

void VDialog::OnTick(float fTimeDiff)
{
    // A control's tick may remove controls.
    const std::vector<VSmartPtr<VDlgControlBase>> controls = m_controls;
    for (const VSmartPtr<VDlgControlBase>& spControl : controls)
        spControl->OnTick(fTimeDiff);
}

void VDialog::OnPaint(IVRender2DInterface* pRI)
{
    PaintFace(pRI);
    for (const VSmartPtr<VDlgControlBase>& spControl : m_controls)
        if (spControl->IsVisible())
            spControl->OnPaint(pRI);
}

VisFont_cl* VDialog::GetFont(VWindowState eState) const
{
    if (VisFont_cl* pFont = GetLook().Get(eState).m_spFont.GetPtr())
        return pFont;
    return m_spFont ? m_spFont.GetPtr() : VGUIManager::GlobalManager().GetDefaultFont();
}

bool VDialog::AddControl(VDlgControlBase* pControl)
{
    if (!pControl || pControl->GetParent())
        return false;
    m_controls.emplace_back(pControl);
    pControl->SetParent(this);
    return true;
}

bool VDialog::RemoveControl(VDlgControlBase* pControl)
{
    const auto it = std::find(m_controls.begin(), m_controls.end(), pControl);
    if (it == m_controls.end())
        return false;
    // Whoever called may still be inside the control.
    const VSmartPtr<VDlgControlBase> spKeep = pControl;
    if (m_spFocus == pControl)
        SetFocusControl(nullptr);
    m_controls.erase(it);
    pControl->SetParent(nullptr);
    return true;
}

VDlgControlBase* VDialog::GetControlAt(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetControlCount() ? m_controls[size_t(iIndex)].GetPtr() : nullptr;
}

VDlgControlBase* VDialog::FindControl(int iID) const
{
    if (iID == 0)
        return nullptr;
    for (const VSmartPtr<VDlgControlBase>& spControl : m_controls)
        if (spControl->GetID() == iID)
            return spControl.GetPtr();
    return nullptr;
}

VDlgControlBase* VDialog::FindControl(const char* szName) const
{
    return FindControl(VGUIManager::GetID(szName));
}

VDlgControlBase* VDialog::HitTest(float fAbsX, float fAbsY) const
{
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        if ((*it)->IsVisible() && (*it)->IsEnabled() && (*it)->HitTest(fAbsX, fAbsY))
            return it->GetPtr();
    return nullptr;
}

void VDialog::SetFocusControl(VDlgControlBase* pControl)
{
    if (pControl && pControl->GetParent() != this)
        return;
    if (m_spFocus == pControl)
        return;
    const VSmartPtr<VDlgControlBase> spOld = m_spFocus;
    m_spFocus = pControl;
    if (spOld)
        spOld->OnFocusChanged(false);
    if (pControl)
        pControl->OnFocusChanged(true);
}
