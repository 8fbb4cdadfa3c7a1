/*
 * Registers the component type, publishes its three settings as editable variables and exchanges
 * them with the archive.
 */
#include "game/gameplay/RadarTrapComponent.h"

V_IMPLEMENT_TYPE(RadarTrapComponent, IVObjectComponent)

V_BEGIN_VARTABLE(RadarTrapComponent)
V_VARIABLE_ENUM(m_iRadarType, "SPEED,TRAFFIC_LIGHT", "SPEED", "")
V_VARIABLE(m_fMaxSpeed, "0.0", "")
V_VARIABLE_ENUM(
    m_iTrafficPhase,
    "TRAFFIC_PHASE_A,TRAFFIC_PHASE_A1,TRAFFIC_PHASE_A2,TRAFFIC_PHASE_B,TRAFFIC_PHASE_B1,TRAFFIC_PHASE_B2",
    "TRAFFIC_PHASE_A", "")
V_END_VARTABLE(RadarTrapComponent)

RadarTrapComponent::RadarTrapComponent() = default;
RadarTrapComponent::~RadarTrapComponent() = default;

void RadarTrapComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    // The version is ignored, so adding, removing or reordering a field here makes existing
    // archives read wrongly.
    ar.Exchange(m_iRadarType);
    ar.Exchange(m_fMaxSpeed);
    ar.Exchange(m_iTrafficPhase);
}
