/*
 * Edits one line of UTF-8 text with a caret counted in characters. Each change decodes the text to
 * UTF-32, alters it there and encodes it back through SetText, so an index never falls inside a
 * multi-byte character. Typed text comes in through OnTextInput and Insert, while OnKeyPressed
 * handles deleting and caret moves.
 */
#include "engine/gui/VEditControl.h"

#include "engine/core/IVRender2DInterface.h"
#include "engine/gui/VGUIKeys.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VUtf8.h"
#include "engine/gui/VisFont_cl.h"

#include <algorithm>

V_IMPLEMENT_TYPE(VEditControl, VDlgControlBase)

namespace {

// Control characters never go into a text field, whatever it allows.
bool IsPrintable(char32_t c)
{
    return c >= 32 && c != 127 && !(c >= 0x80 && c < 0xA0);
}

} // namespace

void VEditControl::SetMaxLength(int iLength)
{
    m_iMaxLength = std::max(iLength, 0);
    // Setting the text again cuts it to the new limit and moves the caret to the end.
    SetEditText(GetText().c_str());
}

void VEditControl::SetAllowedCharacters(const char* szCharacters)
{
    m_sAllowed = szCharacters ? szCharacters : "";
}

bool VEditControl::IsAllowed(char32_t c) const
{
    if (!IsPrintable(c))
        return false;
    return m_sAllowed.empty() || VUtf8::Decode(m_sAllowed).find(c) != std::u32string::npos;
}

void VEditControl::SetEditText(const char* szText)
{
    std::u32string text = VUtf8::Decode(szText ? szText : "");
    if (m_iMaxLength > 0 && int(text.size()) > m_iMaxLength)
        text.resize(size_t(m_iMaxLength));
    SetText(VUtf8::Encode(text).c_str());
    m_iCaret = int(text.size());
}

void VEditControl::Insert(char32_t c)
{
    std::u32string text = VUtf8::Decode(GetText());
    if (!IsAllowed(c) || (m_iMaxLength > 0 && int(text.size()) >= m_iMaxLength))
        return;
    // SetText can shorten the text without touching the caret, so the caret is brought back into
    // range before it is used as an index.
    m_iCaret = std::clamp(m_iCaret, 0, int(text.size()));
    // With "abc" and the caret at 1, inserting x gives "axbc" and the caret moves to 2.
    text.insert(text.begin() + m_iCaret, c);
    ++m_iCaret;
    SetText(VUtf8::Encode(text).c_str());
}

void VEditControl::OnTextInput(const char* szText)
{
    for (char32_t c : VUtf8::Decode(szText ? szText : ""))
        Insert(c);
}

bool VEditControl::OnKeyPressed(int iKey)
{
    std::u32string text = VUtf8::Decode(GetText());
    const int iCount = int(text.size());
    m_iCaret = std::clamp(m_iCaret, 0, iCount);
    switch (iKey) {
    case VGUIKeys::BACKSPACE:
        // Backspace steps back first, then erases there: "abc" with the caret at 2 loses the b and
        // leaves the caret at 1.
        if (m_iCaret > 0)
            text.erase(size_t(--m_iCaret), 1);
        break;
    case VGUIKeys::DEL:
        if (m_iCaret < iCount)
            text.erase(size_t(m_iCaret), 1);
        break;
    case VGUIKeys::LEFT:
        m_iCaret = std::max(m_iCaret - 1, 0);
        return true;
    case VGUIKeys::RIGHT:
        m_iCaret = std::min(m_iCaret + 1, iCount);
        return true;
    case VGUIKeys::HOME:
        m_iCaret = 0;
        return true;
    case VGUIKeys::END:
        m_iCaret = iCount;
        return true;
    default:
        // Printable keys come as typed text; they are the field's alone.
        return iKey >= VGUIKeys::SPACE && iKey < VGUIKeys::LEFT;
    }
    // Backspace and Delete arrive here, and they count as used even when there was nothing to
    // erase.
    SetText(VUtf8::Encode(text).c_str());
    return true;
}

void VEditControl::OnPaint(IVRender2DInterface* pRI)
{
    PaintFace(pRI);
    const VWindowState eState = GetCurrentState();
    const VisFont_cl* pFont = GetFont(eState);
    // Uses the font's height and not the text's, so the line stays put while the text changes.
    const float y = GetAbsPosY() + (GetSizeY() - pFont->GetFontHeight()) * 0.5f;
    const VColorRef color = GetLook().Get(eState).m_textColor;
    const VSimpleRenderState_t state = VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha);
    // Printed from the left edge whatever the alignment; the caret position below is measured from
    // the same edge.
    pFont->PrintText(pRI, GetAbsPosX(), y, GetText().c_str(), color, state);
    if (!m_bFocused)
        return;
    // The caret: a thin bar after the characters before it.
    const std::string before = VUtf8::Encode(VUtf8::Decode(GetText()).substr(0, size_t(m_iCaret)));
    float fWidth = 0.0f, fHeight = 0.0f;
    pFont->GetTextDimension(before.c_str(), fWidth, fHeight);
    const float x = GetAbsPosX() + fWidth;
    pRI->DrawSolidQuad(x, y, x + 2.0f, y + pFont->GetFontHeight(), color, state);
}
