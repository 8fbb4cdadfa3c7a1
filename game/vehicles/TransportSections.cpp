#include "game/vehicles/TransportSections.h"

#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/data/VehicleBaseData.h"

bool CarriesPassengers(const VehicleBase& vehicle)
{
    return vehicle.m_pData && vehicle.m_pData->transportVehicle;
}

// Trailers are coupled by the articulation, which is not built: no vehicle has one yet.
VehicleBase* CoupledTrailer(const VehicleBase&)
{
    return nullptr;
}

bool ContainsPoint(const VehicleBase& vehicle, const glm::vec3& point)
{
    return vehicle.ContainsPoint(&point.x);
}

void CacheWorldMatrix(VehicleBase& vehicle)
{
    vehicle.StoreWorldMatrix();
}

const char* TypeName(const VehicleBase& vehicle)
{
    return vehicle.m_pReference ? vehicle.m_pReference->name.c_str() : nullptr;
}
