// A controller slider (a throttle lever, a clutch): 0 over the lowest sixteenth of its travel,
// rising to 1 at its maximum.
#pragma once

#include "game/core/input/JoystickControl.h"

class SliderControl : public JoystickControl
{
public:
    static constexpr float LOWER_DEAD_FRACTION = 0.0625f;

    SliderControl() : JoystickControl(TYPE_SLIDER) {}

    void Configure(int iMinimum, int iMaximum);
    void Update(int iRaw) override;

    int maximum = 0;
    float lowerDeadBand = 0.0f;
    float scale = 0.0f;
};
