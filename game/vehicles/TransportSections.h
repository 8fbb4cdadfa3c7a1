// The passenger-carrying sections among the live vehicles: each vehicle whose data carries
// passengers, then its coupled trailer. The vehicle manager caches their world matrices every
// frame and finds the one a passenger stands in. The walk is written over any vehicle type that
// has the free functions below, so it runs on plain records while the vehicles are built.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

class VehicleBase;

// What the walk and the manager's lookups ask of a vehicle.
bool CarriesPassengers(const VehicleBase& vehicle); // its data's transportVehicle
VehicleBase* CoupledTrailer(const VehicleBase& vehicle);
bool ContainsPoint(const VehicleBase& vehicle, const glm::vec3& point);
void CacheWorldMatrix(VehicleBase& vehicle);
const char* TypeName(const VehicleBase& vehicle); // null while it has no type

// Visits the sections in list order until `visit` returns true, and returns that section.
template <class Vehicle, class Visit>
Vehicle* VisitTransportSections(const std::vector<Vehicle*>& vehicles, Visit visit)
{
    for (Vehicle* vehicle : vehicles) {
        if (!vehicle || !CarriesPassengers(*vehicle))
            continue;
        if (visit(*vehicle))
            return vehicle;
        Vehicle* trailer = CoupledTrailer(*vehicle);
        if (trailer && visit(*trailer))
            return trailer;
    }
    return nullptr;
}

template <class Vehicle>
Vehicle* FindSectionContaining(const std::vector<Vehicle*>& vehicles, const glm::vec3& point)
{
    return VisitTransportSections(vehicles, [&point](const Vehicle& v) { return ContainsPoint(v, point); });
}

template <class Vehicle> void CacheSectionMatrices(const std::vector<Vehicle*>& vehicles)
{
    VisitTransportSections(vehicles, [](Vehicle& v) {
        CacheWorldMatrix(v);
        return false;
    });
}
