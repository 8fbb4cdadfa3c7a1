#include "game/population/PathPoint.h"

bool PathPoint::IsUsableBy(int iAgentKind) const
{
    switch (iAgentKind) {
    case KIND_PEDESTRIAN:
        return m_bCanBeUsedByPedestrians != 0;
    case KIND_PASSENGER:
        return m_bCanBeUsedByPassengers != 0;
    case KIND_CAR:
        return m_bCanBeUsedByCars && !m_bBussesOnly;
    case KIND_BUS:
        return m_bCanBeUsedByCars && !m_bNoTrucks;
    case KIND_TROLLEY_BUS:
        return m_bCanBeUsedByTrolleyBuses != 0;
    case KIND_TRUCK:
        return m_bCanBeUsedByCars && !m_bNoTrucks && !m_bBussesOnly;
    case KIND_STREETCAR:
        return m_bCanBeUsedByTrams != 0;
    case KIND_CABLE_CAR:
        return m_bCanBeUsedByCableCars != 0;
    default:
        return false;
    }
}
