// Stand-in: the fare box: whether its keypad is on and the schedule it serves. Until its screen is built
// the keypad stays off.
#pragma once

#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleComponentData.h"

class Schedule;

class VehicleFareBoxComponent : public VehicleComponent
{
public:
    explicit VehicleFareBoxComponent(VehicleBase* pOwner)
        : VehicleComponent(VehicleComponentData::TAG_FARE_BOX, pOwner)
    {
    }
    void Reset() override {}

    bool m_bKeypadEnabled = false;
    Schedule* m_pSchedule = nullptr; // not owned
    bool m_bRefresh = false;         // the IBIS screen has a new line and tour to show
};
