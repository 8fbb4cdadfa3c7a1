// The road vehicle's look ahead: pedestrians in its perception frustum, the vehicle ahead on its
// way, and three rays along its path; and what it does about what it finds.
#include "game/population/VehicleAIController.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisMatrix3x3.h"
#include "game/population/PathPoint.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/RoadSound.h"
#include "game/vehicles/data/VehicleData.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The pedestrian probe: half the length plus a metre and the speed's metres, less while steering.
constexpr float PROBE_METRE = 100.0f;
constexpr float PERCEPTION_ANGLE = 15.0f;
// The frustum turns towards the lock by this share of the steering lock (degrees to a turn and
// that again as radians).
constexpr float LOCK_TURN = 6.2831854f * 0.0027777778f * 0.017453292f;
constexpr float PEDESTRIAN_BRAKE = 2.0f;
constexpr float HORN_SPEED = 0.1f;
// Rays: never shorter than this, at this height above the front.
constexpr float MIN_RAY_LENGTH = 50.0f;
constexpr float RAY_HEIGHT = 100.0f;
// Braking for what is ahead: the speed over the distance, scaled, plus a little.
constexpr float BLOCKER_BRAKE_SCALE = 20.0f;
constexpr float BLOCKER_BRAKE_BASE = 0.15f;
// Beyond twice the braking distance a blocker on the straight ray outside a turn only holds the
// throttle back; elsewhere the vehicle brakes hard when fast and creeps when slow.
constexpr float OUTER_RAY_THROTTLE = 0.2f;
constexpr float CREEP_SPEED = 5.0f; // m/s
constexpr float CREEP_THROTTLE = 0.1f;
constexpr float HARD_BRAKE = 2.0f;
constexpr float MOVING_BLOCKER_SPEED = 1.0f; // m/s
// Ray indices, the middle one cast second.
constexpr int RAY_LEFT = 0;
constexpr int RAY_MIDDLE = 1;
constexpr int RAY_RIGHT = 2;
// Box corners (AIController::GetBoxCorners): the front ones at the bottom, left and right.
constexpr int CORNER_FRONT_LEFT = 6;
constexpr int CORNER_FRONT_RIGHT = 4;

glm::vec3 Vec(const float v[3])
{
    return {v[0], v[1], v[2]};
}

void Store(const glm::vec3& v, float out[4])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = 1.0f;
}

// How fast a vehicle the rays hit moves: a trailer as the vehicle that tows it.
float BlockerSpeed(const VisBaseEntity_cl& entity)
{
    const auto* pVehicle = dynamic_cast<const VehicleBase*>(&entity);
    if (pVehicle && pVehicle->m_iTypeTag == VehicleBase::TAG_TRAILER)
        if (const auto* pTowing = dynamic_cast<const VehicleBase*>(entity.GetParent()))
            pVehicle = pTowing;
    return pVehicle ? std::abs(pVehicle->m_fSpeed) : 0.0f;
}

bool IsVehicleKind(int iKind)
{
    return iKind >= AIRaycaster::HIT_ROAD_VEHICLE && iKind <= AIRaycaster::HIT_CABLE_CAR;
}

} // namespace

float VehicleAIController::GetProbeLength(float fSpeed) const
{
    return m_fLength * 0.5f + ((1.0f - std::abs(m_fSteer)) * fSpeed + 1.0f) * PROBE_METRE;
}

float VehicleAIController::GetRayLength(float fSpeed, float fMaxSpeed) const
{
    const float fShare = fMaxSpeed > 0.0f ? fSpeed / (0.5f * fMaxSpeed) : 0.0f;
    float fRange = std::max(m_fNearSensing + fShare * (m_fFarSensing - m_fNearSensing), m_fNearSensing);
    return std::max(fRange * (1.0f - std::abs(m_fSteer)), MIN_RAY_LENGTH);
}

void VehicleAIController::AvoidObstacles(const float position[3], const float direction[3], float fSpeed,
                                         float fMaxSpeed)
{
    m_pBlocker.Reset();
    if (AvoidPedestrians(position, fSpeed) || AvoidVehicleAhead(fSpeed))
        return;
    const int iRay = CastRays(position, direction, GetRayLength(fSpeed, fMaxSpeed));
    if (iRay >= 0)
        AvoidRayBlocker(iRay, fSpeed);
}

bool VehicleAIController::AvoidPedestrians(const float position[3], float fSpeed)
{
    if (!m_pEntity)
        return false;
    const VehicleData* pData = m_pVehicle ? dynamic_cast<const VehicleData*>(m_pVehicle->m_pData) : nullptr;
    const float a = (pData ? pData->maxSteerAngle : 0.0f) * LOCK_TURN;
    VisMatrix3x3 rotation = m_pEntity->GetRotationMatrix();
    for (float(&row)[3] : rotation.m) {
        const float x = row[0];
        const float y = row[1];
        row[0] = x * std::cos(a) + y * std::sin(a);
        row[1] = -x * std::sin(a) + y * std::cos(a);
    }
    if (!m_Perception.Scan(position, rotation, GetProbeLength(fSpeed), PERCEPTION_ANGLE))
        return false;
    VisBaseEntity_cl* pNearest = nullptr;
    float fDistance = 0.0f;
    m_Perception.FindNearest(pNearest, fDistance);
    if (!pNearest || fDistance > GetBrakingDistance())
        return false;
    m_fBrake = fSpeed + PEDESTRIAN_BRAKE;
    m_fThrottle = 0.0f;
    m_pBlocker = pNearest;
    if (m_fHornCooldown == 0.0f && fSpeed > HORN_SPEED && m_pVehicle) {
        m_pVehicle->PlaySound(RoadSound::SOUND_HORN);
        m_fHornCooldown = HORN_COOLDOWN;
    }
    return true;
}

bool VehicleAIController::AvoidVehicleAhead(float fSpeed)
{
    AIController* pAhead = nullptr;
    float fDistance = 0.0f;
    if (!FindAgentAhead(m_pTargetPoint, pAhead, fDistance))
        return false;
    const auto* pVehicleAhead = dynamic_cast<const VehicleAIController*>(pAhead);
    if (!pVehicleAhead || fSpeed <= pVehicleAhead->m_fLastSpeed || fDistance > GetBrakingDistance())
        return false;
    BrakeFor(fDistance, fSpeed);
    m_pBlocker = pAhead->m_pEntity;
    return true;
}

void VehicleAIController::BrakeFor(float fDistance, float fSpeed)
{
    m_fBrake = (1.0f / std::max(fDistance, MIN_BLOCKER_DISTANCE)) * fSpeed * BLOCKER_BRAKE_SCALE +
               BLOCKER_BRAKE_BASE;
    m_fThrottle = 0.0f;
}

// One front corner's ray goes towards the target (or beyond it, once that is nearer than the
// ray's length), the other's straight ahead, and the middle one between the aimed ray's end and
// the point straight ahead.
int VehicleAIController::CastRays(const float position[3], const float direction[3], float fRange)
{
    if (!m_pEntity || !m_pTargetPoint)
        return -1;
    const glm::vec3 at = Vec(position);
    const glm::vec3 facing = Vec(direction);
    glm::vec3 corners[8];
    GetBoxCorners(m_BoundingBox, m_pEntity->GetRotationMatrix(), position, corners);
    const glm::vec3 front = at + facing * m_fHalfLength;
    const glm::vec3 ahead = at + facing * (m_fHalfLength + fRange);
    const bool bLeftAimed = m_fSteer < 0.0f;
    const int iAimed = bLeftAimed ? RAY_LEFT : RAY_RIGHT;
    const int iStraight = bLeftAimed ? RAY_RIGHT : RAY_LEFT;
    glm::vec3 starts[3];
    starts[RAY_LEFT] = corners[CORNER_FRONT_LEFT];
    starts[RAY_RIGHT] = corners[CORNER_FRONT_RIGHT];
    starts[RAY_MIDDLE] = front;
    glm::vec3 aim = Vec(m_pTargetPoint->m_vPosition);
    if (glm::length(aim - starts[iAimed]) < fRange && m_pNextPoint)
        aim = Vec(m_pNextPoint->m_vPosition);
    const glm::vec3 toAim = aim - starts[iAimed];
    glm::vec3 ends[3];
    ends[iAimed] = starts[iAimed] + (glm::length(toAim) > 0.0f ? glm::normalize(toAim) : facing) * fRange;
    ends[iStraight] = starts[iStraight] + facing * fRange;
    ends[RAY_MIDDLE] = (ends[iAimed] + ahead) * 0.5f;
    const float fStartZ = front.z + RAY_HEIGHT;
    const float fEndZ = fStartZ + fRange * facing.z;
    int iFound = -1;
    for (int i = 0; i < 3; ++i) {
        starts[i].z = fStartZ;
        ends[i].z = fEndZ;
        Store(starts[i], m_vRayPoints[2 * i]);
        Store(ends[i], m_vRayPoints[2 * i + 1]);
        if (iFound >= 0)
            continue;
        AIRaycaster& ray = m_Raycasters[i];
        ray.m_pIgnore = m_pEntity;
        ray.CastNow(&starts[i].x, &ends[i].x);
        if (ray.m_pHitEntity && ray.m_pHitEntity != m_pEntity && ray.m_iHitKind != AIRaycaster::HIT_OTHER) {
            iFound = i;
            m_pBlocker = ray.m_pHitEntity;
            std::copy_n(ray.m_vHitPoint, 4, m_vBlockerPoint);
        }
    }
    return iFound;
}

void VehicleAIController::AvoidRayBlocker(int iRay, float fSpeed)
{
    float front[4];
    GetFrontPosition(front);
    const float fDistance =
        glm::length(glm::vec2(m_vBlockerPoint[0] - front[0], m_vBlockerPoint[1] - front[1]));
    if (fDistance <= 2.0f * GetBrakingDistance()) {
        BrakeFor(fDistance, fSpeed);
        return;
    }
    const bool bOuterStraight =
        (m_fSteer < 0.0f && iRay == RAY_RIGHT) || (m_fSteer > 0.0f && iRay == RAY_LEFT);
    if (bOuterStraight) {
        m_fThrottle = std::min(m_fThrottle, OUTER_RAY_THROTTLE);
        return;
    }
    if (fSpeed > CREEP_SPEED) {
        m_fBrake = HARD_BRAKE;
        m_fThrottle = 0.0f;
    } else {
        if (m_fThrottle < CREEP_THROTTLE)
            m_fBrake = 0.0f;
        m_fThrottle = std::min(m_fThrottle, CREEP_THROTTLE);
    }
    const VisBaseEntity_cl* pBlocker = m_pBlocker.Get();
    if (pBlocker && IsVehicleKind(AIRaycaster::GetHitKind(*pBlocker)) &&
        BlockerSpeed(*pBlocker) >= MOVING_BLOCKER_SPEED)
        return;
    GiveUpTurn();
}

// Something stands in the way of the turn: the vehicle goes straight on instead, unless it holds
// the junction it turns at, or straight on is where it was going.
void VehicleAIController::GiveUpTurn()
{
    PathPoint* pStraight = m_pPreviousPoint ? m_pPreviousPoint->m_pStraight : nullptr;
    if (m_pTargetPoint == pStraight) {
        m_fBrake = HARD_BRAKE;
        m_fThrottle = 0.0f;
        return;
    }
    if (m_pTargetPoint && m_pTargetPoint->m_bCriticalPoint && m_pTargetPoint->m_pCriticalHolder == this)
        return;
    if (pStraight)
        m_pTargetPoint = pStraight;
    if (m_pTargetPoint && m_pTargetPoint->m_pStraight)
        m_pNextPoint = m_pTargetPoint->m_pStraight;
}
