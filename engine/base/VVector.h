// The engine's and the game's vector type is glm's. Where an interface of the platform takes a
// float[3] (positions, directions, extents), these two adapters cross over to it.
#pragma once

#include <glm/vec3.hpp>

// The name the engine's own interfaces (archives) give the vector.
using VisVector_cl = glm::vec3;

inline glm::vec3 ToVec3(const float v[3])
{
    return glm::vec3(v[0], v[1], v[2]);
}

inline void FromVec3(const glm::vec3& v, float out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
