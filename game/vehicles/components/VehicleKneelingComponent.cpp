/*
 * Supplies what kneeling adds to the general travel component: its inputs and direction, the air
 * needed to return, and the tilt that shows the current value.
 */
#include "game/vehicles/components/VehicleKneelingComponent.h"

#include "engine/core/VisMath_cl.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/input/InputActions.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "game/vehicles/data/VehicleData.h"

VehicleKneelingComponent::VehicleKneelingComponent(VehicleBase* pOwner, const VehicleKneelingData* pData)
    : VehicleTravelComponent(VehicleComponentData::TAG_KNEELING, pOwner, pData,
                             {CAR_KNEELING, VehicleControlEntity::KNEELING,
                              VehicleControlEntity::KNEELING_DISPLAY, DIRECTION_DOWN})
{
}

// A vehicle without road data returns freely. Otherwise a refusal uses no air, and a pressure
// exactly at the minimum is enough.
bool VehicleKneelingComponent::TakeAirToReturn()
{
    const VehicleData* pRoad = GetRoadVehicleData();
    if (!pRoad)
        return true;
    if (GetPressure() < pRoad->minKneelingPressure)
        return false;
    ConsumePressure(pRoad->kneelingConsumption);
    return true;
}

void VehicleKneelingComponent::ApplyValue()
{
    // Without a physics object there is nothing to tilt, and the value has no visible effect.
    if (vPhysXObject* pObject = m_pOwner->GetOwnerPhysicsObject())
        pObject->SetOwnerRotationOffset(VisMath_cl::EulerToMatrix(0.0f, 0.0f, GetSignedValue()));
}
