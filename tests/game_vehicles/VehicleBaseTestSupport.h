// A vehicle for the vehicle-base tests: an entity with the base mixed in as the vehicle kinds do,
// with a tree of named nodes below it that the test builds, and the fixture models
// (Models\Bus.model: a box 5000 long, 250 wide and 300 high standing on the ground, with glass
// surfaces; Models\Button.model: a 20 cube standing on the ground).
#pragma once

#include "engine_base/ScopedDataDirectories.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/VehicleData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TestVehicle : public VisBaseEntity_cl, public VehicleBase
{
public:
    // The vehicle's components, not the engine object's.
    using VehicleBase::FindComponent;

    explicit TestVehicle(uint32_t iTag = TAG_CAR) : VehicleBase(iTag) { m_pOwner = this; }
    void IgnorePlayerCollision() override {}
    void Reset() override {}
    void SwitchOffComponents() override {}
    void ShowSoundDebug() override {}
};

// The test's vehicle with its data, the fixture folders and the nodes it builds.
struct VehicleScene
{
    static constexpr const char* BUS_MODEL = "Models\\Bus.model";
    static constexpr const char* BUTTON_MODEL = "Models\\Button.model";

    VehicleScene()
    {
        VFileManager::Instance().AddDataDirectory(std::string(SOLVARA_FIXTURES) + "/vehicle_base");
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        m_vehicle.m_pData = &m_data;
    }
    ~VehicleScene() { VisEntityManager::Instance().RemoveAll(); }
    VehicleScene(const VehicleScene&) = delete;
    VehicleScene& operator=(const VehicleScene&) = delete;

    // A plain scene object with that key below the parent, at the parent's position plus the offset.
    VisObject3D_cl& AddNode(VisObject3D_cl& parent, const char* szKey, float x = 0, float y = 0, float z = 0)
    {
        return Attach(std::make_unique<VisObject3D_cl>(), parent, szKey, x, y, z);
    }
    VisBaseEntity_cl& AddEntity(VisObject3D_cl& parent, const char* szKey, float x = 0, float y = 0,
                                float z = 0)
    {
        return static_cast<VisBaseEntity_cl&>(
            Attach(std::make_unique<VisBaseEntity_cl>(), parent, szKey, x, y, z));
    }

    ScopedDataDirectories m_scope;
    VehicleData m_data{"Test.xml"};
    TestVehicle m_vehicle;

private:
    VisObject3D_cl& Attach(std::unique_ptr<VisObject3D_cl> pNode, VisObject3D_cl& parent, const char* szKey,
                           float x, float y, float z)
    {
        const float* at = parent.GetPosition();
        pNode->SetObjectKey(szKey);
        pNode->SetPosition(at[0] + x, at[1] + y, at[2] + z);
        pNode->AttachToParent(&parent);
        m_nodes.push_back(std::move(pNode));
        return *m_nodes.back();
    }

    std::vector<std::unique_ptr<VisObject3D_cl>> m_nodes;
};

class VehicleBaseTest : public ::testing::Test, public VehicleScene
{
};
