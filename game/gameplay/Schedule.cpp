/*
 * Drives one run as a per-frame state machine around m_iProgressPointer, the index of the next
 * stop. AddStartTime and AddWaypoint fill the schedule, Start puts it in service, and Update then
 * steps through measuring, arrival, the end test, stop checks and departure, in that order. At the
 * first stop AnchorAtFirstStop calls Start a second time, which wipes the counts and fixes the
 * timetable to the moment the vehicle is ready. The m_bInRange flag of the bus stops is what moves
 * the run on, so Start and Stop clear it. Waypoints without a bus stop, and a player without a
 * vehicle, are tolerated throughout.
 */
#include "game/gameplay/Schedule.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisDebugDraw.h"
#include "game/core/ClockTime.h"
#include "game/core/app/GameManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Variable.h"
#include "game/gameplay/Waypoint.h"
#include "game/population/AIManager.h"
#include "game/population/CharacterAIController.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/population/VehicleAIController.h"
#include "game/ui/DebriefingWindow.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/components/VehicleFareBoxComponent.h"
#include "game/vehicles/components/VehicleIBISComponent.h"

#include <algorithm>
#include <cmath>

namespace {

// Times are kept as fractions of a day, like m_fTimeOfDay, so minutes and hours are multiplied by
// these before they are added or compared.
constexpr float MINUTE = WeatherManager::GAME_MINUTE;
constexpr float HOUR = WeatherManager::GAME_HOUR;
// Added to every minute but the full hour, so a start time never falls just short of its minute.
constexpr float MINUTE_NUDGE = 0.001f;
// An index into m_StartTimes, not a time. It is a named object because Start takes the index by
// address.
constexpr int FIRST_START_TIME = 0;
const VColorRef DEBUG_LINE_COLOUR(255, 0, 255, 255);
const VColorRef DEBUG_TEXT_COLOUR(255, 255, 255, 255);
constexpr float DEBUG_LINE_LIFT = 200.0f;
// Positions and distances stay in centimetres everywhere else; only the debug text converts them.
constexpr float CENTIMETRES_TO_METRES = 0.01f;
constexpr float SPEED_TO_MPH = 2.1936023f;

float Now()
{
    return WeatherManager::Instance().m_fTimeOfDay;
}

// Returns a vehicle only if it also has an owner object, which is why MeasureDrive and
// DrawDebugInfo use m_pOwner without testing it.
VehicleBase* PlayerVehicle()
{
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    VehicleBase* pVehicle = pPlayer ? pPlayer->m_pVehicle : nullptr;
    return pVehicle && pVehicle->m_pOwner ? pVehicle : nullptr;
}

// Null when the waypoint has no stop or the stop has no path point, so callers must test the
// result before using the coordinates.
const float* StopPosition(const Waypoint& waypoint)
{
    const BusStopProperty* pStop = waypoint.m_pBusStop;
    return pStop && pStop->m_pPathPoint ? pStop->m_pPathPoint->m_vPosition : nullptr;
}

const PathPoint* StopPoint(const Waypoint& waypoint)
{
    return waypoint.m_pBusStop ? waypoint.m_pBusStop->m_pPathPoint : nullptr;
}

// A waypoint without a stop is never in range. ArriveAtCurrent therefore cannot step past it; an
// anchored run gets beyond it when CheckStops finds a later stop in range.
bool IsInRange(const Waypoint& waypoint)
{
    return waypoint.m_pBusStop && waypoint.m_pBusStop->m_bInRange;
}

void SetInRange(const Waypoint& waypoint, bool bInRange)
{
    if (waypoint.m_pBusStop)
        waypoint.m_pBusStop->m_bInRange = bInRange;
}

float Distance(const float a[3], const float b[3])
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Null both without an AI controller and with one of another kind; the callers take either case as
// a vehicle with no passengers aboard.
const VehicleAIController* RidingController(const VehicleBase& vehicle)
{
    return dynamic_cast<const VehicleAIController*>(vehicle.m_pAIController);
}

// A vehicle without the device is never held at the first stop; with it, the driver enters the
// line and tour first.
bool IsReadyToRun(const VehicleBase& vehicle)
{
    // The cast is not checked at run time; it relies on the tag alone to tell the component's
    // class.
    const auto* pIBIS =
        static_cast<const VehicleIBISComponent*>(vehicle.FindComponent(VehicleComponentData::TAG_IBIS));
    return !pIBIS || pIBIS->IsRouteInService();
}

// The point a waiting passenger stands at.
const PathPoint* WaitingPoint(const AIController& passenger)
{
    return passenger.m_pTargetPoint;
}

// Counts a passenger only while he stands; one still walking to this point is not counted. The
// comparison is by address, so the stop must be the very path point he waits at.
bool IsLeftBehindAt(const AIController& agent, const PathPoint& stop)
{
    if (agent.m_iKind != AIController::KIND_PASSENGER || WaitingPoint(agent) != &stop)
        return false;
    const auto* pCharacter = dynamic_cast<const CharacterAIController*>(&agent);
    return pCharacter && pCharacter->m_iMotion == CharacterAIController::MOTION_STAND;
}

void ShowMapPanel()
{
    if (Player* pPlayer = GameManager::Instance().m_pPlayer)
        pPlayer->ShowMapPanel();
}

void ChangeMiniMap(const std::string& texture)
{
    GameManager& game = GameManager::Instance();
    game.ChangeMiniMapTexture(texture.c_str(), game.m_World.map.miniMapScale);
}

// A streetcar serves through its fare box, which carries the running schedule. The cable car's own
// link to its schedule comes with the cable car.
void TellRailVehicle(VehicleBase* pVehicle, Schedule* pSchedule)
{
    // Null is accepted, so callers can pass PlayerVehicle() directly, and vehicles other than
    // streetcars are left untouched.
    if (!pVehicle || pVehicle->m_iTypeTag != VehicleBase::TAG_STREETCAR)
        return;
    if (auto* pFareBox = static_cast<VehicleFareBoxComponent*>(
            pVehicle->FindComponent(VehicleComponentData::TAG_FARE_BOX)))
        pFareBox->m_pSchedule = pSchedule;
}

std::string ClockText(float fTime)
{
    return WeatherManager::Instance().FormatClockTime(fTime);
}

} // namespace

Schedule::Schedule(Mission* pOwnerMission) : m_pOwnerMission(pOwnerMission) {}

// The objective manager's reset deletes running schedules without stopping them; a stop linked
// to one would show its marker and take passengers for a schedule that is gone.
Schedule::~Schedule()
{
    // The link is compared with this schedule first, because AddWaypoint and Start point a shared
    // stop at whichever schedule came last, and that one's link must survive.
    for (BusStopProperty* pStop : ComponentManager::Instance().m_BusStops)
        if (pStop && pStop->m_pSchedule == this)
            pStop->m_pSchedule = nullptr;
    for (Waypoint* pWaypoint : m_Waypoints)
        if (pWaypoint)
            pWaypoint->m_pBusStop = nullptr;
}

void Schedule::AddStartTime(float fHoursMinutes)
{
    // 8.15 is 8.14999 as a float: rounded, not cut, it keeps its minute.
    const int iHours = int(fHoursMinutes);
    // For 8.15 the product is about 815, rounded to 815, and the remainder by 100 gives 15
    // minutes; cutting it instead could give 14. The time stored is then 8 hours and 15.001
    // minutes.
    const int iMinutes = int(std::lround(fHoursMinutes * 100.0f) % 100);
    const float fMinutes = iMinutes != 0 ? float(iMinutes) + MINUTE_NUDGE : 0.0f;
    m_StartTimes.push_back(fMinutes * MINUTE + float(iHours) * HOUR);
}

// Appends one stop in driving order. The raw pointer goes into m_Waypoints before ownership moves
// to m_OwnedWaypoints; the waypoint itself stays at the same address, so both lists refer to one
// object.
void Schedule::AddWaypoint(int iWaypoint, float fTravelMinutes, BusStopProperty* pStop, float fPrice)
{
    auto pWaypoint = std::make_unique<Waypoint>();
    pWaypoint->m_iWaypoint = iWaypoint;
    pWaypoint->m_pBusStop = pStop;
    pWaypoint->m_fTravelTime = fTravelMinutes * MINUTE;
    pWaypoint->m_fPrice = fPrice;
    m_Waypoints.push_back(pWaypoint.get());
    m_OwnedWaypoints.push_back(std::move(pWaypoint));
    // A route needs two stops to be driven, so the pointer leaves -1 only when the second one is
    // added.
    if (m_Waypoints.size() > 1)
        m_iProgressPointer = 0;
    if (pStop)
        pStop->m_pSchedule = this;
    UpdateRouteLength();
}

// Sums straight lines between neighbouring stops, starting from zero so that it can be called
// again at will. A stop without a position drops both legs touching it: with B missing in A, B, C,
// neither A to B nor B to C is added.
void Schedule::UpdateRouteLength()
{
    m_fRouteLength = 0.0f;
    for (size_t i = 1; i < m_Waypoints.size(); ++i) {
        const float* pFrom = StopPosition(*m_Waypoints[i - 1]);
        const float* pTo = StopPosition(*m_Waypoints[i]);
        if (pFrom && pTo)
            m_fRouteLength += Distance(pFrom, pTo);
    }
}

// The first stop gets the start time itself and its own travel time is left out. With a start at
// 8:00 and travel times of 5, 4 and 6 minutes, the stops are due at 8:00, 8:04 and 8:10.
void Schedule::ComputeTimetable()
{
    float fPlanned = GetNextStartTime();
    for (size_t i = 0; i < m_Waypoints.size(); ++i) {
        if (i > 0)
            fPlanned += m_Waypoints[i]->m_fTravelTime;
        m_Waypoints[i]->m_fScheduledTime = fPlanned;
    }
}

// Clears what a run has recorded but not m_bActive, m_bStopChecking or m_bEndedByDispatcher; Start
// and Stop look after the first two, and Stop the last.
void Schedule::Reset()
{
    for (Waypoint* pWaypoint : m_Waypoints) {
        pWaypoint->m_fTimeOfArrival = pWaypoint->m_fTimeOfDeparture = 0.0f;
        pWaypoint->m_fScheduledTime = pWaypoint->m_fDelay = 0.0f;
        pWaypoint->m_bValidStopping = false;
    }
    m_iState = STATE_IDLE;
    if (m_Waypoints.size() >= 2)
        m_iProgressPointer = 0;
    // Assigning through the base class resets the counts alone and leaves the route, names and
    // start times as they were read.
    static_cast<ScheduleRunCounts&>(*this) = ScheduleRunCounts();
}

// Serves both the entry into service and the anchoring. The index is only checked against the
// list; the time used comes from GetNextStartTime in ComputeTimetable, so anchoring at 7:35 with
// starts at 7:30 and 8:00 gives a timetable from 8:00.
void Schedule::Start(const int* pStartTimeIndex, bool bAtFirstStop)
{
    Reset();
    if (m_Waypoints.size() < 2 || m_StartTimes.empty() || !pStartTimeIndex || *pStartTimeIndex < 0 ||
        size_t(*pStartTimeIndex) >= m_StartTimes.size())
        return;
    // The stops are linked again here because Stop cuts the links, and another schedule may have
    // taken them since.
    for (const Waypoint* pWaypoint : m_Waypoints) {
        SetInRange(*pWaypoint, false);
        if (pWaypoint->m_pBusStop)
            pWaypoint->m_pBusStop->m_pSchedule = this;
    }
    ComputeTimetable();
    m_iState = STATE_RUNNING;
    // The map changes on entry into service only; anchoring leaves the map panel as the player has
    // it.
    if (!bAtFirstStop && !m_szMapFile.empty()) {
        ChangeMiniMap(m_szMapFile);
        ShowMapPanel();
    }
    // Repeated at the anchoring, so a streetcar boarded after the first Start gets its link too.
    TellRailVehicle(PlayerVehicle(), this);
    m_bActive = true;
    m_bStopChecking = bAtFirstStop;
}

// Undoes what Start set up. Reset comes with it, so results of the run have to be read before this
// is called.
void Schedule::Stop()
{
    TellRailVehicle(PlayerVehicle(), nullptr);
    for (const Waypoint* pWaypoint : m_Waypoints) {
        SetInRange(*pWaypoint, false);
        if (pWaypoint->m_pBusStop)
            pWaypoint->m_pBusStop->m_pSchedule = nullptr;
    }
    ChangeMiniMap(GameManager::Instance().m_szMapTexture);
    ShowMapPanel();
    m_bActive = m_bStopChecking = m_bEndedByDispatcher = false;
    Reset();
}

void Schedule::Update()
{
    // Placed before the state test, so the debug text also shows while no run is going on.
    if (m_bShowDebug)
        DrawDebugInfo();
    if (m_iState != STATE_RUNNING || m_Waypoints.size() < 2)
        return;
    const float fNow = Now();
    VehicleBase* pVehicle = PlayerVehicle();
    if (pVehicle)
        MeasureDrive(*pVehicle);
    // The return matters: End may have reset this schedule or started another, and the steps below
    // must not work on that state.
    if (ArriveAtCurrent(pVehicle, fNow) && HasEnded(pVehicle, *m_Waypoints.back())) {
        End(pVehicle);
        return;
    }
    if (m_bStopChecking)
        CheckStops(pVehicle);
    Depart(fNow);
}

// The position is remembered even before the anchoring, so the first measured step starts from the
// previous frame's place and not from the origin. Distance is added only once the pointer has
// passed the first stop.
void Schedule::MeasureDrive(const VehicleBase& vehicle)
{
    const float* position = vehicle.m_pOwner->GetPosition();
    if (m_iProgressPointer >= 1) {
        m_fDrivenDistance += Distance(m_vLastPosition, position);
        m_fMaxSpeed = std::max(m_fMaxSpeed, vehicle.m_fSpeed);
    }
    std::copy(position, position + 3, m_vLastPosition);
    m_vLastPosition[3] = 1.0f;
}

// Stamps the current stop and moves the pointer on, so a stop on the way is stamped once. At the
// last stop the pointer stays, and the arrival is stamped anew each frame until HasEnded agrees.
// The dispatcher's end needs no stop in range.
bool Schedule::ArriveAtCurrent(const VehicleBase* pVehicle, float fNow)
{
    if (m_iProgressPointer < 0 || size_t(m_iProgressPointer) >= m_Waypoints.size())
        return false;
    Waypoint& current = *m_Waypoints[size_t(m_iProgressPointer)];
    if (!IsInRange(current) && !m_bEndedByDispatcher)
        return false;
    current.m_fTimeOfArrival = fNow;
    current.m_fDelay = ClockTime::Since(fNow, current.m_fScheduledTime);
    if (&current == m_Waypoints.back() || m_bEndedByDispatcher)
        return true;
    // Only the anchoring may take the pointer off the first stop; until the vehicle is ready this
    // is tried again every frame.
    if (m_iProgressPointer != 0)
        ++m_iProgressPointer;
    else
        AnchorAtFirstStop(pVehicle);
    return false;
}

void Schedule::AnchorAtFirstStop(const VehicleBase* pVehicle)
{
    if (!pVehicle || !IsReadyToRun(*pVehicle))
        return;
    Start(&FIRST_START_TIME, true);
    // Start has just cleared every in-range flag. Without setting this one again, Depart would
    // take the first stop as left in the same frame.
    SetInRange(*m_Waypoints.front(), true);
    ++m_iProgressPointer;
}

// The normal end needs the vehicle to pass the boarding test at the last stop and its passengers
// to be gone; the dispatcher's end skips both conditions.
bool Schedule::HasEnded(const VehicleBase* pVehicle, const Waypoint& last) const
{
    if (m_bEndedByDispatcher)
        return true;
    if (!pVehicle || !pVehicle->IsBoardingAllowed(StopPoint(last), false))
        return false;
    const VehicleAIController* pController = RidingController(*pVehicle);
    return !pController || pController->m_Passengers.empty();
}

// The debriefing opens before the mission ends or Stop runs, because Stop's reset clears the times
// and counts of the run. FindNextSchedule still reads this object afterwards, so ending the
// mission must not delete it.
void Schedule::End(VehicleBase* pVehicle)
{
    if (!m_bEndedByDispatcher)
        m_Waypoints.back()->m_bValidStopping = true;
    m_iProgressPointer = -1;
    m_iState = STATE_FINISHED;
    DebriefingWindow::Open();
    m_iState = STATE_IDLE;
    if (m_pOwnerMission)
        m_pOwnerMission->End();
    else
        Stop();
    Schedule* pNext = DebriefingWindow::s_iNextScheduleRequest ? FindNextSchedule() : nullptr;
    if (pNext && pNext->m_pOwnerMission) {
        int iFirst = FIRST_START_TIME;
        pNext->m_pOwnerMission->Start(&iFirst);
    }
    // After the dispatcher's end there may still be passengers aboard; the normal end has already
    // waited for them to leave.
    if (pVehicle)
        if (auto* pController = dynamic_cast<VehicleAIController*>(pVehicle->m_pAIController))
            pController->RemovePassengers();
}

// Marks stops in range as served once boarding is allowed there, including the one just reached,
// which now lies behind the pointer. It also catches skipped stops: with the pointer at 2 and stop
// 4 in range, the pointer jumps to 4, and the next frame stamps the arrival there.
void Schedule::CheckStops(const VehicleBase* pVehicle)
{
    for (size_t i = 0; i < m_Waypoints.size(); ++i) {
        Waypoint& waypoint = *m_Waypoints[i];
        if (!IsInRange(waypoint))
            continue;
        if (pVehicle && pVehicle->IsBoardingAllowed(StopPoint(waypoint), false))
            waypoint.m_bValidStopping = true;
        if (int(i) > m_iProgressPointer) {
            m_iProgressPointer = int(i);
            return;
        }
    }
}

// Looks at the stop just before the pointer. After arrival at stop 2 the pointer is 3, so stop 2
// is watched until it is out of range, then stamped and its waiting passengers counted.
void Schedule::Depart(float fNow)
{
    if (m_iProgressPointer <= 0 || size_t(m_iProgressPointer) > m_Waypoints.size())
        return;
    Waypoint& left = *m_Waypoints[size_t(m_iProgressPointer) - 1];
    // A departure time of zero means not yet left; this keeps the passengers of one stop from
    // being counted again each frame.
    if (left.m_fTimeOfDeparture != 0.0f || IsInRange(left))
        return;
    left.m_fTimeOfDeparture = fNow;
    const int iLeft = CountLeftBehind(left.m_iWaypoint);
    m_iLeavedPassengers += iLeft;
    if (iLeft > 0)
        CountPassengersLost(iLeft);
}

// Adds to a game variable that Reset does not touch, so it adds up over several runs, while
// m_iLeavedPassengers holds this run's number.
void Schedule::CountPassengersLost(int iLeft)
{
    GameState* pState = GameStateManager::Instance().m_pGameState;
    Variable* pLost = pState ? pState->FindVariable(PASSENGERS_LOST_VARIABLE) : nullptr;
    if (!pLost) {
        VMessageLog::Warning("Schedule - the game variables have no %s; %d passengers left behind are not "
                             "counted there",
                             PASSENGERS_LOST_VARIABLE, iLeft);
        return;
    }
    pLost->SetInt(pLost->GetInt() + iLeft);
}

// The passengers standing at any stop of that waypoint id. A waiting passenger stands in his
// stop's sector or the next one, so only the sectors round each such stop are looked at.
int Schedule::CountLeftBehind(int iWaypoint) const
{
    int iLeft = 0;
    const SectorManager& sectors = SectorManager::Instance();
    for (const BusStopProperty* pStop : ComponentManager::Instance().m_BusStops) {
        if (!pStop || pStop->m_iWaypointID != iWaypoint || !pStop->m_pPathPoint)
            continue;
        const PathPoint& point = *pStop->m_pPathPoint;
        // Without built sectors there is no nearby group to search, so every passenger agent is
        // tested instead.
        if (!sectors.IsBuilt()) {
            for (const AIController* pAgent : AIManager::Instance().GetPassengerAgents())
                iLeft += IsLeftBehindAt(*pAgent, point);
            continue;
        }
        sectors.ForEachSectorAround(point.m_vPosition, sectors.GetSectorSize(), [&](const Sector& sector) {
            for (const AIController* pAgent : sector.GetCharacterControllers())
                iLeft += IsLeftBehindAt(*pAgent, point);
        });
    }
    return iLeft;
}

Waypoint* Schedule::GetCurrentWaypoint() const
{
    if (m_iProgressPointer < 0 || m_Waypoints.size() < 2 || size_t(m_iProgressPointer) >= m_Waypoints.size())
        return nullptr;
    return m_Waypoints[size_t(m_iProgressPointer)];
}

Waypoint* Schedule::FindWaypoint(int iWaypoint) const
{
    const int iIndex = GetWaypointIndex(iWaypoint);
    return iIndex < 0 ? nullptr : m_Waypoints[size_t(iIndex)];
}

// The first match wins if an id occurs twice: for ids 5, 8, 5 a search for 5 gives 0.
int Schedule::GetWaypointIndex(int iWaypoint) const
{
    for (size_t i = 0; i < m_Waypoints.size(); ++i)
        if (m_Waypoints[i]->m_iWaypoint == iWaypoint)
            return int(i);
    return -1;
}

bool Schedule::HasWaypoint(int iWaypoint) const
{
    return GetWaypointIndex(iWaypoint) >= 0;
}

float Schedule::GetTotalTravelTime() const
{
    float fTotal = 0.0f;
    for (const Waypoint* pWaypoint : m_Waypoints)
        fTotal += pWaypoint->m_fTravelTime;
    return fTotal;
}

float Schedule::GetEarliestStartTime() const
{
    if (m_StartTimes.empty())
        return -1.0f;
    return *std::min_element(m_StartTimes.begin(), m_StartTimes.end());
}

// A start equal to the present time counts as past. File order decides, not nearness: at 7:45 with
// 7:30, 9:00 and 8:00 listed, the result is 9:00.
float Schedule::GetNextStartTime() const
{
    const float fNow = Now();
    for (float fStart : m_StartTimes)
        if (fStart > fNow)
            return fStart;
    return GetEarliestStartTime();
}

Schedule* Schedule::FindNextSchedule() const
{
    if (m_szNextScheduleFile.empty())
        return nullptr;
    for (Schedule* pSchedule : ObjectiveManager::Instance().m_Schedules)
        if (pSchedule != this && VStringUtil::EqualsNoCase(pSchedule->m_szName, m_szNextScheduleFile))
            return pSchedule;
    return nullptr;
}

// The engine keeps a screen line for seconds, so the text drawn every frame is a label of the
// frame above the player's vehicle, with a line from there to the current stop; on foot there is
// nothing to hang it on.
void Schedule::DrawDebugInfo() const
{
    const VehicleBase* pVehicle = PlayerVehicle();
    if (!pVehicle)
        return;
    const float* pAt = pVehicle->m_pOwner->GetPosition();
    const float above[3] = {pAt[0], pAt[1], pAt[2] + DEBUG_LINE_LIFT};
    VisDebugDraw& draw = VisDebugDraw::Instance();
    draw.DrawText(above, FormatDebugInfo(*pVehicle).c_str(), DEBUG_TEXT_COLOUR);
    const Waypoint* pCurrent = GetCurrentWaypoint();
    // Without a current stop, or with one that has no position, the label is drawn without its
    // line.
    if (const float* pStop = pCurrent ? StopPosition(*pCurrent) : nullptr) {
        const float stopAbove[3] = {pStop[0], pStop[1], pStop[2] + DEBUG_LINE_LIFT};
        draw.DrawLine(stopAbove, above, DEBUG_LINE_COLOUR);
    }
}

// The clock texts are temporaries that live until the whole Format call is done, so their c_str
// pointers stay valid there. Stops not yet reached show the clock text of zero.
std::string Schedule::FormatDebugInfo(const VehicleBase& vehicle) const
{
    std::string text;
    for (size_t i = 0; i < m_Waypoints.size(); ++i) {
        const Waypoint& waypoint = *m_Waypoints[i];
        text += VStringUtil::Format(
            "%3d waypoint: %5d validStopping: %2d scheduledTime: %s timeOfArrival: %s timeOfDeparture: %s "
            "triggerState: %d\n",
            int(i), waypoint.m_iWaypoint, int(waypoint.m_bValidStopping),
            ClockText(waypoint.m_fScheduledTime).c_str(), ClockText(waypoint.m_fTimeOfArrival).c_str(),
            ClockText(waypoint.m_fTimeOfDeparture).c_str(), int(IsInRange(waypoint)));
    }
    const VehicleAIController* pController = RidingController(vehicle);
    text += VStringUtil::Format(
        "\nName: %s\nProgressPointer: %d\n\nRouteLength: %.0fm DrivenDistance: %.0fm MaxSpeed: %.2fmph\n"
        "CorrectCashCount: %i IncorrectCashCount: %i TakenPassengers: %i LeavedPassengers: %i  passengers: "
        "%d",
        m_szName.c_str(), m_iProgressPointer, double(m_fRouteLength * CENTIMETRES_TO_METRES),
        double(m_fDrivenDistance * CENTIMETRES_TO_METRES), double(m_fMaxSpeed * SPEED_TO_MPH),
        m_iCorrectCashCount, m_iIncorrectCashCount, m_iTakenPassengers, m_iLeavedPassengers,
        pController ? int(pController->m_Passengers.size()) : 0);
    return text;
}
