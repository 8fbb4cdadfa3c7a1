// Makes a vehicle's component from its type's record: the kind the record's tag names, or none
// for a tag without a kind yet.
#pragma once

#include <memory>

class VehicleBase;
class VehicleComponent;
class VehicleComponentData;

class VehicleComponentFactory
{
public:
    static std::unique_ptr<VehicleComponent> CreateComponent(VehicleBase& vehicle,
                                                             const VehicleComponentData& data);
};
