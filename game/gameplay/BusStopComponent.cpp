/*
 * Registers the bus-stop component, offers its waypoint id and stop type for editing, and
 * exchanges its record.
 */
#include "game/gameplay/BusStopComponent.h"

V_IMPLEMENT_TYPE(BusStopComponent, IVObjectComponent)

V_BEGIN_VARTABLE(BusStopComponent)
V_VARIABLE(m_iWaypointID, "-1", "global waypoint-ID, can be used for several paths")
V_VARIABLE_ENUM(m_iStopType,
                "STOP_BUS,STOP_TROLLEY_BUS,STOP_STREETCAR,STOP_CABLECAR,STOP_STREETCAR_TROLLEY_BUS",
                "STOP_BUS", "Specified wich vehicle can stopped at this point.")
V_END_VARTABLE(BusStopComponent)

BusStopComponent::BusStopComponent() = default;
BusStopComponent::~BusStopComponent() = default;

void BusStopComponent::ExchangeFields(VArchive& ar, uint8_t version)
{
    // The order of these calls is the record's layout, so a new field belongs at the end behind a
    // version test.
    ar.Exchange(m_iWaypointID);
    ar.Exchange(m_bStored);
    if (version > 1)
        ar.Exchange(m_iStopType);
}
