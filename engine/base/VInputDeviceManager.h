// Owns the engine's input devices and advances their snapshots once per engine frame; the
// back-ends and test scripts write into the devices it hands out.
#pragma once

#include "engine/base/VKeyboard.h"
#include "engine/base/VMouse.h"

class VInputDeviceManager
{
public:
    static VInputDeviceManager& Instance();

    VKeyboard& GetKeyboard() { return m_keyboard; }
    VMouse& GetMouse() { return m_mouse; }

    // Once per engine frame, before anything reads input.
    void UpdateDevices();
    // All devices back to nothing pressed and no movement, e.g. between tests or on focus loss.
    void ResetDevices();

private:
    VKeyboard m_keyboard;
    VMouse m_mouse;
};
