// The component names a definition reader knows, each with the record it makes: the road-vehicle,
// streetcar and cable-car readers know different kinds and read a door's group differently.
#pragma once

#include <span>
#include <string_view>

class TiXmlElement;
class VehicleComponentData;
class VehicleComponentPool;

struct VehicleComponentKind
{
    const char* name; // the component's "name", compared in any case
    // Takes the kind's record from the pool and reads it from pData (may be null: defaults).
    VehicleComponentData& (*take)(VehicleComponentPool& pool, TiXmlElement* pData);

    static std::span<const VehicleComponentKind> Road();
    static std::span<const VehicleComponentKind> StreetCar();
    static std::span<const VehicleComponentKind> CableCar();
    // The first kind of the table with that name, or null.
    static const VehicleComponentKind* Find(std::span<const VehicleComponentKind> kinds,
                                            std::string_view name);
};
