#include "game/core/input/LinearAxisControl.h"

#include <algorithm>
#include <cmath>

void LinearAxisControl::Configure(int iMinimum, int iMaximum, float fDeadFraction)
{
    minimum = iMinimum;
    maximum = iMaximum;
    const float deadFraction = std::clamp(fDeadFraction, 0.0f, MAX_DEAD_FRACTION);
    const float range = float(iMaximum) - float(iMinimum);
    centre = (float(iMaximum) + float(iMinimum)) * 0.5f;
    positiveRange = float(iMaximum) - centre;
    negativeRange = float(iMinimum) - centre;
    deadBand = range * deadFraction;
    // An empty or inverted range reads 0 rather than dividing by nothing.
    scale = positiveRange - deadBand > 0.0f ? 1.0f / (positiveRange - deadBand) : 0.0f;
}

void LinearAxisControl::Reset()
{
    JoystickControl::Reset();
    pedalValue = 0.0f;
}

void LinearAxisControl::Update(int iRaw)
{
    JoystickControl::Update(iRaw);
    value = CentredValue(float(iRaw) - centre);
    pedalValue = PedalValue(iRaw);
}

// The negative side uses the positive side's scale: the ranges are symmetric about the centre.
float LinearAxisControl::CentredValue(float fOffset) const
{
    if (std::fabs(fOffset) <= deadBand)
        return 0.0f;
    if (fOffset > 0.0f)
        return (std::min(fOffset, positiveRange) - deadBand) * scale;
    return (std::max(fOffset, negativeRange) + deadBand) * scale;
}

// Measured from the maximum, so that a range reaching below zero reads 1 to 0 like one from zero.
float LinearAxisControl::PedalValue(int iRaw) const
{
    if (maximum <= minimum)
        return 0.0f;
    return std::clamp((float(maximum) - float(iRaw)) / (float(maximum) - float(minimum)), 0.0f, 1.0f);
}
