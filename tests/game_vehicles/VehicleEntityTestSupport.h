// Road vehicles made as a vehicle spawn makes them: the type's data is the entity loader's current
// data while the entity is created. The data is built here, not read; the fixture model
// Models\Bus.model is a box 5000 long (x), 250 wide (y) and 300 high (z) standing on the ground.
#pragma once

#include "engine_base/ScopedDataDirectories.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VisEntityManager.h"
#include "game/core/app/EntityLoader.h"
#include "game/vehicles/data/VehicleData.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <string>

struct VehicleEntityScene
{
    static constexpr const char* BUS_MODEL = "Models\\Bus.model";
    // The data set's door, 110 wide and 225 high, whose two leaves swing open in 1.5 s of "open".
    static constexpr const char* DOOR_MODEL = "Models\\Vehicles\\Doors\\Door225.model";

    VehicleEntityScene()
    {
        VFileManager::Instance().AddDataDirectory(std::string(SOLVARA_FIXTURES) + "/vehicle_base");
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        m_data.category = "BUS";
        m_data.transportVehicle = true;
        m_data.mass = 12000.0f;
        m_data.maxHandBrake = 40000.0f;
        m_data.maxSpeed = 80.0f;
    }
    ~VehicleEntityScene()
    {
        EntityLoader::m_pCurrentVehicleData = nullptr;
        VisEntityManager::Instance().RemoveAll();
    }
    VehicleEntityScene(const VehicleEntityScene&) = delete;
    VehicleEntityScene& operator=(const VehicleEntityScene&) = delete;

    // As the loader creates a vehicle: the data current only around the creation (null: a
    // vehicle placed outside a spawn), then the data and ownership given.
    VehicleEntity* Spawn(VehicleData* pData, const float position[3], bool bPlayerOwned = true)
    {
        EntityLoader::m_pCurrentVehicleData = pData;
        auto* pVehicle = static_cast<VehicleEntity*>(
            VisEntityManager::Instance().CreateEntity("VehicleEntity", position, BUS_MODEL));
        EntityLoader::m_pCurrentVehicleData = nullptr;
        if (pVehicle && pData) {
            pVehicle->m_pData = pData;
            pVehicle->m_bPlayerOwned = bPlayerOwned;
        }
        return pVehicle;
    }
    VehicleEntity* Spawn(bool bPlayerOwned = true)
    {
        static constexpr float ORIGIN[3] = {0, 0, 0};
        return Spawn(&m_data, ORIGIN, bPlayerOwned);
    }

    // A door node below the vehicle, offset from its origin, with a model (null: none).
    static VisBaseEntity_cl& AddDoorNode(VisObject3D_cl& vehicle, const char* szKey, const float offset[3],
                                         const char* szModel = DOOR_MODEL)
    {
        float at[3];
        for (int i = 0; i < 3; ++i)
            at[i] = vehicle.GetPosition()[i] + offset[i];
        VisBaseEntity_cl* pDoor = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at, szModel);
        pDoor->SetObjectKey(szKey);
        pDoor->AttachToParent(&vehicle);
        return *pDoor;
    }

    ScopedDataDirectories m_scope;
    MessageCapture m_log;
    VehicleData m_data{"Test.xml"};
};
