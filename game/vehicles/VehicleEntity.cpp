/*
 * Joins the two bases of a road vehicle. The engine's callbacks (InitFunction, DeInitFunction,
 * ThinkFunction) run the physics entity's versions, while Init goes to the vehicle base, which is
 * constructed with the car tag.
 */
#include "game/vehicles/VehicleEntity.h"

V_IMPLEMENT_TYPE(VehicleEntity, PhysXDynamicEntity)

VehicleEntity::VehicleEntity() : VehicleBase(TAG_CAR) {}

VehicleEntity::~VehicleEntity() = default;

void VehicleEntity::InitFunction() { PhysXDynamicEntity::InitFunction(); }
void VehicleEntity::DeInitFunction() { PhysXDynamicEntity::DeInitFunction(); }
void VehicleEntity::ThinkFunction() { PhysXDynamicEntity::ThinkFunction(); }
void VehicleEntity::Init() { VehicleBase::Init(); }
void VehicleEntity::IgnorePlayerCollision() {}
void VehicleEntity::Reset() {}
void VehicleEntity::SwitchOffComponents() {}
void VehicleEntity::ShowSoundDebug() {}
float VehicleEntity::GetForwardVelocity() const { return 0.0f; }
float VehicleEntity::GetSpeed() const { return 0.0f; }
