/*
 * Drives one vehicle along the path network by setting throttle, brake, steer, indicators and
 * lights from its position and speed. Attach binds it to a vehicle and lists it in its sector;
 * Update then makes one decision for as long as m_bUpdated is unset. Within a decision the order
 * matters: driving values come first, a bus stop may override them, then come path following and
 * obstacles, and the lights are set last from the resulting brake. The sector holds a plain
 * pointer to this controller, so m_iListedSector must name the sector it is listed in until the
 * destructor takes it out.
 */
#include "game/population/VehicleAIController.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisDebugDraw.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/BusStopComponent.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/population/AIManager.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/VehicleData.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Steering: a last step's steer smaller than this does not carry over; the gain, unless the
// vehicle data's steering rate takes over while it turns at a junction.
constexpr float STEER_CARRY_THRESHOLD = 0.0075f;
// Applied to the sine of the angle to the target: at 30 degrees it gives 0.75, and from about 42
// degrees the steer is clamped at 1.
constexpr float STEER_GAIN = 1.5f;
// Indicators: set within this many arrival radii of the turn, cleared beyond the second after it.
constexpr float INDICATOR_SET_RADII = 3.0f;
constexpr float INDICATOR_CLEAR_RADII = 1.5f;
// From this rain fade on, the night lights burn even if the weather manager's lights are off.
constexpr float NIGHT_RAIN_FADE = 0.8f;
constexpr float BRAKE_LIGHT_MOVING = 0.1f; // m/s
// Bus stops: slowing down within this many lengths, stopping within the speed's share of a length
// plus this much, with this brake.
constexpr float STOP_APPROACH_LENGTHS = 3.0f;
constexpr float STOP_APPROACH_THROTTLE = 0.5f;
constexpr float STOP_MARGIN_LENGTHS = 0.25f;
constexpr float STOP_BRAKE = 2.0f;
constexpr float DEBUG_TEXT_HEIGHT = 200.0f;
constexpr float DEBUG_LINE_HEIGHT = 100.0f;
constexpr float MS_TO_KMH = 3.6f;
const VColorRef DEBUG_TEXT_COLOUR(255, 255, 255);
const VColorRef DEBUG_RAY_COLOUR(255, 255, 0);
const VColorRef DEBUG_TARGET_COLOUR(0, 0, 255);
const VColorRef DEBUG_BLOCKER_COLOUR(255, 0, 0);

// One value shared by all vehicle controllers, not one per vehicle.
float s_fBrakingDistance = 0.0f;

glm::vec3 Vec(const float v[3])
{
    return {v[0], v[1], v[2]};
}

float FrameTime()
{
    return VTimer::Instance().GetTimeDifference();
}

float Now()
{
    return static_cast<float>(VTimer::Instance().GetTime());
}

// Null without a vehicle, without data, or when the data is of another kind than VehicleData.
// Callers must check the result.
const VehicleData* RoadData(const VehicleBase* pVehicle)
{
    return pVehicle ? dynamic_cast<const VehicleData*>(pVehicle->m_pData) : nullptr;
}

} // namespace

VehicleAIController::VehicleAIController() : AIController(TAG_VEHICLE)
{
    m_iSecondTag = TAG_ROAD;
}

// Without the removal the sector would keep a pointer to a destroyed controller. An index outside
// the grid gives no sector, so an unlisted controller passes through.
VehicleAIController::~VehicleAIController()
{
    RemovePassengers();
    m_pCurrentStop = nullptr;
    if (Sector* pSector = SectorManager::Instance().GetSector(m_iListedSector))
        pSector->RemoveVehicleController(this);
}

void VehicleAIController::SetBrakingDistance(float fDistance)
{
    s_fBrakingDistance = fDistance;
}

float VehicleAIController::GetBrakingDistance()
{
    return s_fBrakingDistance;
}

// A null pServesStops means the vehicle drives past bus stops. If Start does not succeed, the
// vehicle is neither listed nor hidden.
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
    // Listed from the start, so that the look for the vehicle ahead finds it before its first
    // decision.
    if (Sector* pSector = SectorManager::Instance().GetSector(m_iCurrentSector)) {
        pSector->AddVehicleController(this);
        m_iListedSector = m_iCurrentSector;
    }
    // The vehicle begins hidden; CountHiddenTime shows it again once this time has run out.
    m_fHiddenTime = HIDDEN_SPAWN_TIME;
    SetVehicleVisible(false);
}

// Hidden time, last speed and critical points are handled on every call, the decision just while
// m_bUpdated is unset. When Decide returns false, Update leaves at once without touching another
// member and without marking the decision as made.
void VehicleAIController::Update(const float position[3], float fSpeed, float fMaxSpeed,
                                 const float direction[3])
{
    CountHiddenTime();
    m_fLastSpeed = fSpeed;
    UpdateCriticalPoints();
    if (!m_bUpdated) {
        if (!Decide(position, fSpeed, fMaxSpeed, direction))
            return;
        m_fHornCooldown = std::max(m_fHornCooldown - FrameTime(), 0.0f);
        UpdateBlockedByPlayer();
        m_bUpdated = true;
    }
    if (m_bDebugDraw)
        DrawDebug(position);
}

bool VehicleAIController::Decide(const float position[3], float fSpeed, float fMaxSpeed,
                                 const float direction[3])
{
    // A vehicle that has lost its target picks up the nearest point of its kind. If there is none
    // it decides nothing this time, yet the update still counts as done.
    if (!m_pTargetPoint)
        m_pTargetPoint = PathManager::FindNearestPoint(m_iCurrentSector, m_iKind, position);
    if (!m_pTargetPoint)
        return true;
    UpdateDistances(m_pTargetPoint->m_vPosition, position);
    // While halted at a stop this block is skipped, so the brake and the zero throttle set by
    // StopAt are not overwritten.
    if (!m_bHaltedAtBusStop) {
        ComputeThrottle(fMaxSpeed, position, fSpeed);
        m_fBrake = 0.0f;
        if (fSpeed > m_fAllowedSpeed)
            m_fBrake = 1.0f;
        else
            BrakeForClosedPoint(fSpeed);
        Steer(m_pTargetPoint->m_vPosition, position, direction);
        UpdateIndicators();
        UpdateSector(position);
    }
    // Must come after the throttle and brake are computed, because it overrides both.
    if (m_bStopsAtBusStops)
        HandleBusStop(fSpeed, fMaxSpeed);
    if (!FollowPath(position))
        return false;
    // The target is read again after FollowPath, so that the distances belong to the point now
    // aimed at.
    if (m_pTargetPoint)
        UpdateDistances(m_pTargetPoint->m_vPosition, position);
    if (m_pNextPoint) {
        AvoidObstacles(position, direction, fSpeed, fMaxSpeed);
        if (!ResolveDeadlock())
            return false;
    }
    // Reads m_fBrake, so it has to follow the steps above that set it.
    UpdateLights();
    return true;
}

// The call in which the time reaches zero makes the vehicle visible. After that the early return
// leaves its visibility alone.
void VehicleAIController::CountHiddenTime()
{
    if (m_fHiddenTime <= 0.0f)
        return;
    m_fHiddenTime -= FrameTime();
    SetVehicleVisible(m_fHiddenTime <= 0.0f);
}

// At most one agent holds a critical point: the first whose target it becomes, until it has
// passed it.
void VehicleAIController::UpdateCriticalPoints()
{
    // A point that already has a holder is not taken over, and the release below checks for this
    // controller, so it cannot free a point held by another agent.
    if (m_pTargetPoint && m_pTargetPoint->m_bCriticalPoint && !m_pTargetPoint->m_pCriticalHolder)
        m_pTargetPoint->m_pCriticalHolder = this;
    if (m_pPreviousPoint && m_pPreviousPoint->m_bCriticalPoint && m_pPreviousPoint->m_pCriticalHolder == this)
        m_pPreviousPoint->m_pCriticalHolder = nullptr;
}

void VehicleAIController::SetVehicleVisible(bool bVisible) const
{
    if (!m_pVehicle)
        return;
    m_pVehicle->m_bVisible = bVisible;
    m_pVehicle->UpdateVisibility();
}

void VehicleAIController::GetFrontPosition(float out[4]) const
{
    GetVehiclePoint(&VehicleBase::GetFrontPoint, out);
}

void VehicleAIController::GetRearPosition(float out[4]) const
{
    GetVehiclePoint(&VehicleBase::GetRearPoint, out);
}

// Shared by the front and rear queries, which differ in the member function passed in. The fourth
// component is 1; without a vehicle the position is the origin.
void VehicleAIController::GetVehiclePoint(void (VehicleBase::*getPoint)(float[3]) const, float out[4]) const
{
    out[3] = 1.0f;
    if (m_pVehicle)
        (m_pVehicle->*getPoint)(out);
    else
        std::fill_n(out, 3, 0.0f);
}

// Steers by the flat angle between the facing, which is the negated direction, and the line to the
// target. Both vectors lie in the ground plane, so their cross product has just a z part: its
// length is the sine of the angle and its sign gives the side.
void VehicleAIController::Steer(const float target[3], const float position[3], const float direction[3])
{
    const glm::vec3 toTarget(target[0] - position[0], target[1] - position[1], 0.0f);
    const glm::vec3 facing(-direction[0], -direction[1], 0.0f);
    // Averaging with zero halves the steer in each step and would leave a tiny remainder for long;
    // below the threshold it is dropped, so the wheels come to rest straight.
    const float fPrevious = std::abs(m_fSteer) < STEER_CARRY_THRESHOLD ? 0.0f : m_fSteer;
    float fSteer = 0.0f;
    // Normalizing a zero vector would give NaN, which the averaging would then carry into all
    // later steers. On top of the target the new steer is 0 instead.
    if (glm::length(toTarget) > 0.0f && glm::length(facing) > 0.0f) {
        const glm::vec3 k = glm::cross(glm::normalize(facing), glm::normalize(toTarget));
        const VehicleData* pData = RoadData(m_pVehicle);
        const bool bTurning = (m_bLeftRequest || m_bRightRequest) && pData;
        const float fGain = bTurning ? pData->steeringTime : STEER_GAIN;
        fSteer = fGain * glm::length(k);
        fSteer = std::clamp(k.z < 0.0f ? -fSteer : fSteer, -1.0f, 1.0f);
    }
    // Smooths jumps: from 0, a constant 0.75 gives 0.375 in the first step and 0.5625 in the
    // second.
    m_fSteer = (fSteer + fPrevious) * 0.5f;
}

// Requests stay as they are while the target is three or more arrival radii away. With a radius of
// 200, they can change once the target is nearer than 600, and old ones are cleared if the
// previous point is more than 300 away. Clearing comes before setting, so a new turn in the same
// call is signalled again.
void VehicleAIController::UpdateIndicators()
{
    if (!m_pTargetPoint || m_fTargetDistance >= INDICATOR_SET_RADII * m_fArrivalRadius)
        return;
    if ((m_bLeftRequest || m_bRightRequest) && m_fPreviousDistance > INDICATOR_CLEAR_RADII * m_fArrivalRadius)
        m_bLeftRequest = m_bRightRequest = false;
    if (!m_pNextPoint)
        return;
    if (m_pNextPoint == m_pTargetPoint->m_pLeft)
        m_bLeftRequest = true;
    else if (m_pNextPoint == m_pTargetPoint->m_pRight)
        m_bRightRequest = true;
}

// Moves the controller from one sector's list to the other when the index changes. Outside the
// grid there is no sector, so it is listed nowhere until it returns.
void VehicleAIController::UpdateSector(const float position[3])
{
    const int iIndex = AIController::UpdateSector(position);
    if (iIndex == m_iListedSector)
        return;
    SectorManager& sectors = SectorManager::Instance();
    if (Sector* pOld = sectors.GetSector(m_iListedSector))
        pOld->RemoveVehicleController(this);
    if (Sector* pNew = sectors.GetSector(iIndex))
        pNew->AddVehicleController(this);
    m_iListedSector = iIndex;
}

void VehicleAIController::UpdateLights()
{
    const WeatherManager& weather = WeatherManager::Instance();
    m_bWipers = weather.m_iWeatherState == WeatherManager::WEATHER_RAIN ||
                weather.m_iWeatherState == WeatherManager::WEATHER_SNOW;
    if (weather.m_bLightsOn || weather.m_fRainFade >= NIGHT_RAIN_FADE)
        m_iLightFlags |= NIGHT_LIGHTS;
    else
        m_iLightFlags &= ~NIGHT_LIGHTS;
    if (m_fBrake > 0.0f) {
        m_iLightFlags |= BRAKE_LIGHTS;
        // Braking while moving keeps the brake lights on for BRAKE_LIGHT_HOLD after the brake is
        // released, so short taps do not flicker. Braking at a standstill sets no hold, and the
        // lights go off with the first update without brake.
        m_fBrakeLightHold = m_fLastSpeed > BRAKE_LIGHT_MOVING ? BRAKE_LIGHT_HOLD : 0.0f;
    } else if (m_fBrakeLightHold <= 0.0f) {
        m_iLightFlags &= ~BRAKE_LIGHTS;
    }
    m_fBrakeLightHold = std::max(m_fBrakeLightHold - FrameTime(), 0.0f);
    // The first match wins: hazard lights hide a turn request, and a turn request hides the hazard
    // signal of a vehicle halted at a stop.
    if (m_bHazardLights)
        m_iIndicator = INDICATOR_HAZARD;
    else if (m_bLeftRequest)
        m_iIndicator = INDICATOR_LEFT;
    else if (m_bRightRequest)
        m_iIndicator = INDICATOR_RIGHT;
    else
        m_iIndicator = m_bHaltedAtBusStop ? INDICATOR_HAZARD : 0;
}

// The stop's type must match the vehicle; a combined stop takes streetcars and trolley buses. An
// unknown type serves nobody. Null points are refused here, which StopAt relies on.
bool VehicleAIController::ServesStop(const PathPoint* pPoint) const
{
    if (!pPoint || !pPoint->m_bIsBusStopPoint || !pPoint->m_pBusStop || !m_pVehicle)
        return false;
    const VehicleBase& vehicle = *m_pVehicle;
    switch (pPoint->m_pBusStop->m_iStopType) {
    case BusStopComponent::STOP_BUS:
        return vehicle.IsBus();
    case BusStopComponent::STOP_TROLLEY_BUS:
        return vehicle.IsTrolleyBus();
    case BusStopComponent::STOP_STREETCAR:
        return vehicle.IsStreetCar();
    case BusStopComponent::STOP_CABLECAR:
        return vehicle.IsCableCar();
    case BusStopComponent::STOP_STREETCAR_TROLLEY_BUS:
        return vehicle.IsStreetCar() || vehicle.IsTrolleyBus();
    default:
        return false;
    }
}

void VehicleAIController::HandleBusStop(float fSpeed, float fMaxSpeed)
{
    if (m_bHaltedAtBusStop) {
        if (m_fArrivalRadius > m_fTargetDistance || m_fArrivalRadius > m_fPreviousDistance)
            m_fBrake = STOP_BRAKE;
        const float fWaited = Now() - m_fStopArrivalTime;
        const bool bNobodyMoving = m_iBoarding == 0 && m_iLeaving == 0;
        // With limits of 5 and 20 s, the vehicle leaves just after 5 s if nobody is boarding or
        // leaving, and otherwise when they are done, but after 20 s in any case, so a stuck
        // passenger cannot hold it forever.
        if ((bNobodyMoving && fWaited > m_fMinStopTime) || fWaited > m_fMaxStopTime) {
            m_fStopArrivalTime = -1.0f;
            m_bHaltedAtBusStop = false;
        }
        return;
    }
    if (m_pTargetPoint != m_pCurrentStop && ServesStop(m_pTargetPoint) &&
        m_fTargetDistance < STOP_APPROACH_LENGTHS * m_fLength)
        m_fThrottle = STOP_APPROACH_THROTTLE;
    const float fShare = fMaxSpeed > 0.0f ? fSpeed / fMaxSpeed : 0.0f;
    // The faster the vehicle, the earlier it stops: for a length of 1200 this gives 900 at half
    // the maximum speed and 300 at a standstill. The check above avoids dividing by a maximum of
    // zero.
    const float fStopping = (fShare + STOP_MARGIN_LENGTHS) * m_fLength;
    // The previous point is tried too, as the target may already have moved past a stop that is
    // still within reach.
    if (!StopAt(m_pTargetPoint, m_fTargetDistance, fStopping))
        StopAt(m_pPreviousPoint, m_fPreviousDistance, fStopping);
}

bool VehicleAIController::StopAt(PathPoint* pPoint, float fDistance, float fStoppingDistance)
{
    // The stop last served stays in m_pCurrentStop after departure, which keeps the vehicle from
    // halting there again while still close to it.
    if (pPoint == m_pCurrentStop || !ServesStop(pPoint) || fDistance >= fStoppingDistance)
        return false;
    m_fBrake = STOP_BRAKE;
    m_fThrottle = 0.0f;
    m_bHaltedAtBusStop = true;
    m_pCurrentStop = pPoint;
    m_fStopArrivalTime = Now();
    ++pPoint->m_iOccupancy;
    return true;
}

bool VehicleAIController::IsStandingAtStop() const
{
    return m_bHaltedAtBusStop && m_fLastSpeed < STANDING_SPEED;
}

void VehicleAIController::OnPassengerBoarded()
{
    ++m_iAboard;
    // Someone may board without being announced, so the count is kept from going below zero.
    if (m_iBoarding > 0)
        --m_iBoarding;
}

void VehicleAIController::RemovePassengers()
{
    // Removing a passenger may reach back here through the manager; the list is emptied first.
    std::vector<AIController*> passengers;
    passengers.swap(m_Passengers);
    for (AIController* pPassenger : passengers)
        AIManager::Instance().RemoveAgent(pPassenger);
}

void VehicleAIController::DrawDebug(const float position[3])
{
    const VehicleData* pData = RoadData(m_pVehicle);
    char szStop[32] = "Moving";
    if (m_bHaltedAtBusStop && m_fLastSpeed < STANDING_SPEED && m_pCurrentStop)
        std::snprintf(szStop, sizeof(szStop), "Stopped ID %d", m_pCurrentStop->m_iID);
    char szText[256];
    // snprintf cuts the text at the buffer's end. Speeds are held in metres per second and shown
    // in km/h: 10 becomes 36.
    std::snprintf(
        szText, sizeof(szText),
        "B: %.4f\nT: %.4f\n %s\n%i(+) | %i(-) | (%i/%i)\n%s\nSteer: %f\nSpeed: %f\nAllowedSpeed: %f\n"
        "NonMovedTime: %.2f",
        m_fBrake, m_fThrottle, m_pBlocker ? "Blocked" : "Free", m_iBoarding, m_iLeaving, m_iAboard,
        pData ? pData->maxPassengers : 0, szStop, m_fSteer,
        (m_pVehicle ? m_pVehicle->m_fSpeed : 0.0f) * MS_TO_KMH, m_fAllowedSpeed * MS_TO_KMH,
        Now() - m_fLastMoveTime);
    VisDebugDraw& draw = VisDebugDraw::Instance();
    const float textAt[3] = {position[0], position[1], position[2] + DEBUG_TEXT_HEIGHT};
    draw.DrawText(textAt, szText, DEBUG_TEXT_COLOUR);
    // The six ray points form three pairs of start and end: 0 and 1, 2 and 3, 4 and 5.
    for (int i = 0; i < 3; ++i)
        draw.DrawLine(m_vRayPoints[2 * i], m_vRayPoints[2 * i + 1], DEBUG_RAY_COLOUR);
    const glm::vec3 raised = Vec(position) + glm::vec3(0, 0, DEBUG_LINE_HEIGHT);
    if (m_pTargetPoint) {
        const glm::vec3 target = Vec(m_pTargetPoint->m_vPosition) + glm::vec3(0, 0, DEBUG_LINE_HEIGHT);
        draw.DrawLine(&raised.x, &target.x, DEBUG_TARGET_COLOUR);
    }
    if (const VisBaseEntity_cl* pBlocker = m_pBlocker.Get()) {
        const glm::vec3 blocker = Vec(pBlocker->GetPosition()) + glm::vec3(0, 0, DEBUG_LINE_HEIGHT);
        draw.DrawLine(&raised.x, &blocker.x, DEBUG_BLOCKER_COLOUR);
    }
    m_Perception.Draw();
}
