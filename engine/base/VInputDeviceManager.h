// Owns the engine's input devices and advances their snapshots once per engine frame; the
// back-ends and test scripts write into the devices it hands out. The game controller is
// buffered and drained by the game itself, so the frame leaves it alone.
#pragma once

#include "engine/base/VJoystick.h"
#include "engine/base/VKeyboard.h"
#include "engine/base/VMouse.h"
#include "engine/base/VPad.h"

class VInputDeviceManager
{
public:
    static VInputDeviceManager& Instance();

    VKeyboard& GetKeyboard() { return m_keyboard; }
    VMouse& GetMouse() { return m_mouse; }
    VPad& GetPad() { return m_pad; }
    VJoystick& GetJoystick() { return m_joystick; }

    // Once per engine frame, before anything reads input.
    void UpdateDevices();
    // All devices back to nothing pressed and no movement, e.g. between tests or on focus loss.
    void ResetDevices();

private:
    VKeyboard m_keyboard;
    VMouse m_mouse;
    VPad m_pad;
    VJoystick m_joystick;
};
