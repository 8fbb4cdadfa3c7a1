#include "game/vehicles/route/RouteSwitch.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/route/RouteSystem.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <utility>
#include <vector>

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

    std::vector<std::pair<float, const VehicleBase*>> near;
    for (const VehicleBase* pVehicle : VehicleManager::Instance().m_LiveVehicles) {
        if (!pVehicle->m_pOwner || !(pVehicle->IsStreetCar() || pVehicle->IsCableCar()))
            continue;
        const float fDistance = glm::distance(glm::make_vec3(pVehicle->m_pOwner->GetPosition()), junction);
        if (fDistance < VEHICLE_RADIUS)
            near.emplace_back(fDistance, pVehicle);
    }
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [fDistance, pVehicle] : near)
        if (const SwitchState* pEntry = FindEntry(*pVehicle, id)) {
            iState = pEntry->state;
            return true;
        }
    return false;
}
