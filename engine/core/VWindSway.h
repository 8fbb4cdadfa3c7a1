// How the renderer sways the surfaces of a wind pass (trees, bushes): a point leans sideways by
// the wind strength for every metre it stands above its mesh's origin, back and forth with the
// game time, so that a crown moves while the trunk's base stays where it is planted. The strength
// is the first value of the "WindStrength" parameter of the surface's shader passes, which the
// game scales with the storm.
#pragma once

#include <glm/vec3.hpp>

class VisSurface_cl;

class VWindSway
{
public:
    static constexpr const char* PARAMETER = "WindStrength";
    static constexpr float PERIOD = 2.5f; // seconds for one swing there and back

    // 0 for a surface without the parameter, or with a value that is not finite.
    static float StrengthOf(const VisSurface_cl* pSurface);
    // The lean, in world units per metre above the origin, at the time for a mesh planted there;
    // meshes at different places swing out of step.
    static glm::vec3 LeanAt(float fStrength, double fTime, const glm::vec3& origin);
};
