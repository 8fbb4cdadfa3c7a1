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
    if (!m_bStarted)
        return;
    m_fHiddenTime = HIDDEN_SPAWN_TIME;
    SetVehicleVisible(false);
}

void VehicleAIController::Update(const float*, float fSpeed, float, const float*)
{
    m_fLastSpeed = fSpeed;
    m_fSteer = 0.0f;
    m_fBrake = 0.0f;
    m_fThrottle = 0.0f;
    m_iLightFlags = 0;
    m_iIndicator = 0;
    m_bWipers = false;
    m_bHandleDoors = false;
    m_bOpenDoors = false;
    m_fDoorWait = 0.0f;
    if (m_fHiddenTime <= 0.0f)
        return;
    m_fHiddenTime -= VTimer::Instance().GetTimeDifference();
    SetVehicleVisible(m_fHiddenTime <= 0.0f);
}

void VehicleAIController::SetVehicleVisible(bool bVisible) const
{
    if (!m_pVehicle)
        return;
    m_pVehicle->m_bVisible = bVisible;
    m_pVehicle->UpdateVisibility();
}
