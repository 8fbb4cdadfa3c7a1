// The road vehicle's wheels: they come with the physics layer's wheel shape; until then a vehicle
// has none and its engine turns with no wheel.
#include "game/vehicles/VehicleEntity.h"

void VehicleEntity::CreateWheels() {}

void VehicleEntity::UpdateWheels()
{
    m_iWheelCount = 0;
    m_fWheelRpm = 0.0f;
}

float VehicleEntity::LiftValue() const
{
    return 0.0f;
}
