// One of the player's own vehicles, as the entity loader records it in the vehicle manager.
#pragma once

class VehicleBase;

struct PlayerVehicle
{
    VehicleBase* vehicle = nullptr;
};
