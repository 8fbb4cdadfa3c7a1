// The vehicle types, the live vehicles and the player's vehicles. Until its own
// behaviour is built it takes part in the game's event lifecycle and lists the live vehicles.
#pragma once

#include "game/core/Manager.h"

#include <vector>

class VEventSet;
class VehicleBase;

class VehicleManager : public Manager<VehicleManager>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    std::vector<VehicleBase*> m_LiveVehicles; // every vehicle that exists, not owned
};
