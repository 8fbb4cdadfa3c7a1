/*
 * Registers the component type, publishes the vehicle choice as an editable variable and archives
 * it.
 */
#include "game/gameplay/RewardVehicleComponent.h"

V_IMPLEMENT_TYPE(RewardVehicleComponent, IVObjectComponent)

V_BEGIN_VARTABLE(RewardVehicleComponent)
V_VARIABLE_ENUM(
    m_iVehicleType,
    "AN440,AN460,ETI40,ETI60,NOVA_BUS,SIGHTSEEING_BUS,SCHOOLBUS,PCC_STREET_CAR,MILAN_TRAM,CABLE_CAR", "AN440",
    "")
V_END_VARTABLE(RewardVehicleComponent)

RewardVehicleComponent::RewardVehicleComponent() = default;
RewardVehicleComponent::~RewardVehicleComponent() = default;

void RewardVehicleComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    // Stored as the bare number with the version ignored, so renumbering VehicleType would change
    // which vehicle existing archives show.
    ar.Exchange(m_iVehicleType);
}
