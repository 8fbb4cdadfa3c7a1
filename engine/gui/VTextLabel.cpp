/*
 * Paints the face, then the text broken to the label's width, keeping the broken lines between
 * frames.
 */
#include "engine/gui/VTextLabel.h"

#include "engine/gui/VisFont_cl.h"

V_IMPLEMENT_TYPE(VTextLabel, VDlgControlBase)

void VTextLabel::OnPaint(IVRender2DInterface* pRI)
{
    PaintFace(pRI);
    const VisFont_cl* pFont = GetFont(GetCurrentState());
    // The font is compared too, since a change of state can bring another one.
    if (GetText() != m_sLinesOf || GetSizeX() != m_fLinesWidth || pFont != m_pLinesFont) {
        m_sLinesOf = GetText();
        m_fLinesWidth = GetSizeX();
        m_pLinesFont = pFont;
        m_sLines = pFont ? pFont->WrapText(m_sLinesOf.c_str(), m_fLinesWidth) : m_sLinesOf;
    }
    PaintText(pRI, m_sLines);
}
