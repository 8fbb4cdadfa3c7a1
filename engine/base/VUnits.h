// The engine's units and the only conversions out of them. Lengths in the world are centimetres
// (a world unit), speeds world units per second; Bullet, the model files and the vehicle data
// speak metres, metres per second and km/h.
#pragma once

struct VUnits
{
    static constexpr float CENTIMETRES_PER_METRE = 100.0f;
    static constexpr float KMH_PER_METRE_PER_SECOND = 3.6f;

    static constexpr float ToMetres(float fCentimetres) { return fCentimetres / CENTIMETRES_PER_METRE; }
    static constexpr float ToCentimetres(float fMetres) { return fMetres * CENTIMETRES_PER_METRE; }
    static constexpr float KmhToMetresPerSecond(float fKmh) { return fKmh / KMH_PER_METRE_PER_SECOND; }
    static constexpr float MetresPerSecondToKmh(float fSpeed) { return fSpeed * KMH_PER_METRE_PER_SECOND; }
};
