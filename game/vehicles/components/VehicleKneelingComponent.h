// The kneeling suspension: lowers the entry side of a bus by tilting its model against the body.
// Rising again needs air on a road vehicle; without it the bus stays kneeled.
#pragma once

#include "game/vehicles/components/VehicleTravelComponent.h"
#include "game/vehicles/data/VehicleKneelingData.h"

class VehicleKneelingComponent : public VehicleTravelComponent
{
public:
    VehicleKneelingComponent(VehicleBase* pOwner, const VehicleKneelingData* pData);

private:
    bool TakeAirToReturn() override;
    void ApplyValue() override;
};
