// What the driver of a road vehicle does with its controls in one frame. The player's input fills
// it at the frame's early update, once the input is read and before the think functions; the AI
// controller fills it in the vehicle's own step. The vehicle's think takes it from there to the
// wheels, so a key reaches them in the frame it goes down.
#pragma once

#include "game/core/input/InputActions.h"

#include <array>

struct DriverControls
{
    // By car action: a pedal or a steering key reads how far it is pressed while it is held, a
    // switch reads non-zero in the frame it is pressed.
    std::array<float, CAR_ACTION_COUNT> actions = {};
    // A game controller's pedals, 0 released to 1 floored, and its steering, -1 full left to 1 full
    // right, where the throttle, brake or steering actions are bound to its axes; 0 otherwise. The
    // AI steers with the same setting.
    float throttlePedal = 0.0f;
    float brakePedal = 0.0f;
    float steering = 0.0f;
    // The interaction group's "resetPosition".
    bool resetPosition = false;

    bool IsPressed(CarAction action) const { return actions[action] != 0.0f; }

    // The player's input of this frame.
    static DriverControls FromPlayerInput();
};
