#include "engine/physics/vPhysXWheelShape.h"

#include <cmath>

namespace {

// 0 at 0, 1 at 1, level at 1: the rise to the extremum keeps a slope at 0.
float Rise(float t)
{
    return 1.5f * t - 0.5f * t * t * t;
}

// 0 at 0, 1 at 1, level at both ends: the fall from the extremum to the asymptote.
float Ease(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

float vPhysXTireFunction::Evaluate(float fSlip) const
{
    if (!std::isfinite(fSlip) || fSlip == 0.0f)
        return 0.0f;
    const float fAbs = std::abs(fSlip);
    float fValue = fAsymptoteValue;
    if (fAbs < fExtremumSlip)
        fValue = fExtremumValue * Rise(fAbs / fExtremumSlip);
    else if (fAbs < fAsymptoteSlip)
        fValue = fExtremumValue + (fAsymptoteValue - fExtremumValue) *
                                      Ease((fAbs - fExtremumSlip) / (fAsymptoteSlip - fExtremumSlip));
    return std::copysign(fValue, fSlip);
}
