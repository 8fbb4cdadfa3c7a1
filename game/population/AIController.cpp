#include "game/population/AIController.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisModel_cl.h"
#include "game/population/AIManager.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/SectorManager.h"

#include <algorithm>

namespace {

constexpr float WALKER_NEAR_DISTANCE = 150.0f;
constexpr float WALKER_FAR_DISTANCE = 100.0f;
constexpr float WALKER_HIDDEN_TIME = 2.0f;

} // namespace

AIController::~AIController()
{
    AIManager::Instance().ForgetAgent(this);
}

void AIController::Start(PathPoint* pStart, const int* pKind, void*, VisBaseEntity_cl* pEntity)
{
    if (m_bAttached || !pStart || !pKind)
        return;
    m_pEntity = pEntity;
    m_iKind = *pKind;
    m_pCurrentPoint = pStart;
    m_pNextPoint = PathManager::ChooseNextPoint(pStart, m_iKind);
    m_fHalfWidth = (m_vBoxMax[1] - m_vBoxMin[1]) * 0.5f;
    m_fHalfLength = (m_vBoxMax[0] - m_vBoxMin[0]) * 0.5f;
    m_fNearDistance = NEAR_DISTANCE;
    m_fFarDistance = FAR_DISTANCE;
    m_fArrivalRadius = std::max(m_fHalfLength, MIN_ARRIVAL_RADIUS);
    m_iSectorIndex = SectorManager::Instance().GetSectorIndex(pStart->m_vPosition);
    m_bAttached = true;
}

void AIController::Update(const float*, float fSpeed, float, const float*)
{
    m_fLastSpeed = fSpeed;
    m_fSteering = 0.0f;
    m_fBrake = 0.0f;
    m_fThrottle = 0.0f;
    m_iLightFlags = 0;
    m_iIndicator = 0;
    m_bWipers = false;
    m_bHandleDoors = false;
    m_bOpenDoors = false;
    m_fDoorWait = 0.0f;
}

void AIController::SetWalkerSensing()
{
    m_fNearDistance = WALKER_NEAR_DISTANCE;
    m_fFarDistance = WALKER_FAR_DISTANCE;
    m_fHiddenSpawnTime = WALKER_HIDDEN_TIME;
}

void AIController::TakeCollisionBox(const VisBaseEntity_cl& entity)
{
    const VisModel_cl* pModel = entity.GetMesh();
    if (!pModel)
        return;
    const VisBoundingBox& box = pModel->GetCollisionBoundingBox();
    std::copy_n(box.min, 3, m_vBoxMin);
    std::copy_n(box.max, 3, m_vBoxMax);
}
