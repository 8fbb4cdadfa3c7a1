// The lifting suspension of a road vehicle type: how far it raises the body ("height").
#pragma once

#include "game/vehicles/data/VehicleTravelData.h"

class VehicleLiftingData : public VehicleTravelData
{
public:
    VehicleLiftingData() : VehicleTravelData(TAG_LIFTING, "height") {}
};
