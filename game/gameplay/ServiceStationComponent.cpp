/*
 * Registers the station's type, declares its one editable field and exchanges it with the archive,
 * whatever version number is passed in.
 */
#include "game/gameplay/ServiceStationComponent.h"

V_IMPLEMENT_TYPE(ServiceStationComponent, IVObjectComponent)

V_BEGIN_VARTABLE(ServiceStationComponent)
V_VARIABLE_ENUM(m_iServiceType, "PETROL", "PETROL", "Service type.")
V_END_VARTABLE(ServiceStationComponent)

ServiceStationComponent::ServiceStationComponent() = default;
ServiceStationComponent::~ServiceStationComponent() = default;

void ServiceStationComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_iServiceType);
}
