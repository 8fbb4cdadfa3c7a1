/*
 * Runs the road attach first, then sets the rail values over it, with the bounding box's x extent
 * as arrival radius.
 */
#include "game/population/RailVehicleAIController.h"

void RailVehicleAIController::Attach(VehicleBase* pVehicle, PathPoint* pStart, const int* pKind,
                                     void* pUnused, const bool* pServesStops)
{
    VehicleAIController::Attach(pVehicle, pStart, pKind, pUnused, pServesStops);
    m_fArrivalRadius = m_BoundingBox.max[0] - m_BoundingBox.min[0];
    m_fRailWaitTimer = 0.0f;
    m_iSecondTag = TAG_RAIL;
}
