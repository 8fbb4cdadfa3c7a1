// The keyboard: one control per key code in the keyboard range of VInputCodes.h, written by the
// back-end's key events or by a test script, read through the per-frame snapshot.
#pragma once

#include "engine/base/VInputDevice.h"

#include <string>

class VKeyboard : public VInputDevice
{
public:
    VKeyboard();

    static bool IsKeyCode(int code) { return code >= VINPUT_KEYBOARD_FIRST && code <= VINPUT_KEYBOARD_LAST; }

    // Codes outside the keyboard range are ignored.
    void SetControlState(int code, float value) override;
    void SetKeyDown(int code, bool down);
    // In this frame's snapshot.
    bool IsKeyDown(int code) const { return GetControlValue(code) > 0.0f; }

    // Text typed (UTF-8), as the platform composes it from the keys; collected until the next
    // Update, then readable for that frame.
    void AddText(const char* szText);
    const std::string& GetFrameText() const { return m_sFrameText; }

    void Update() override;
    void Reset() override;

private:
    std::string m_sPendingText;
    std::string m_sFrameText;
};
