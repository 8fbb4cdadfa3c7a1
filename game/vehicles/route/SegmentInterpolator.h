// A straight blend from one value to another over a distance: the track cursor moves its place
// and turns its forward vector with one each.
#pragma once

#include <glm/vec3.hpp>

class SegmentInterpolator
{
public:
    // False, changing nothing, when the length is not positive.
    bool Start(const glm::dvec3& from, const glm::dvec3& to, float fLength);
    void Apply(float fStep);
    void Clear() { *this = SegmentInterpolator(); }

    glm::dvec3 value{0.0};
    glm::dvec3 stepPerUnit{0.0};
    float length = 0.0f;
    float remaining = 0.0f;
    float lastStep = 0.0f;
};
