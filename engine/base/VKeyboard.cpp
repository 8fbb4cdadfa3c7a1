/*
 * Keeps typed text in two stages beside the key states: AddText appends to a pending string, and
 * Update moves that into the frame's string, replacing the previous frame's text.
 */
#include "engine/base/VKeyboard.h"

VKeyboard::VKeyboard() : VInputDevice("Keyboard") {}

void VKeyboard::SetControlState(int code, float value)
{
    if (IsKeyCode(code))
        WriteLive(code, value);
}

void VKeyboard::SetKeyDown(int code, bool down)
{
    SetControlState(code, down ? 1.0f : 0.0f);
}

void VKeyboard::AddText(const char* szText)
{
    if (szText)
        m_sPendingText += szText;
}

void VKeyboard::Update()
{
    VInputDevice::Update();
    m_sFrameText = std::move(m_sPendingText);
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    m_sPendingText.clear();
}

void VKeyboard::Reset()
{
    VInputDevice::Reset();
    m_sPendingText.clear();
    m_sFrameText.clear();
}
