#include "game/gameplay/RouteSelectionComponent.h"

V_IMPLEMENT_TYPE(RouteSelectionComponent, IVObjectComponent)

V_BEGIN_VARTABLE(RouteSelectionComponent)
V_VARIABLE(m_bBuses, "TRUE", "")
V_VARIABLE(m_bTrolleyBuses, "FALSE", "")
V_VARIABLE(m_bStreetCars, "FALSE", "")
V_VARIABLE(m_bCableCars, "FALSE", "")
V_END_VARTABLE(RouteSelectionComponent)

RouteSelectionComponent::RouteSelectionComponent() = default;
RouteSelectionComponent::~RouteSelectionComponent() = default;

void RouteSelectionComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ExchangeBoolAsInt(ar, m_bBuses);
    ExchangeBoolAsInt(ar, m_bTrolleyBuses);
    ExchangeBoolAsInt(ar, m_bStreetCars);
    ExchangeBoolAsInt(ar, m_bCableCars);
}
