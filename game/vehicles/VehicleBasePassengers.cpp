// The vehicle base's passenger points, seats and boarding rules.
#include "game/vehicles/VehicleBase.h"

#include "engine/base/VRandom.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/Waypoint.h"
#include "game/population/PathPoint.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/components/VehicleFareBoxComponent.h"
#include "game/vehicles/components/VehicleIBISComponent.h"
#include "game/vehicles/data/VehicleData.h"

#include <cmath>
#include <cstring>

namespace {

// A name the model lacks leaves no gap in m_PassengerPoints, so an index there does not tell which
// waypoint it is.
constexpr const char* NAMED_WAYPOINTS[] = {"wp_door_front",   "wp_door_middle", "wp_door_back",
                                           "wp_driver",       "wp_seat_in",     "wp_seat_out_middle",
                                           "wp_seat_out_back"};
constexpr const char* SEAT = "seat";
// Up to this many free seats passengers fill them front to back; with more they spread out.
constexpr int FILL_IN_ORDER_SEATS = 4;
constexpr float BOARDING_RANGE = 2500.0f;
constexpr float BOARDING_SPEED = 0.1f; // metres per second

// Null both without an active mission and for a mission without a schedule; the callers treat the
// two alike.
Schedule* ActiveSchedule()
{
    const Mission* pMission = ObjectiveManager::Instance().GetActiveMission();
    return pMission ? pMission->m_pSchedule : nullptr;
}

} // namespace

// Builds one list with the named waypoints in front and the seats behind, split at m_iFirstSeat.
// With 5 waypoints found and 30 seats, indices 0 to 4 are waypoints and 5 to 34 seats. TakeSeat
// and GetFreeSeatCount depend on this order.
void VehicleBase::InitPassengerPoints()
{
    m_PassengerPoints.clear();
    m_iSeatCount = 0;
    for (const char* szName : NAMED_WAYPOINTS)
        if (VisObject3D_cl* pPoint = FindNode(szName))
            m_PassengerPoints.push_back(pPoint);
    m_iFirstSeat = static_cast<int>(m_PassengerPoints.size());
    if (m_pOwner)
        AppendSeats(m_pOwner);
    const auto* pRoadData = dynamic_cast<const VehicleData*>(m_pData);
    // Trailer seats go behind the owner's, so filling in order reaches them last.
    if (pRoadData && pRoadData->hasTrailer)
        if (const VisObject3D_cl* pTrailer = FindNode("trailer"))
            AppendSeats(pTrailer);
    // One flag for each point, waypoints included, so a point and its reservation share an index.
    if (!m_PassengerPoints.empty())
        m_pSeatReserved.assign(m_PassengerPoints.size(), 0);
}

// The "seat" children of the first "seats" node below the object.
void VehicleBase::AppendSeats(const VisObject3D_cl* pBelow)
{
    const VisObject3D_cl* pSeats = FindBelow(*pBelow, "seats");
    if (!pSeats)
        return;
    // Looks at direct children only, and the key must match exactly. The count has to grow with
    // the list, since GetFreeSeatCount subtracts the reservations from it.
    for (VisObject3D_cl* pChild : pSeats->GetChildren())
        if (std::strcmp(pChild->GetObjectKey(), SEAT) == 0) {
            m_PassengerPoints.push_back(pChild);
            ++m_iSeatCount;
        }
}

// Hands out a named waypoint or, for the seat name, a free seat. pIndex carries the point the
// caller holds, or -1, and receives the new one. A null result means that no reservation has
// changed.
VisObject3D_cl* VehicleBase::TakeSeat(const char* szName, int* pIndex)
{
    // Without pIndex a local -1 stands in: the caller holds nothing, so Reserve has nothing to
    // give back.
    int iNoIndex = -1;
    if (!pIndex)
        pIndex = &iNoIndex;
    const int iPoints = static_cast<int>(m_PassengerPoints.size());
    if (*pIndex >= iPoints || !szName)
        return nullptr;
    if (std::strcmp(szName, SEAT) != 0) {
        int iPoint = 0;
        // An unknown name ends with iPoint equal to iPoints, which Reserve refuses before the list
        // is read at that index.
        while (iPoint < iPoints && std::strcmp(m_PassengerPoints[iPoint]->GetObjectKey(), szName) != 0)
            ++iPoint;
        return Reserve(iPoint, pIndex) ? m_PassengerPoints[iPoint] : nullptr;
    }
    std::vector<int> free;
    for (int i = m_iFirstSeat; i < iPoints; ++i)
        if (!m_pSeatReserved[i])
            free.push_back(i);
    if (free.empty())
        return nullptr;
    // With 4 free seats the choice is 0, the lowest index. With 9 the remainder runs from 0 to 7.
    // The divisor is at least 4, as the random branch needs 5 or more free seats.
    const int n = static_cast<int>(free.size());
    // The spread-out choice never takes the last free seat.
    const int iChoice = n <= FILL_IN_ORDER_SEATS ? 0 : VRandom::Rand() % (n - 1);
    const int iSeat = free[iChoice];
    // This cannot fail, since the free list holds only unreserved indices within range. Only seats
    // reach CountBoarded; named waypoints have returned above.
    Reserve(iSeat, pIndex);
    CountBoarded();
    return m_PassengerPoints[iSeat];
}

// Reserves a free point for the caller; the point the caller held before is given back only
// now, so a request that fails leaves him where he was.
bool VehicleBase::Reserve(int iIndex, int* pIndex)
{
    const int iPoints = static_cast<int>(m_PassengerPoints.size());
    // The flag test also refuses the point the caller already holds; he keeps it, but the request
    // counts as failed.
    if (iIndex < 0 || iIndex >= iPoints || m_pSeatReserved[iIndex])
        return false;
    // Moving from point 2 to point 6 sets flag 6, clears flag 2 and leaves 6 in the caller's
    // index.
    m_pSeatReserved[iIndex] = 1;
    if (*pIndex >= 0 && *pIndex < iPoints)
        m_pSeatReserved[*pIndex] = 0;
    *pIndex = iIndex;
    return true;
}

void VehicleBase::CountBoarded() const
{
    // Only the player's vehicle adds to the schedule's count. The method can be const because it
    // changes the schedule and not the vehicle.
    if (!m_bPlayerOwned)
        return;
    if (Schedule* pSchedule = ActiveSchedule())
        ++pSchedule->m_iTakenPassengers;
}

// Setting the caller's index to -1 makes a second call harmless: it cannot free a point that
// another passenger has taken since.
void VehicleBase::ReleaseSeat(int* pIndex)
{
    if (!pIndex)
        return;
    if (*pIndex >= 0 && *pIndex < static_cast<int>(m_PassengerPoints.size()))
        m_pSeatReserved[*pIndex] = 0;
    *pIndex = -1;
}

// Ignores reservations and gives the first point of that name, so the seat name yields the first
// seat even when it is taken.
VisObject3D_cl* VehicleBase::FindPassengerPoint(const char* szName) const
{
    if (!szName)
        return nullptr;
    for (VisObject3D_cl* pPoint : m_PassengerPoints)
        if (std::strcmp(pPoint->GetObjectKey(), szName) == 0)
            return pPoint;
    return nullptr;
}

// Starts at m_iFirstSeat so that reserved waypoints do not count. With 30 seats, one reserved
// waypoint and three reserved seats the result is 27.
int VehicleBase::GetFreeSeatCount() const
{
    int iReserved = 0;
    for (size_t i = static_cast<size_t>(m_iFirstSeat); i < m_pSeatReserved.size(); ++i)
        iReserved += m_pSeatReserved[i] != 0;
    return m_iSeatCount - iReserved;
}

// One open door of the group is enough. A door in any state other than STATE_OPEN counts as not
// open.
bool VehicleBase::IsDoorOfGroupOpen(int iGroup) const
{
    for (int i = 0; i < GetDoorCount(); ++i) {
        const VehicleDoorComponent* pDoor = GetDoor(i);
        if (pDoor && pDoor->GetGroup() == iGroup && pDoor->m_iState == VehicleDoorComponent::STATE_OPEN)
            return true;
    }
    return false;
}

// A vehicle without doors counts as open at the front.
bool VehicleBase::IsFrontDoorOpen() const
{
    return m_iDoorCount == 0 || IsDoorOfGroupOpen(VehicleDoorData::GROUP_FRONT);
}

// The cable car counts as open at the back whatever its doors do. Other vehicles without doors get
// false here, unlike at the front.
bool VehicleBase::IsBackDoorOpen() const
{
    return m_iTypeTag == TAG_CABLECAR || IsDoorOfGroupOpen(VehicleDoorData::GROUP_BACK);
}

bool VehicleBase::CanPassengerBoard(const PathPoint* pStop, bool bExcludeLastStop) const
{
    if (!pStop || !m_pOwner || !m_pData || !m_pData->transportVehicle)
        return false;
    // Only x and y enter the distance, so a difference in height does not matter. Both limits are
    // exclusive: dx 1500 and dy 2000 give 2500, which is refused. The speed may have either sign.
    const float* position = m_pOwner->GetPosition();
    const float dx = position[0] - pStop->m_vPosition[0], dy = position[1] - pStop->m_vPosition[1];
    return std::sqrt(dx * dx + dy * dy) < BOARDING_RANGE && std::fabs(m_fSpeed) < BOARDING_SPEED &&
           IsInService() && IsStopOfActiveSchedule(pStop, bExcludeLastStop);
}

// The streetcar serves through its fare box, every other vehicle through its IBIS device. The
// cable car's own schedule comes with its entity; until then it serves no one.
bool VehicleBase::IsInService() const
{
    if (m_iTypeTag == TAG_CABLECAR)
        return false;
    if (m_iTypeTag == TAG_STREETCAR) {
        // The cast relies on the tag to name the component's class. A missing component stays null
        // and means out of service.
        const auto* pFareBox =
            static_cast<const VehicleFareBoxComponent*>(FindComponent(VehicleComponentData::TAG_FARE_BOX));
        return pFareBox && pFareBox->m_bKeypadEnabled && pFareBox->m_pSchedule &&
               pFareBox->m_pSchedule->m_bActive;
    }
    const auto* pIBIS =
        static_cast<const VehicleIBISComponent*>(FindComponent(VehicleComponentData::TAG_IBIS));
    return pIBIS && pIBIS->IsRouteInService();
}

bool VehicleBase::IsStopOfActiveSchedule(const PathPoint* pStop, bool bExcludeLastStop) const
{
    const Schedule* pSchedule = ActiveSchedule();
    if (!pSchedule)
        return false;
    size_t iCount = pSchedule->m_Waypoints.size();
    // Drops the last waypoint whether or not it has a bus stop: of 6, indices 0 to 4 are tested.
    // The check for 0 keeps the unsigned count from wrapping around.
    if (bExcludeLastStop && iCount > 0)
        --iCount;
    for (size_t i = 0; i < iCount; ++i) {
        const Waypoint* pWaypoint = pSchedule->m_Waypoints[i];
        // Compares path points by address, so pStop must be the very object the bus stop refers
        // to.
        if (pWaypoint && pWaypoint->m_pBusStop && pWaypoint->m_pBusStop->m_pPathPoint == pStop)
            return true;
    }
    return false;
}

// The player's vehicle takes passengers at the stops of its schedule; an AI vehicle while its
// controller stands at a stop.
bool VehicleBase::IsBoardingAllowed(const PathPoint* pStop, bool bExcludeLastStop) const
{
    if (m_bPlayerOwned)
        return CanPassengerBoard(pStop, bExcludeLastStop);
    // For an AI vehicle neither pStop nor bExcludeLastStop is looked at. No controller, or one of
    // another class, means no boarding.
    const auto* pController = dynamic_cast<const VehicleAIController*>(m_pAIController);
    return pController && pController->IsStandingAtStop();
}
