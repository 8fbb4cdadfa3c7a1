// A steering wheel with pedals, a lever, three buttons and a hat as the engine's scripted
// joystick, with the data offsets the game gives its controls.
#pragma once

#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VJoystick.h"

#include <vector>

struct ScriptedWheel
{
    enum Object
    {
        WHEEL,
        THROTTLE,
        BRAKE,
        LEVER,
        BUTTON_1,
        BUTTON_2,
        BUTTON_3,
        HAT
    };
    // Buttons take one byte, everything else four, aligned.
    static constexpr int OFFSETS[] = {0, 4, 8, 12, 16, 17, 18, 20};
    static constexpr int DATA_SIZE = 24;

    static std::vector<VJoystickObjectInfo> Objects()
    {
        return {
            {VJoystickObjectType::AxisX, "Wheel", 0, 65535, -1},
            {VJoystickObjectType::AxisY, "Throttle", -32768, 32767, -1},
            {VJoystickObjectType::RotationZ, "Brake", 0, 1023, -1},
            {VJoystickObjectType::Slider, "Lever", 0, 65535, -1},
            {VJoystickObjectType::Button, "Button 1", 0, 0, -1},
            {VJoystickObjectType::Button, "Button 2", 0, 0, -1},
            {VJoystickObjectType::Button, "Button 3", 0, 0, -1},
            {VJoystickObjectType::Hat, "Hat 1", 0, 0, -1},
        };
    }

    static VJoystick& Device() { return VInputDeviceManager::Instance().GetJoystick(); }
    static void Attach(std::vector<VJoystickObjectInfo> objects = Objects())
    {
        Device().AttachScriptedDevice("Scripted wheel", std::move(objects));
    }
    static void Detach() { Device().DetachScriptedDevice(); }
    static void Send(int object, int raw) { Device().PostEvent(object, raw); }
    static void Press(int object, bool down) { Send(object, down ? VJoystick::BUTTON_DOWN : 0); }
};
