// Makes a vehicle's component from its type's record: the kind the record's tag names, or none
// for a tag outside the kinds or of a kind not built yet.
#pragma once

#include <memory>

class VehicleBase;
class VehicleComponent;
class VehicleComponentData;

std::unique_ptr<VehicleComponent> CreateVehicleComponent(const VehicleComponentData& data,
                                                         VehicleBase& owner);
