// Creates the characters and vehicles that spawn messages ask for, at each early update. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "game/core/Manager.h"

class VEventSet;
class Message;
class VehicleBaseData;

class EntityLoader : public Manager<EntityLoader>
{
public:
    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    static void HandleMessage(Message* pMessage, EntityLoader* pLoader);

    // The data of the vehicle whose prefab is being loaded; null outside a vehicle creation.
    static inline VehicleBaseData* m_pCurrentVehicleData = nullptr;
};
