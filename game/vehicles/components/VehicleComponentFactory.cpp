#include "game/vehicles/components/VehicleComponentFactory.h"

#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/components/VehicleFareBoxComponent.h"
#include "game/vehicles/components/VehicleIBISComponent.h"
#include "game/vehicles/components/VehicleMatrixDisplayComponent.h"

std::unique_ptr<VehicleComponent> VehicleComponentFactory::CreateComponent(VehicleBase& vehicle,
                                                                           const VehicleComponentData& data)
{
    switch (data.tag) {
    case VehicleComponentData::TAG_DOOR:
        return std::make_unique<VehicleDoorComponent>(&vehicle, dynamic_cast<const VehicleDoorData*>(&data));
    case VehicleComponentData::TAG_MATRIX_DISPLAY:
        return std::make_unique<VehicleMatrixDisplayComponent>(&vehicle);
    case VehicleComponentData::TAG_IBIS:
        return std::make_unique<VehicleIBISComponent>(&vehicle);
    case VehicleComponentData::TAG_FARE_BOX:
        return std::make_unique<VehicleFareBoxComponent>(&vehicle);
    default:
        return nullptr;
    }
}
