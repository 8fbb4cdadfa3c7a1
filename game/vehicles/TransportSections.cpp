#include "game/vehicles/TransportSections.h"

// Until the vehicle base has its type, data, owner and trailer, a vehicle answers as one that
// carries nobody and belongs to no type.

bool CarriesPassengers(const VehicleBase&)
{
    return false;
}

VehicleBase* CoupledTrailer(const VehicleBase&)
{
    return nullptr;
}

bool ContainsPoint(const VehicleBase&, const glm::vec3&)
{
    return false;
}

void CacheWorldMatrix(VehicleBase&) {}

const char* TypeName(const VehicleBase&)
{
    return nullptr;
}
