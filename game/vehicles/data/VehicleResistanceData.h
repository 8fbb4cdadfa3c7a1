// What slows a road vehicle rolling on its own: its tires' rolling resistance and the air's drag
// on its front. A definition that leaves a value out has the figure of a real vehicle of its kind.
#pragma once

#include <string>

class TiXmlElement;

struct VehicleResistanceData
{
    float rollingResistance = 0.0f; // of the load on the wheels
    float dragCoefficient = 0.0f;
    float frontalArea = 0.0f; // square metres

    bool operator==(const VehicleResistanceData&) const = default;

    // A real vehicle's figures by its category; a truck's whatever its category says, a car's for a
    // category of no known kind.
    static VehicleResistanceData OfKind(const std::string& category, bool bTruck);

    // The "resistance" element over the figures there are: a missing attribute keeps its figure,
    // one that is negative or not a number keeps it with a warning naming the file.
    void Read(TiXmlElement* pResistance, const char* szOwner, const std::string& path);
};
