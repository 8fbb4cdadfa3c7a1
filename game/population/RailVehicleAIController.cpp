#include "game/population/RailVehicleAIController.h"

void RailVehicleAIController::Attach(VehicleBase* pVehicle, PathPoint* pStart, const int* pKind,
                                     void* pUnused, const bool* pServesStops)
{
    VehicleAIController::Attach(pVehicle, pStart, pKind, pUnused, pServesStops);
    m_fArrivalRadius = m_vBoxMax[0] - m_vBoxMin[0];
    m_fRailWaitTimer = 0.0f;
    m_iSecondTag = TAG_RAIL;
}
