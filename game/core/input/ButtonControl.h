// A controller button: 1 while held, 0 otherwise.
#pragma once

#include "engine/base/VJoystick.h"
#include "game/core/input/JoystickControl.h"

class ButtonControl : public JoystickControl
{
public:
    ButtonControl() : JoystickControl(TYPE_BUTTON) {}
    void Update(int iRaw) override;

    int mask = VJoystick::BUTTON_DOWN;
};
