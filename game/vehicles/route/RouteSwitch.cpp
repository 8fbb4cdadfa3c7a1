#include "game/vehicles/route/RouteSwitch.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/route/RouteSystem.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// The entry for this switch in the route the vehicle drives, null when its route has none.
const SwitchState* FindEntry(const VehicleBase& vehicle, int iSwitchID)
{
    if (!vehicle.m_pRouteLine)
        return nullptr;
    for (const SwitchState& entry : vehicle.m_pRouteLine->GetSwitchStates(vehicle.m_iRouteIndex))
        if (entry.id == iSwitchID)
            return &entry;
    return nullptr;
}

} // namespace

RouteSwitch::RouteSwitch(int iId, int iInitialState, int iInTrack, int iLeftOutTrack, int iRightOutTrack,
                         RouteSystem* pSystem)
    : id(iId), initialState(iInitialState), inTrack(iInTrack), leftOutTrack(iLeftOutTrack),
      rightOutTrack(iRightOutTrack), system(pSystem)
{
    SetState(initialState);
    VisEngineEvents::OnUpdateSceneBegin.RegisterCallback(this);
}

RouteSwitch::~RouteSwitch()
{
    VisEngineEvents::OnUpdateSceneBegin.DeregisterCallback(this);
}

void RouteSwitch::SetState(int iState)
{
    const bool bLeft = iState == STATE_LEFT;
    SetClosed(leftOutTrack, !bLeft);
    SetClosed(rightOutTrack, bLeft);
    state = iState;
}

void RouteSwitch::SetClosed(int iTrack, bool bClosed) const
{
    if (RouteTrack* pTrack = system->GetTrackWithPoints(iTrack))
        pTrack->closedBySwitch = bClosed;
}

void RouteSwitch::OnHandleCallback(IVisCallbackDataObject_cl*)
{
    int iWanted;
    if (FindWantedState(iWanted))
        SetState(iWanted);
}

bool RouteSwitch::FindWantedState(int& iState) const
{
    const RouteTrack* pIn = system->GetTrackWithPoints(inTrack);
    if (!pIn)
        return false;
    const RouteTrack* pLeft = system->GetTrackWithPoints(leftOutTrack);
    const bool bMeetsAtFirst = pLeft && pLeft->HasEndNear(pIn->FirstPoint(), JUNCTION_RADIUS);
    const glm::vec3 junction(bMeetsAtFirst ? pIn->FirstPoint() : pIn->LastPoint());

    // The nearest rail vehicle whose route names this switch sets it.
    const SwitchState* pWanted = nullptr;
    float fNearest = VEHICLE_RADIUS * VEHICLE_RADIUS;
    for (const VehicleBase* pVehicle : VehicleManager::Instance().m_LiveVehicles) {
        if (!pVehicle->m_pOwner)
            continue;
        const glm::vec3 offset = glm::make_vec3(pVehicle->m_pOwner->GetPosition()) - junction;
        const float fDistance2 = glm::dot(offset, offset);
        if (fDistance2 >= fNearest || !(pVehicle->IsStreetCar() || pVehicle->IsCableCar()))
            continue;
        if (const SwitchState* pEntry = FindEntry(*pVehicle, id)) {
            pWanted = pEntry;
            fNearest = fDistance2;
        }
    }
    if (pWanted)
        iState = pWanted->state;
    return pWanted != nullptr;
}
