// The vehicle types, the live vehicles and the player's vehicles. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;

class VehicleManager : public IVisCallbackHandler_cl
{
public:
    static VehicleManager& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
