#include "game/core/input/SliderControl.h"

#include <algorithm>

void SliderControl::Configure(int iMinimum, int iMaximum)
{
    maximum = iMaximum;
    lowerDeadBand = float(iMinimum) + (float(iMaximum) - float(iMinimum)) * LOWER_DEAD_FRACTION;
    // Scaled over the travel above the dead band, so a range below zero also ends at 1.
    const float travel = float(iMaximum) - lowerDeadBand;
    scale = travel > 0.0f ? 1.0f / travel : 0.0f;
}

void SliderControl::Update(int iRaw)
{
    JoystickControl::Update(iRaw);
    if (float(iRaw) <= lowerDeadBand)
        value = 0.0f;
    else
        value = (std::min(float(iRaw), float(maximum)) - lowerDeadBand) * scale;
}
