// What streetcar and cable-car records share: where the bogies and the car body sit on the rails
// and how many passengers ride. The cable-car file never names its bogies; they stay empty.
#pragma once

#include <string>

class TiXmlElement;

struct RailBogie
{
    std::string name;
    std::string frontAxisName;
    std::string rearAxisName;
    float position[4] = {0, 0, 0, 1};
    float frontAxisPos[4] = {0, 0, 0, 1};
    float rearAxisPos[4] = {0, 0, 0, 1};

    bool operator==(const RailBogie&) const = default;

    void Read(TiXmlElement* pBogie);
};

struct RailVehicleFields
{
    RailBogie frontBogie;
    RailBogie rearBogie;
    float bogieOffset[4] = {0, 0, 0, 1};
    float wagonOffset[4] = {0, 0, 0, 1};
    float wheelRadius = 0.0f;
    int maxPassengers = 0;

    bool operator==(const RailVehicleFields&) const = default;

    // The "generalData" section.
    void ReadGeneralData(TiXmlElement* pGeneralData);
};
