// The lifting suspension: raises the body; it moves no node, the road vehicle adds the value to
// its suspension travel and holds back the throttle while it is raised.
#pragma once

#include "game/core/input/InputActions.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "game/vehicles/components/VehicleTravelComponent.h"
#include "game/vehicles/data/VehicleLiftingData.h"

class VehicleLiftingComponent : public VehicleTravelComponent
{
public:
    VehicleLiftingComponent(VehicleBase* pOwner, const VehicleLiftingData* pData)
        : VehicleTravelComponent(VehicleComponentData::TAG_LIFTING, pOwner, pData,
                                 {CAR_LIFTING, VehicleControlEntity::LIFTING,
                                  VehicleControlEntity::LIFTING_DISPLAY, DIRECTION_UP})
    {
    }
};
