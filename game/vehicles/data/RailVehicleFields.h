// What streetcar and cable-car records share: where the bogies and the car body sit on the rails
// and how many passengers ride. The cable-car file never names its bogies; they stay empty.
#pragma once

#include <string>

class TiXmlElement;
class VehicleDefinitionFile;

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
    // The brakes of a real rail vehicle: a streetcar's service and track brakes stop 40 t at
    // 3 m/s² with 120 kN, so up to 1 MN; a delay of up to 10 s.
    static constexpr float MOST_BRAKE_FORCE = 1e6f;
    static constexpr float MOST_BRAKE_DELAY = 10.0f;

    RailBogie frontBogie;
    RailBogie rearBogie;
    float bogieOffset[4] = {0, 0, 0, 1};
    float wagonOffset[4] = {0, 0, 0, 1};
    float wheelRadius = 0.0f;
    int maxPassengers = 0;

    bool operator==(const RailVehicleFields&) const = default;

    // The "generalData" section; a wheel radius no rail wheel has keeps the default.
    void ReadGeneralData(const VehicleDefinitionFile& file, TiXmlElement* pGeneralData);
};
