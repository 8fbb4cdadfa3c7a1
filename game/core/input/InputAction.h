// One named input action (forward, horn, openMap, ...) with its two bindings as Input.xml keeps
// them. The InputManager owns one per action in its group lists; gameplay blocks them, the
// vehicle input reads the car group's list directly.
#pragma once

#include <string>

class JoystickControl;

struct InputAction
{
    // Devices of a binding. A first binding of any other device means the engine's pad 0; a
    // second binding of DEVICE_GAME_CONTROLLER names a controller control by its data offset.
    static constexpr int DEVICE_NONE = 0;
    static constexpr int DEVICE_KEYBOARD = 1;
    static constexpr int DEVICE_MOUSE = 2;
    static constexpr int DEVICE_GAME_CONTROLLER = 3;

    struct Control
    {
        int device = DEVICE_NONE;
        int code = 0; // the engine's control code, or the controller control's data offset
    };

    std::string name; // also the element name in Input.xml
    std::string displayName;
    int index = 0;
    Control control1;
    Control control2;
    bool singleHit = false;
    JoystickControl* boundControl = nullptr;
    bool blocked = false;
};
