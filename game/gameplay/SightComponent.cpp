/*
 * Registers the sight's type and exchanges its kind and distance. The names in the enum list stand
 * in the order of SightType and have to be changed together with it.
 */
#include "game/gameplay/SightComponent.h"

V_IMPLEMENT_TYPE(SightComponent, IVObjectComponent)

V_BEGIN_VARTABLE(SightComponent)
V_VARIABLE_ENUM(
    m_iSightType,
    "GOLDEN_GATE,BAY_BRIDGE,SHARP_HIGH_RISE,COID_TOWER,PAINTED_LADIES,PLAZA_FARMERS_MARKET,CABLECAR_MUSEUM,"
    "BROADWAY_TUNNEL,FISHERMANS_WARF,ISLAND_LIGHTHOUSE,UNION_SQUARE,LOMBARD_STREET",
    "GOLDEN_GATE", "")
V_VARIABLE(m_fActivationDistance, "10000.0", "")
V_END_VARTABLE(SightComponent)

SightComponent::SightComponent() = default;
SightComponent::~SightComponent() = default;

void SightComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_iSightType);
    ar.Exchange(m_fActivationDistance);
}
