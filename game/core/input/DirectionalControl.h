// A controller's point-of-view hat: its angle in hundredths of a degree clockwise from straight
// up while pushed, 0 while centred so that an action bound to it is off then. Straight up reads
// a full turn (36000), so that it too is "pushed".
#pragma once

#include "game/core/input/JoystickControl.h"

class DirectionalControl : public JoystickControl
{
public:
    static constexpr int CENTRED_MASK = 0xFFFF;
    static constexpr float FULL_TURN = 36000.0f;

    DirectionalControl() : JoystickControl(TYPE_DIRECTIONAL) {}
    void Update(int iRaw) override;

    int divisor = 1;
};
