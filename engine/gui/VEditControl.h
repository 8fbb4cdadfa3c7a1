// A one-line text field: takes the keyboard focus when clicked, then the typed text (only the
// allowed characters, up to the maximum length), Backspace, Delete, Left, Right, Home and End.
// Return and Escape go on to the dialog's OnKeyPressed.
#pragma once

#include "engine/gui/VDlgControlBase.h"

class VEditControl : public VDlgControlBase
{
    V_DECLARE_TYPE(VEditControl)

public:
    VEditControl() = default;
    VDlgControlBase* Clone() const override { return new VEditControl(*this); }

    // 0: no limit. Counted in characters; a longer text is cut.
    void SetMaxLength(int iLength);
    int GetMaxLength() const { return m_iMaxLength; }
    // Empty: every printable character. Otherwise only these (UTF-8).
    void SetAllowedCharacters(const char* szCharacters);
    const std::string& GetAllowedCharacters() const { return m_sAllowed; }
    bool IsAllowed(char32_t c) const;
    // Replaces the text (cut to the maximum length) and puts the caret at its end.
    void SetEditText(const char* szText);
    // The caret, in characters from the start.
    int GetCaret() const { return m_iCaret; }
    bool HasFocus() const { return m_bFocused; }

    bool WantsFocus() const override { return true; }
    bool OnKeyPressed(int iKey) override;
    void OnTextInput(const char* szText) override;
    void OnFocusChanged(bool bFocused) override { m_bFocused = bFocused; }
    void OnPaint(IVRender2DInterface* pRI) override;

protected:
    VEditControl(const VEditControl& other) = default;

private:
    void Insert(char32_t c);

    int m_iMaxLength = 0;
    std::string m_sAllowed;
    int m_iCaret = 0;
    bool m_bFocused = false;
};
