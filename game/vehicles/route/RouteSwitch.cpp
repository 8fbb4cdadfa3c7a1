/*
 * Turns a switch's state into closedBySwitch flags on its two out-tracks, which
 * RouteCursor::NextTrack reads when a vehicle leaves a track. The other methods answer
 * RouteSwitchPass: where the junction lies and what a vehicle's route wants here.
 */
#include "game/vehicles/route/RouteSwitch.h"

#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/route/RouteSystem.h"

RouteSwitch::RouteSwitch(int iId, int iInitialState, int iInTrack, int iLeftOutTrack, int iRightOutTrack,
                         RouteSystem* pSystem)
    : id(iId), initialState(iInitialState), inTrack(iInTrack), leftOutTrack(iLeftOutTrack),
      rightOutTrack(iRightOutTrack), system(pSystem)
{
    // Flags only reach tracks that already have points, so the network's points must be loaded
    // before its switches are made.
    SetState(initialState);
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

bool RouteSwitch::FindJunction(glm::vec3& junction) const
{
    const RouteTrack* pIn = system->GetTrackWithPoints(inTrack);
    if (!pIn)
        return false;
    const RouteTrack* pLeft = system->GetTrackWithPoints(leftOutTrack);
    // Without a left branch, or with one that ends 20 or more from the first point, the junction
    // is taken to be the last point.
    const bool bMeetsAtFirst = pLeft && pLeft->HasEndNear(pIn->FirstPoint(), JUNCTION_RADIUS);
    junction = glm::vec3(bMeetsAtFirst ? pIn->FirstPoint() : pIn->LastPoint());
    return true;
}

const SwitchState* RouteSwitch::FindEntry(const VehicleBase& vehicle) const
{
    if (!vehicle.m_pRouteLine)
        return nullptr;
    // The first entry with this id wins if a route names the switch twice.
    for (const SwitchState& entry : vehicle.m_pRouteLine->GetSwitchStates(vehicle.m_iRouteIndex))
        if (entry.id == id)
            return &entry;
    return nullptr;
}

bool RouteSwitch::IsRailVehicle(const VehicleBase& vehicle)
{
    return vehicle.IsStreetCar() || vehicle.IsCableCar();
}
