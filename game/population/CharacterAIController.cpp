/*
 * Decides how a pedestrian moves and steers, and files him in the sector lists. A due frame runs
 * as a chain: find or follow the target point, choose walking or standing, look for walkers and
 * obstacles, then steer and refile him. The chain writes its results to m_iMotion, m_fSteer and
 * m_pBlocker and moves nobody itself. Steps that can remove the agent answer false, and the
 * callers then stop at once. The sector he is filed in is kept apart from his current sector, so
 * that the right list is left later.
 */
#include "game/population/CharacterAIController.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisDebugDraw.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float PEDESTRIAN_FAR_SENSING = 300.0f;
constexpr float PEDESTRIAN_NEAR_SENSING = 150.0f;
constexpr uint32_t VISIBLE_NONE = 0;
constexpr uint32_t VISIBLE_WALKER = 3;
// The rays run at knee height above his feet.
constexpr float RAY_HEIGHT = 100.0f;
// Box corners (AIController::GetBoxCorners): the front ones, greatest then least local y.
constexpr int CORNER_FRONT_LEFT = 6;
constexpr int CORNER_FRONT_RIGHT = 4;
// The ray that starts at his own position; its start is m_vRayPoints[2], its end m_vRayPoints[3].
constexpr int RAY_MIDDLE = 1;
const VColorRef DEBUG_TEXT_COLOUR(255, 255, 255);
const VColorRef DEBUG_RAY_COLOUR(255, 255, 0);
const VColorRef DEBUG_TARGET_COLOUR(0, 0, 255);
const VColorRef DEBUG_BLOCKER_COLOUR(255, 0, 0);

const char* const MOTION_NAMES[] = {"Stand", "Walk", "Run"};
const char* const ACTION_NAMES[] = {"Idle", "Drink", "Talk", "Buy"};

const char* NameOf(int iIndex, const char* const* names, int iCount)
{
    return iIndex >= 0 && iIndex < iCount ? names[iIndex] : "???";
}

const char* ItemName(const VisBaseEntity_cl* pCharacter)
{
    // The cast gives null for a null pointer as well as for another type, so a controller without
    // a character prints an empty item.
    const auto* pAnimated = dynamic_cast<const AnimatedCharacter_cl*>(pCharacter);
    if (!pAnimated)
        return "";
    switch (pAnimated->m_iHeldItem) {
    case AnimatedCharacter_cl::ITEM_BAG:
        return "Bag";
    case AnimatedCharacter_cl::ITEM_CUP:
        return "Cup";
    case AnimatedCharacter_cl::ITEM_NONE:
        return "Nothing";
    case AnimatedCharacter_cl::ITEM_UMBRELLA:
        return "Umbrella";
    default:
        return "";
    }
}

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

} // namespace

CharacterAIController::CharacterAIController() : AIController(TAG_CHARACTER)
{
    m_iSecondTag = TAG_PEDESTRIAN;
    m_fFarSensing = PEDESTRIAN_FAR_SENSING;
    m_fNearSensing = PEDESTRIAN_NEAR_SENSING;
}

CharacterAIController::~CharacterAIController()
{
    // Uses the sector he was filed in, not m_iCurrentSector, which may have changed since;
    // otherwise a dangling pointer could stay in the old list.
    if (Sector* pSector = SectorManager::Instance().GetSector(m_iListedSector))
        pSector->RemoveCharacterController(this);
}

void CharacterAIController::Start(PathPoint* pStart, const int* pKind, void* pUnused,
                                  VisBaseEntity_cl* pEntity)
{
    AIController::Start(pStart, pKind, pUnused, pEntity);
    // The base start sets the current sector that is filed here, so it has to run first; a start
    // that did not succeed files nothing.
    if (m_bStarted)
        FileIn(m_iCurrentSector);
}

void CharacterAIController::Update(const float position[3], const float facing[3])
{
    CountHiddenTime();
    if (!m_bUpdated) {
        // After a false answer the agent has been removed, so neither the flag nor the debug
        // drawing may follow.
        if (!Decide(position, facing))
            return;
        UpdateBlockedByPlayer();
        m_bUpdated = true;
    }
    if (m_bDebugDraw)
        DrawDebug(position);
}

void CharacterAIController::CountHiddenTime()
{
    if (m_fHiddenTime <= 0.0f)
        return;
    // With 0.05 s left and frames of 0.03 s, the first frame leaves 0.02 and he stays hidden; the
    // second leaves -0.01 and shows him. Later frames return above, so his visibility is then left
    // alone.
    m_fHiddenTime -= VTimer::Instance().GetTimeDifference();
    if (m_pCharacter)
        m_pCharacter->SetVisibleBitmask(m_fHiddenTime <= 0.0f ? VISIBLE_WALKER : VISIBLE_NONE);
}

bool CharacterAIController::Decide(const float position[3], const float facing[3])
{
    // Without a target the search is repeated on each due frame; until it finds a point he stands,
    // and the frame still counts as decided.
    if (!m_pTargetPoint && SectorManager::Instance().IsBuilt())
        m_pTargetPoint = PathManager::FindNearestPoint(m_iCurrentSector, KIND_PEDESTRIAN, position);
    if (!m_pTargetPoint) {
        m_iMotion = MOTION_STAND;
        return true;
    }
    if (!FollowPath(position))
        return false;
    m_iMotion = MOTION_WALK;
    // Waiting at the kerb: the point just reached is closed and he has not left it yet.
    if (m_pPreviousPoint && !m_pPreviousPoint->m_bPassGeneral && m_fPreviousDistance < m_fArrivalRadius)
        m_iMotion = MOTION_STAND;
    // This can only turn walking into standing, so a wait at the kerb chosen above is kept.
    CheckObstacles(facing);
    if (!ResolveDeadlock())
        return false;
    UpdateDistances(m_pTargetPoint->m_vPosition, position);
    SteerTowards(facing, m_pTargetPoint->m_vPosition, position);
    // Compares with the distance of the previous decision, which is why that is overwritten only
    // afterwards. If it grew from 200 to 205 with a steer of 0.01, below 0.03, the steer becomes
    // 0.6.
    if (m_fTargetDistance > m_fLastTargetDistance && std::abs(m_fSteer) < STRAIGHT_STEER)
        m_fSteer = TURN_BACK_STEER;
    m_fLastTargetDistance = m_fTargetDistance;
    UpdateSector(position);
    return true;
}

void CharacterAIController::CheckObstacles(const float facing[3])
{
    // Cleared before the early returns, so that a blocker from an earlier decision does not
    // outlive it.
    m_pBlocker.Reset();
    if (m_iMotion == MOTION_STAND)
        return;
    AIController* pAhead = nullptr;
    float fDistance = 0.0f;
    if (FindAgentAhead(m_pTargetPoint, pAhead, fDistance) && fDistance <= AGENT_AHEAD_DISTANCE) {
        m_iMotion = MOTION_STAND;
        return;
    }
    float position[4];
    GetCharacterPosition(position);
    CastRays(position, facing);
    if (m_pBlocker)
        m_iMotion = MOTION_STAND;
}

void CharacterAIController::CastRays(const float position[3], const float facing[3])
{
    if (!m_pEntity)
        return;
    glm::vec3 corners[8];
    GetBoxCorners(m_BoundingBox, m_pEntity->GetRotationMatrix(), position, corners);
    const glm::vec3 starts[3] = {corners[CORNER_FRONT_LEFT], Vec(position), corners[CORNER_FRONT_RIGHT]};
    const glm::vec3 along = Vec(facing) * m_fFarSensing;
    // Both ends get the same height, which keeps the rays level even when the facing is tilted.
    const float fHeight = position[2] + RAY_HEIGHT;
    for (int i = 0; i < 3; ++i) {
        glm::vec3 start = starts[i];
        glm::vec3 end = start + along;
        start.z = end.z = fHeight;
        Store(start, m_vRayPoints[2 * i]);
        Store(end, m_vRayPoints[2 * i + 1]);
        AIRaycaster& ray = m_Raycasters[i];
        ray.m_pIgnore = m_pEntity;
        ray.CastNow(&start.x, &end.x);
        // The first real obstacle ends the casting. The rays after it keep the points of an
        // earlier decision, and DrawDebug draws those.
        if (!IsIgnorableObstacle(ray.m_pHitEntity)) {
            m_pBlocker = ray.m_pHitEntity;
            return;
        }
    }
}

bool CharacterAIController::IsIgnorableObstacle(const VisBaseEntity_cl* pEntity) const
{
    // Characters pass here because CheckObstacles deals with walkers through FindAgentAhead before
    // it casts any ray.
    return !pEntity || pEntity == m_pCharacter || pEntity->IsOfType(&AnimatedCharacter_cl::s_Type);
}

void CharacterAIController::UpdateSector(const float position[3])
{
    FileIn(AIController::UpdateSector(position));
}

void CharacterAIController::FileIn(int iIndex)
{
    if (iIndex == m_iListedSector)
        return;
    SectorManager& sectors = SectorManager::Instance();
    // He leaves the old list before joining the new one, and an unchanged index returned above, so
    // repeated calls do not list him twice.
    if (Sector* pOld = sectors.GetSector(m_iListedSector))
        pOld->RemoveCharacterController(this);
    if (Sector* pNew = sectors.GetSector(iIndex))
        pNew->AddCharacterController(this);
    m_iListedSector = iIndex;
}

void CharacterAIController::GetFrontPosition(float out[4]) const
{
    GetCharacterPosition(out);
}

void CharacterAIController::GetRearPosition(float out[4]) const
{
    GetCharacterPosition(out);
}

void CharacterAIController::GetCharacterPosition(float out[4]) const
{
    // Falls back to the controlled entity when no character is set, and to the world's origin when
    // there is neither.
    const VisBaseEntity_cl* pCharacter = m_pCharacter ? m_pCharacter : m_pEntity;
    std::fill_n(out, 3, 0.0f);
    if (pCharacter)
        std::copy_n(pCharacter->GetPosition(), 3, out);
    out[3] = 1.0f;
}

void CharacterAIController::DrawDebug(const float position[3]) const
{
    VisDebugDraw& draw = VisDebugDraw::Instance();
    if (m_pTargetPoint)
        draw.DrawLine(position, m_pTargetPoint->m_vPosition, DEBUG_TARGET_COLOUR);
    const bool bBlocked = m_pBlocker || m_Raycasters[0].m_bStop;
    char szText[256];
    std::snprintf(szText, sizeof(szText), "%s | %s | %s | %i | %s | %.2f", NameOf(m_iMotion, MOTION_NAMES, 3),
                  NameOf(m_iAction, ACTION_NAMES, 4), bBlocked ? "Blocked" : "", m_iCurrentSector,
                  ItemName(m_pCharacter), m_fLastMoveTime);
    draw.DrawText(position, szText, DEBUG_TEXT_COLOUR);
    for (int i = 0; i < 3; ++i)
        draw.DrawLine(m_vRayPoints[2 * i], m_vRayPoints[2 * i + 1], DEBUG_RAY_COLOUR);
    if (const VisBaseEntity_cl* pBlocker = m_pBlocker.Get())
        draw.DrawLine(m_vRayPoints[2 * RAY_MIDDLE], pBlocker->GetPosition(), DEBUG_BLOCKER_COLOUR);
}
