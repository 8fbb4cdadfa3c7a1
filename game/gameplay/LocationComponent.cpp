/*
 * Registers the location and records its ID and quick-trip flag. Discovery is left out of the
 * record, so loading one doesn't restore it.
 */
#include "game/gameplay/LocationComponent.h"

V_IMPLEMENT_TYPE(LocationComponent, IVObjectComponent)

V_BEGIN_VARTABLE(LocationComponent)
V_VARIABLE(m_iID, "-1", "The ID of the location.")
V_VARIABLE(m_bAllowedQuickTrip, "FALSE", "The location can visit by quick trip.")
V_END_VARTABLE(LocationComponent)

LocationComponent::LocationComponent() = default;
LocationComponent::~LocationComponent() = default;

void LocationComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_iID);
    ExchangeBoolAsInt(ar, m_bAllowedQuickTrip);
}
