// What the input settings menu's APPLY changes in the InputManager, taken before it: every
// action's two bindings and controller control, the mouse sensitivities and flags and the wheel
// threshold, given back when Input.xml could not be written.
#pragma once

#include "game/core/input/InputAction.h"

#include <vector>

class InputBindingsSnapshot
{
public:
    InputBindingsSnapshot();
    // The InputManager as it was, its maps built again.
    void Restore() const;

private:
    struct Action
    {
        InputAction* action;
        InputAction::Control control1, control2;
        JoystickControl* boundControl;
    };
    std::vector<Action> m_actions;
    float m_fMouseX, m_fMouseY, m_fMouseZ;
    int m_iMouseFlags;
    float m_fWheelThreshold;
};
