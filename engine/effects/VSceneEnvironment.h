// What the scene renderer lights and fogs a frame with: the sky colour it clears to, the sun (or
// at night the moon) as one directional light, an ambient term, and the fog. Worked out from the
// renderer node's time of day (its hour and its overcast) and the fog settings; pure math, so it
// is checked without GL.
#pragma once

#include "engine/core/VColorRef.h"

#include <glm/vec3.hpp>

class VTimeOfDay;

struct VSceneEnvironment
{
    // The numbers are the scene shader's.
    enum class FogMode
    {
        None = 0,
        Linear = 1,      // from fogStart to full at fogEnd
        Exponential = 2, // 1 - e^(-density x distance)
    };

    glm::vec3 skyColor{0.0f};
    glm::vec3 sunDirection{0.0f, 0.0f, 1.0f}; // towards the light, unit length
    glm::vec3 sunColor{0.0f};
    glm::vec3 ambientColor{0.0f};
    FogMode fogMode = FogMode::None;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    float fogDensity = 0.0f;
    glm::vec3 fogColor{0.0f};

    // A positive range fogs linearly, complete at the range; else a positive density fogs
    // exponentially; else there is no fog. The sky's colour turns grey as the time of day's
    // overcast grows, and the ambient light and the fog take it, so far buildings melt into the
    // sky whatever covers it. The sun's light fades out as it sets and the moon's fades in as it
    // rises.
    static VSceneEnvironment FromTimeOfDay(const VTimeOfDay& time, float fFogRange, float fFogDensity);
    // The renderer node's time of day (noon while there is none), its fog range or else the global
    // fog settings' one, and its depth fog density.
    static VSceneEnvironment FromScene();

    VColorRef GetSkyColorRef() const;
};
