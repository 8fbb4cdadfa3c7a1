// The articulation of a road vehicle type with a trailer: the trailer's own definition file, its
// nodes, and the joint and bellows values between the two parts.
#pragma once

#include <string>

class TiXmlElement;
class VehicleDefinitionFile;

struct VehicleTrailerData
{
    std::string configName; // the trailer's definition file
    std::string trailerName;
    std::string collarName; // the bellows mesh
    float trailerMass = 0.0f;
    float massCenterOffset[4] = {0, 0, 0, 1};
    int boneCount = 0;
    float anchor[4] = {0, 0, 0, 1};
    float axis[4] = {0, 0, 0, 1};
    float swingAxis[4] = {0, 0, 0, 1};
    float minTwistAngle = 0.0f;
    float maxTwistAngle = 0.0f;
    float maxSwingAngle = 0.0f;
    float swingSpring = 0.0f;
    float swingDamper = 0.0f;

    bool operator==(const VehicleTrailerData&) const = default;

    // The "articulated" section's values; those outside a real joint's range keep their defaults.
    void Read(const VehicleDefinitionFile& file, TiXmlElement* pArticulated);
};
