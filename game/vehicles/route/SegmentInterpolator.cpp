/*
 * Start fixes the change per unit of distance and Apply adds it up without clamping, so a step
 * beyond the remaining distance overshoots the target.
 */
#include "game/vehicles/route/SegmentInterpolator.h"

bool SegmentInterpolator::Start(const glm::dvec3& from, const glm::dvec3& to, float fLength)
{
    // Negated so that a NaN length is refused too.
    if (!(fLength > 0.0f))
        return false;
    length = remaining = fLength;
    value = from;
    stepPerUnit = (to - from) / static_cast<double>(fLength);
    return true;
}

void SegmentInterpolator::Apply(float fStep)
{
    lastStep = fStep;
    remaining -= fStep;
    value += stepPerUnit * static_cast<double>(fStep);
}
