#include "game/population/VehicleAIController.h"

#include "engine/base/VTimer.h"
#include "game/vehicles/VehicleBase.h"

void VehicleAIController::Attach(VehicleBase* pVehicle, PathPoint* pStart, const int* pKind, void* pUnused,
                                 const bool* pServesStops)
{
    if (!pVehicle)
        return;
    m_pVehicle = pVehicle;
    m_bStopsAtBusStops = pServesStops && *pServesStops;
    Start(pStart, pKind, pUnused, pVehicle->m_pOwner);
    if (!m_bAttached)
        return;
    m_fHiddenSpawnTime = HIDDEN_SPAWN_TIME;
    m_fHiddenTime = 0.0f;
    SetVehicleVisible(false);
}

void VehicleAIController::Update(const float position[3], float fSpeed, float fSpeedLimit,
                                 const float direction[3])
{
    AIController::Update(position, fSpeed, fSpeedLimit, direction);
    if (m_fHiddenTime >= m_fHiddenSpawnTime)
        return;
    m_fHiddenTime += VTimer::Instance().GetTimeDifference();
    SetVehicleVisible(m_fHiddenTime >= m_fHiddenSpawnTime);
}

void VehicleAIController::SetVehicleVisible(bool bVisible) const
{
    if (!m_pVehicle)
        return;
    m_pVehicle->m_bVisible = bVisible;
    m_pVehicle->UpdateVisibility();
}
