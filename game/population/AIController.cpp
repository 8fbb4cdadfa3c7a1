#include "game/population/AIController.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisMatrix3x3.h"
#include "engine/core/VisModel_cl.h"
#include "game/core/AppServices.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/population/AIManager.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/CharacterAIController.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/VehicleBaseData.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float WALKER_NEAR_SENSING = 150.0f;
constexpr float WALKER_FAR_SENSING = 100.0f;
constexpr float WALKER_HIDDEN_TIME = 2.0f;

// Stuck rule: what keeps a road vehicle from counting as stuck.
constexpr float STUCK_BRAKE = 0.1f;
// Cable cars look for their platform this near, and from this far for the point to go on from.
constexpr float PLATFORM_SEARCH_DISTANCE = 5000.0f;
constexpr float CABLE_CAR_SEARCH_START = 1e9f;
// Steering: a last step's steer smaller than this does not carry over.
constexpr float STEER_CARRY_THRESHOLD = 0.0075f;
// Speed rules.
constexpr float KMH_TO_MS = 0.2777778f;
constexpr float SHARP_TURN_MIN_DEGREES = 35.0f;
constexpr float SHARP_TURN_MAX_DEGREES = 155.0f;
constexpr float SHARP_TURN_LENGTHS = 1.5f;
constexpr float SLOW_FRACTION = 0.2f; // of the allowed speed
constexpr float SHARP_TURN_BRAKE = 0.3f;
constexpr float STEER_SLOWS = 0.25f;
constexpr float STEER_THROTTLE_BONUS = 0.05f;
constexpr float OVER_SPEED_THROTTLE = 0.1f;
// What FindAgentAhead answers when it finds nobody.
constexpr float NO_AGENT_AHEAD = 1000000.0f;

// Kinds that a dead end does not remove: passengers leave their path by their own rules, cable
// cars turn.
bool StaysAtDeadEnd(int iKind)
{
    return iKind == AIController::KIND_PASSENGER || iKind == AIController::KIND_CABLE_CAR;
}

float GroundDistance(const float a[3], const float b[3])
{
    return glm::length(glm::vec2(a[0] - b[0], a[1] - b[1]));
}

glm::vec3 Vec(const float v[3])
{
    return {v[0], v[1], v[2]};
}

void LowerOccupancy(PathPoint* pPoint)
{
    if (pPoint)
        pPoint->m_iOccupancy = std::max(pPoint->m_iOccupancy - 1, 0);
}

// A road vehicle, streetcar or cable car: the vehicle kinds that drive themselves.
const VehicleBase* DrivenVehicle(const VisBaseEntity_cl* pEntity)
{
    const auto* pVehicle = dynamic_cast<const VehicleBase*>(pEntity);
    return pVehicle && pVehicle->m_iTypeTag != VehicleBase::TAG_TRAILER ? pVehicle : nullptr;
}

// What is in an agent's way: its rays' blocker, else the first thing it perceives.
VisBaseEntity_cl* BlockerOf(const AIController& agent)
{
    if (VisBaseEntity_cl* pBlocker = agent.m_pBlocker.Get())
        return pBlocker;
    const std::vector<VisEntityHandle>& seen = agent.m_Perception.m_Entities;
    return seen.empty() ? nullptr : seen.front().Get();
}

// Deadlock ranks: characters yield to everything, vehicles to vehicles, and transport vehicles
// and rail vehicles outrank cars.
constexpr int RANK_NONE = 0;
constexpr int RANK_CHARACTER = 1;
constexpr int RANK_VEHICLE = 2;
constexpr int RANK_TRANSPORT = 3;

struct RankedAgent
{
    AIController* pController = nullptr;
    int iRank = RANK_NONE;
};

RankedAgent RankOf(VisBaseEntity_cl* pEntity)
{
    if (const auto* pCharacter = dynamic_cast<const AnimatedCharacter_cl*>(pEntity))
        return {pCharacter->GetController(), RANK_CHARACTER};
    const VehicleBase* pVehicle = DrivenVehicle(pEntity);
    if (!pVehicle)
        return {};
    const bool bOutranks = pVehicle->m_iTypeTag != VehicleBase::TAG_CAR ||
                           (pVehicle->m_pData && pVehicle->m_pData->transportVehicle);
    return {pVehicle->m_pAIController, bOutranks ? RANK_TRANSPORT : RANK_VEHICLE};
}

bool IsPlayerObstacle(const VisBaseEntity_cl* pEntity)
{
    if (dynamic_cast<const KeyControlledCharacter*>(pEntity))
        return true;
    const VehicleBase* pVehicle = DrivenVehicle(pEntity);
    return pVehicle && pVehicle->m_bPlayerOwned;
}

} // namespace

AIController::AIController(uint32_t iTag) : m_iTag(iTag)
{
    m_Perception.m_pOwner = this;
    std::fill_n(m_BoundingBox.min, 3, FLT_MAX);
    std::fill_n(m_BoundingBox.max, 3, -FLT_MAX);
}

AIController::~AIController()
{
    AIManager::Instance().ForgetAgent(this);
}

void AIController::AvoidObstacles(const float*, const float*, float, float) {}

void AIController::Update(const float*, float, float, const float*) {}

void AIController::Start(PathPoint* pStart, const int* pKind, void*, VisBaseEntity_cl* pEntity)
{
    if (m_bStarted || !pKind)
        return;
    m_pEntity = pEntity;
    m_iKind = *pKind;
    m_pTargetPoint = m_pPreviousPoint = pStart;
    m_pNextPoint = pStart ? PathManager::ChooseNextPoint(pStart, m_iKind) : nullptr;
    m_fLength = m_BoundingBox.max[0] - m_BoundingBox.min[0];
    m_fHalfLength = m_fLength * 0.5f;
    m_fHalfWidth = (m_BoundingBox.max[1] - m_BoundingBox.min[1]) * 0.5f;
    m_fNearSensing = NEAR_SENSING;
    m_fFarSensing = FAR_SENSING;
    m_fArrivalRadius = std::max(m_fHalfLength, MIN_ARRIVAL_RADIUS);
    // An agent started off the network is filed where it stands until it finds a point.
    if (const float* pWhere = pStart ? pStart->m_vPosition : (pEntity ? pEntity->GetPosition() : nullptr))
        UpdateSector(pWhere);
    m_Perception.m_pOwner = this;
    m_bStarted = true;
}

int AIController::UpdateSector(const float position[3])
{
    const int iIndex = SectorManager::Instance().GetSectorIndex(position);
    m_iCurrentSector = iIndex;
    if (iIndex >= 0 && (!m_bSectorKnown || m_iSector != iIndex)) {
        m_bSectorKnown = true;
        m_iSector = iIndex;
    }
    return iIndex;
}

void AIController::UpdateDistances(const float target[3], const float position[3])
{
    m_fTargetDistance = GroundDistance(position, target);
    if (m_pPreviousPoint)
        m_fPreviousDistance = GroundDistance(position, m_pPreviousPoint->m_vPosition);
}

void AIController::SteerTowards(const float direction[3], const float target[3], const float position[3])
{
    glm::vec3 toTarget(target[0] - position[0], target[1] - position[1], 0.0f);
    glm::vec3 facing(-direction[0], -direction[1], 0.0f);
    float fSteer = 0.0f;
    if (glm::length(toTarget) > 0.0f && glm::length(facing) > 0.0f) {
        const glm::vec3 k = glm::cross(glm::normalize(facing), glm::normalize(toTarget));
        fSteer = std::clamp(k.z < 0.0f ? -0.5f * glm::length(k) : 0.5f * glm::length(k), -1.0f, 1.0f);
    }
    const float fPrevious = std::abs(m_fSteer) < STEER_CARRY_THRESHOLD ? 0.0f : m_fSteer;
    m_fSteer = (fSteer + fPrevious) * 0.5f;
}

void AIController::GetFrontPosition(float out[4]) const
{
    AlongFacing(0.5f, out);
}

void AIController::GetRearPosition(float out[4]) const
{
    AlongFacing(-0.5f, out);
}

void AIController::AlongFacing(float fLengths, float out[4]) const
{
    std::fill_n(out, 3, 0.0f);
    out[3] = 1.0f;
    if (!m_pEntity)
        return;
    float direction[3];
    m_pEntity->GetDirection(direction);
    for (int i = 0; i < 3; ++i)
        out[i] = m_pEntity->GetPosition()[i] + direction[i] * m_fLength * fLengths;
}

bool AIController::FollowPath(const float position[3])
{
    if (!m_pTargetPoint && SectorManager::Instance().IsBuilt())
        m_pTargetPoint = PathManager::FindNearestPoint(m_iCurrentSector, m_iKind, position);
    if (m_pTargetPoint && m_fArrivalRadius > m_fTargetDistance && !ArriveAtTarget()) {
        if (m_iKind == KIND_CABLE_CAR && !TurnCableCar())
            return true;
        if (!m_pNextPoint && !StaysAtDeadEnd(m_iKind))
            return Remove();
    }
    if (AIManager::Instance().IsBeyondLifeDistance(this))
        return Remove();
    return ApplyStuckRule(position);
}

// Once the player was asked to leave it, an agent is never stuck again.
bool AIController::ApplyStuckRule(const float position[3])
{
    if (m_bLeaveBusShown)
        return true;
    const float fNow = static_cast<float>(VTimer::Instance().GetTime());
    if (!CanBeStuck() || glm::length(Vec(position) - Vec(m_vLastMovePosition)) >= STUCK_DISTANCE) {
        std::copy_n(position, 3, m_vLastMovePosition);
        m_fLastMoveTime = fNow;
        return true;
    }
    if (fNow <= 0.0f || fNow - m_fLastMoveTime <= STUCK_SECONDS)
        return true;
    if (!IsPlayerInside())
        return Remove();
    AskPlayerToLeave();
    return true;
}

// Once for the agent, so the strings are read only then.
void AIController::AskPlayerToLeave()
{
    TiXmlDocument strings;
    StringTable::Load("Strings\\GameStrings.xml", strings);
    GameManager::Instance().ShowMessage(StringTable::GetString(strings, LEAVE_BUS_KEY).c_str(),
                                        LEAVE_BUS_MESSAGE_SECONDS, true);
    m_bLeaveBusShown = m_bHazardLights = true;
}

// The point left gives up its agent, the point reached takes it, and the next point becomes the
// target with a new one chosen beyond it. False at a dead end: there was no next point.
bool AIController::ArriveAtTarget()
{
    LowerOccupancy(m_pPreviousPoint);
    m_pPreviousPoint = m_pTargetPoint;
    ++m_pPreviousPoint->m_iOccupancy;
    if (!m_pNextPoint)
        return false;
    m_pTargetPoint = m_pNextPoint;
    m_pNextPoint = PathManager::ChooseNextPoint(m_pTargetPoint, m_iKind);
    return true;
}

// No platform and no reversing are built yet, so a cable car at its line's end goes on from the
// nearest cable-car point of the target's sector that leads somewhere.
bool AIController::TurnCableCar()
{
    if (m_pEntity) {
        float direction[3];
        m_pEntity->GetDirection(direction);
        const glm::vec3 position = Vec(m_pEntity->GetPosition());
        const glm::vec3 target = Vec(m_pTargetPoint->m_vPosition);
        if (glm::length(position + Vec(direction) - target) < glm::length(position - target))
            return false;
    }
    const Sector* pSector = SectorManager::Instance().GetSectorAt(m_pTargetPoint->m_vPosition);
    if (!pSector)
        return true;
    PathPoint* pBest = nullptr;
    float fBest = CABLE_CAR_SEARCH_START;
    for (PathPoint* pPoint : pSector->GetPointsOfKind(KIND_CABLE_CAR)) {
        const float fDistance = glm::length(Vec(pPoint->m_vPosition) - Vec(m_pTargetPoint->m_vPosition));
        if (pPoint->HasSuccessor() && fDistance < fBest) {
            pBest = pPoint;
            fBest = fDistance;
        }
    }
    if (pBest)
        m_pNextPoint = PathManager::ChooseNextPoint(pBest, m_iKind);
    return true;
}

// A road vehicle that waits for something (an obstacle, a bus stop, its own brake) is not stuck;
// rail vehicles never are. Characters stand until their controllers walk them, and a standing
// character is not stuck either.
bool AIController::CanBeStuck() const
{
    const auto* pVehicle = dynamic_cast<const VehicleBase*>(m_pEntity);
    if (!pVehicle || pVehicle->m_iTypeTag != VehicleBase::TAG_CAR)
        return false;
    if (m_pBlocker || m_fBrake > STUCK_BRAKE)
        return false;
    const auto* pRoad = dynamic_cast<const VehicleAIController*>(this);
    return !(pRoad && pRoad->IsStandingAtStop());
}

bool AIController::IsPlayerInside() const
{
    const VisBaseEntity_cl* pCharacter = AppServices::PlayerCharacter();
    const auto* pVehicle = dynamic_cast<const VehicleBase*>(m_pEntity);
    static const float none[3] = {0, 0, 0};
    return pCharacter && pVehicle && pVehicle->m_iTypeTag == VehicleBase::TAG_CAR &&
           pVehicle->IsPointInBox(pCharacter->GetPosition(), none, none);
}

// Nothing of this controller is touched afterwards: outside a frame its entity, and the
// controller with it, is gone when the call returns.
bool AIController::Remove()
{
    AIManager::Instance().RemoveAgent(this);
    return false;
}

bool AIController::ResolveDeadlock()
{
    m_bBlockedByPlayer = false;
    VisBaseEntity_cl* pBlocker = BlockerOf(*this);
    if (!pBlocker)
        return true;
    if (dynamic_cast<const KeyControlledCharacter*>(pBlocker)) {
        m_bBlockedByPlayer = true;
        return true;
    }
    const RankedAgent other = RankOf(pBlocker);
    if (!other.pController || BlockerOf(*other.pController) != m_pEntity)
        return true;
    const int iYieldsTo = m_iTag == TAG_CHARACTER ? RANK_CHARACTER : RANK_VEHICLE;
    return other.iRank >= iYieldsTo ? Remove() : true;
}

void AIController::UpdateBlockedByPlayer()
{
    m_bBlockedByPlayer = IsPlayerObstacle(m_pBlocker.Get());
}

void AIController::BrakeForClosedPoint(float fSpeed)
{
    const PathPoint* pTarget = m_pTargetPoint;
    if (!pTarget)
        return;
    const float fReaction = fSpeed * 3.6f * 0.1f;
    const float fStopping = std::max(m_fLength, (fReaction * fReaction + 10.0f) * 100.0f);
    const bool bClosed = !pTarget->m_bPassGeneral && m_fTargetDistance <= fStopping;
    const AIController* pHolder = pTarget->m_pCriticalHolder;
    const bool bHeld = pTarget->m_bCriticalPoint && pHolder && pHolder != this &&
                       std::ranges::find(AIManager::Instance().GetAgents(), pHolder) !=
                           AIManager::Instance().GetAgents().end();
    if (!bClosed && !bHeld)
        return;
    m_fThrottle = 0.0f;
    m_fBrake = fSpeed * 0.5f + 1.0f;
}

void AIController::ComputeThrottle(float fFallbackSpeed, const float position[3], float fSpeed)
{
    m_fThrottle = 1.0f;
    const PathPoint* pTarget = m_pTargetPoint;
    m_fAllowedSpeed = pTarget ? pTarget->m_fSpeedLimit * KMH_TO_MS : fFallbackSpeed;
    if (fSpeed > m_fAllowedSpeed) {
        m_fThrottle = OVER_SPEED_THROTTLE;
        return;
    }
    const bool bFast = fSpeed > SLOW_FRACTION * m_fAllowedSpeed;
    if (pTarget && m_pNextPoint) {
        const glm::vec3 in = Vec(pTarget->m_vPosition) - Vec(position);
        const glm::vec3 out = Vec(m_pNextPoint->m_vPosition) - Vec(pTarget->m_vPosition);
        const float fLengths = glm::length(in) * glm::length(out);
        const float fDegrees =
            fLengths > 0.0f ? glm::degrees(std::acos(std::clamp(glm::dot(in, out) / fLengths, -1.0f, 1.0f)))
                            : 0.0f;
        if (fDegrees > SHARP_TURN_MIN_DEGREES && fDegrees < SHARP_TURN_MAX_DEGREES &&
            m_fTargetDistance < SHARP_TURN_LENGTHS * m_fLength && bFast) {
            m_fThrottle = 0.0f;
            m_fBrake = SHARP_TURN_BRAKE;
            return;
        }
    }
    if (std::abs(m_fSteer) > STEER_SLOWS && bFast) {
        m_fThrottle = 1.0f - std::abs(m_fSteer) + STEER_THROTTLE_BONUS;
        return;
    }
    if (!pTarget || pTarget->m_bPassGeneral)
        return;
    m_fThrottle =
        m_fTargetDistance > 0.0f ? std::clamp(1.0f - m_fLength / m_fTargetDistance, 0.0f, 1.0f) : 0.0f;
}

bool AIController::FindAgentAhead(const PathPoint* pPoint, AIController*& pAgent, float& fDistance) const
{
    pAgent = nullptr;
    fDistance = NO_AGENT_AHEAD;
    if (!pPoint)
        return false;
    float front[4];
    GetFrontPosition(front);
    const float fSelf = glm::length(Vec(front) - Vec(pPoint->m_vPosition));
    const auto consider = [&](AIController* pOther) {
        ConsiderAgentAhead(*pOther, *pPoint, front, fSelf, pAgent, fDistance);
    };
    const SectorManager& sectors = SectorManager::Instance();
    if (!sectors.IsBuilt()) {
        for (AIController* pOther : AIManager::Instance().GetAgents())
            consider(pOther);
        return pAgent != nullptr;
    }
    // Only an agent whose front is nearer the point than ours counts; the extra sector covers a
    // vehicle's half length and how far the agent has gone since it was last listed. Walkers
    // look among the walkers, vehicles among the vehicles.
    sectors.ForEachSectorAround(pPoint->m_vPosition, fSelf + sectors.GetSectorSize(),
                                [&](const Sector& sector) {
                                    if (m_iTag == TAG_CHARACTER)
                                        for (AIController* pOther : sector.GetCharacterControllers())
                                            consider(pOther);
                                    else
                                        for (VehicleAIController* pOther : sector.GetVehicleControllerList())
                                            consider(pOther);
                                });
    return pAgent != nullptr;
}

void AIController::ConsiderAgentAhead(AIController& other, const PathPoint& point, const float front[3],
                                      float fSelf, AIController*& pAgent, float& fDistance) const
{
    if (&other == this || other.m_iTag != m_iTag ||
        (other.m_pTargetPoint != &point && other.m_pPreviousPoint != &point))
        return;
    float rear[4];
    float otherFront[4];
    other.GetRearPosition(rear);
    other.GetFrontPosition(otherFront);
    const float fGap = glm::length(Vec(rear) - Vec(front));
    if (fGap < fDistance && glm::length(Vec(otherFront) - Vec(point.m_vPosition)) < fSelf) {
        pAgent = &other;
        fDistance = fGap;
    }
}

void AIController::GetBoxCorners(const VisBoundingBox& box, const VisMatrix3x3& rotation,
                                 const float position[3], glm::vec3 (&corners)[8])
{
    int i = 0;
    for (const float x : {box.min[0], box.max[0]})
        for (const float y : {box.min[1], box.max[1]})
            for (const float z : {box.min[2], box.max[2]}) {
                const float local[3] = {x, y, z};
                float world[3];
                rotation.Transform(local, world);
                corners[i++] = Vec(world) + Vec(position);
            }
}

void AIController::SetWalkerSensing()
{
    m_fNearSensing = WALKER_NEAR_SENSING;
    m_fFarSensing = WALKER_FAR_SENSING;
    m_fHiddenTime = WALKER_HIDDEN_TIME;
}

void AIController::TakeCollisionBox(const VisBaseEntity_cl& entity)
{
    const VisModel_cl* pModel = entity.GetMesh();
    if (!pModel)
        return;
    m_BoundingBox = pModel->GetCollisionBoundingBox();
}
