// A road vehicle loaded from its type's prefab as a vehicle spawn loads it: the data current
// around the load, then given to the vehicle with its ownership. For the tests and benchmarks that
// need a whole sample vehicle without the entity loader.
#pragma once

#include "engine/physics/vPhysXObject.h"
#include "game/core/app/EntityLoader.h"
#include "game/core/prefab/PrefabLoader.h"
#include "game/vehicles/road/VehicleEntity.h"

// Null when the prefab makes no road vehicle; the body, when it has one, placed at the position.
inline VehicleEntity* SpawnFromPrefab(VehicleBaseData& data, const char* szPrefab, const float position[3],
                                      bool bPlayerOwned = true)
{
    PrefabLoader loader;
    EntityLoader::m_pCurrentVehicleData = &data;
    loader.Load(szPrefab);
    EntityLoader::m_pCurrentVehicleData = nullptr;
    auto* pVehicle =
        loader.GetShapeCount() > 1 ? dynamic_cast<VehicleEntity*>(loader.GetShapes()[1].m_pObject) : nullptr;
    if (!pVehicle)
        return nullptr;
    pVehicle->m_pData = &data;
    pVehicle->m_bPlayerOwned = bPlayerOwned;
    if (vPhysXObject* pObject = pVehicle->GetPhysicsObject())
        pObject->SetPosition(position);
    return pVehicle;
}
