// The bounds a city puts on the places and numbers its files give: a value no city holds (a NaN,
// a coordinate of 1e30) is refused where it is read, before it reaches the camera, the physics
// or the sector grid.
#pragma once

namespace WorldBounds {

// Centimetres from the origin along each axis: 100 km, wider than any city the game streams.
constexpr float COORDINATE_LIMIT = 1e7f;

// False for a NaN, which fails every comparison.
inline bool Within(float fValue, float fLow, float fHigh)
{
    return fValue >= fLow && fValue <= fHigh;
}

// A value outside the range is set to the default; true when it was.
inline bool KeepWithin(float& fValue, float fLow, float fHigh, float fDefault)
{
    if (Within(fValue, fLow, fHigh))
        return false;
    fValue = fDefault;
    return true;
}

inline bool IsPlace(const float position[3])
{
    for (int i = 0; i < 3; ++i)
        if (!Within(position[i], -COORDINATE_LIMIT, COORDINATE_LIMIT))
            return false;
    return true;
}

} // namespace WorldBounds
