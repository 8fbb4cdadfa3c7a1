// The vehicle types, the live vehicles and the player's vehicles. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "game/core/Manager.h"

class VEventSet;

class VehicleManager : public Manager<VehicleManager>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
