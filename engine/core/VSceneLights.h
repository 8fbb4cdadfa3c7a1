// The scene's light sources a frame is lit with: the enabled point and spot lights (spots lit as
// points) that the view's filter sees, nearest first, at most as many as the shader takes.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

struct VSceneLights
{
    static constexpr int MAX_LIGHTS = 8;

    struct PointLight
    {
        glm::vec3 position{0.0f};
        glm::vec3 color{0.0f}; // the light's colour times its multiplier
        float radius = 0.0f;   // nothing lit beyond it
    };

    // Lights that light nothing (off, black, no radius, no multiplier) are left out.
    static std::vector<PointLight> Collect(const glm::vec3& camera, uint32_t iFilterMask,
                                           int iMaxLights = MAX_LIGHTS);
};
