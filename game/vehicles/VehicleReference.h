// One vehicle type of Config\Vehicles.xml: its name, the prefab the entity loader spawns and the
// definition data every vehicle of the type reads. The vehicle manager owns it.
#pragma once

#include "game/vehicles/data/VehicleBaseData.h"

#include <memory>
#include <string>

struct VehicleReference
{
    std::string name;
    std::string prefabPath;
    std::unique_ptr<VehicleBaseData> data; // loaded when the type is read
};
