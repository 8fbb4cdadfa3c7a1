// The kneeling suspension of a road vehicle type: the tilt of its entry side in degrees ("angle").
#pragma once

#include "game/vehicles/data/VehicleTravelData.h"

class VehicleKneelingData : public VehicleTravelData
{
public:
    VehicleKneelingData() : VehicleTravelData(TAG_KNEELING, "angle") {}
};
