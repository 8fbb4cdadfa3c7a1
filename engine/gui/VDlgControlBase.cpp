/*
 * Measures and paints a control's text and finds the dialog it sits on. OnPaint draws the face
 * first and the text over it; PaintText takes font and colour from the current state.
 */
#include "engine/gui/VDlgControlBase.h"

#include "engine/gui/VDialog.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VisFont_cl.h"

V_IMPLEMENT_ABSTRACT_TYPE(VDlgControlBase, VWindowBase)

void VDlgControlBase::GetTextSize(float& fWidth, float& fHeight) const
{
    // Measures with the normal state's font whatever the current state is, so the size does not
    // change under the cursor.
    GetFont(VWindowState::Normal)->GetTextDimension(m_sText.c_str(), fWidth, fHeight);
}

void VDlgControlBase::SizeToText()
{
    float fWidth = 0.0f, fHeight = 0.0f;
    GetTextSize(fWidth, fHeight);
    SetSize(fWidth, fHeight);
}

VDialog* VDlgControlBase::GetDialog() const
{
    VWindowBase* pParent = GetParent();
    return pParent && pParent->IsOfType(&VDialog::s_Type) ? static_cast<VDialog*>(pParent) : nullptr;
}

void VDlgControlBase::OnPaint(IVRender2DInterface* pRI)
{
    PaintFace(pRI);
    PaintText(pRI, m_sText);
}

void VDlgControlBase::PaintText(IVRender2DInterface* pRI, const std::string& text) const
{
    if (text.empty())
        return;
    const VWindowState eState = GetCurrentState();
    const VisFont_cl* pFont = GetFont(eState);
    float fWidth = 0.0f, fHeight = 0.0f;
    pFont->GetTextDimension(text.c_str(), fWidth, fHeight);
    const float x = GetAbsPosX() + pFont->GetTextPositionOfs(text.c_str(), GetSizeX(), m_iTextAlignment);
    // Centres the text vertically: a control 40 high with text 16 high starts it 12 below the top.
    const float y = GetAbsPosY() + (GetSizeY() - fHeight) * 0.5f;
    pFont->PrintText(pRI, x, y, text.c_str(), GetLook().Get(eState).m_textColor,
                     VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha));
}
