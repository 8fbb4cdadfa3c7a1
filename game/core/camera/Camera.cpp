/*
 * Keeps one engine entity as the camera's body and ends each step with it. Derived cameras pose
 * the entity first and then call Camera::Update, which pulls it in towards the pivot, records its
 * pose and hands that pose to the main render context. The entity is held through a handle because
 * the scene can remove it; Entity() then builds another from the recorded pose. Target() must run
 * before the raw target pointer is used.
 */
#include "game/core/camera/Camera.h"

#include "engine/base/VTimer.h"
#include "engine/base/VVector.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "game/core/AppServices.h"
#include "game/core/input/InputManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Frame time used when the engine reports none, so per-second rates stay finite.
constexpr float kMinFrameTime = 1e-5f;
// Below this a distance has no direction.
constexpr float kTinyDistance = 1e-4f;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;

float Distance(const float a[3], const float b[3])
{
    return glm::distance(ToVec3(a), ToVec3(b));
}

} // namespace

Camera::Camera(uint32_t iType) : m_iType(iType)
{
    CreateEntity();
}

Camera::~Camera()
{
    if (VisBaseEntity_cl* pEntity = m_entity.Get())
        VisEntityManager::Instance().RemoveEntity(pEntity);
}

void Camera::CreateEntity()
{
    VisBaseEntity_cl* pEntity =
        VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", m_vLastPosition);
    // Stored before the null check, so a failed creation leaves the handle empty and the next
    // Entity() call tries again.
    m_entity = pEntity;
    if (!pEntity)
        return;
    pEntity->SetRotationMatrix(m_mLastRotation);
    pEntity->SetVisibleBitmask(0);
    pEntity->SetCastShadows(false);
    pEntity->SetThinkFunctionStatus(false);
}

VisBaseEntity_cl* Camera::Entity()
{
    if (!m_entity)
        CreateEntity();
    return m_entity.Get();
}

VisBaseEntity_cl* Camera::GetEntity() const
{
    return m_entity.Get();
}

void Camera::GetPosition(float out[4]) const
{
    const VisBaseEntity_cl* pEntity = GetEntity();
    std::memcpy(out, pEntity ? pEntity->GetPosition() : m_vLastPosition, 3 * sizeof(float));
    out[3] = 1.0f;
}

void Camera::SetPosition(const float position[3])
{
    if (VisBaseEntity_cl* pEntity = Entity()) {
        pEntity->SetPosition(position);
        // Recorded at once, so an entity lost before the next Update comes back here and not at
        // the older place.
        Remember(*pEntity);
    }
}

void Camera::SetTarget(VisObject3D_cl* pTarget)
{
    m_pTarget = pTarget;
    const bool isEntity = pTarget && pTarget->IsOfType(&VisBaseEntity_cl::s_Type);
    m_targetEntity = isEntity ? static_cast<VisBaseEntity_cl*>(pTarget) : nullptr;
}

VisObject3D_cl* Camera::GetTarget() const
{
    // A handle that was set but no longer resolves means the target entity has gone; a target that
    // is no entity leaves it unset and passes through.
    if (m_targetEntity.IsSet() && !m_targetEntity)
        return nullptr;
    return m_pTarget;
}

VisObject3D_cl* Camera::Target()
{
    if (!GetTarget())
        SetTarget(nullptr); // forget it before its address can belong to something else
    return m_pTarget;
}

VisBaseEntity_cl* Camera::TargetEntity()
{
    // Called for its side effect: it clears a target that has gone.
    Target();
    return m_targetEntity.Get();
}

void Camera::Update()
{
    VisBaseEntity_cl* pEntity = Entity();
    if (!pEntity)
        return;
    // Target() also guards Pivot, which dereferences m_pTarget unchecked.
    if ((m_iFlags & FLAG_PULL_IN) && Target()) {
        float pivot[3];
        Pivot(pivot);
        PullIn(*pEntity, pivot);
        UpdateCharacterVisibility(*pEntity, pivot);
    }
    Remember(*pEntity);
    // Yielding skips only the copy; pull-in and recording go on.
    if (!(m_iFlags & FLAG_YIELD))
        CopyToRenderCamera(*pEntity);
}

void Camera::Pivot(float pivot[3]) const
{
    m_pTarget->GetPosition(pivot);
    pivot[2] += m_fHeightOffset;
}

void Camera::PullIn(VisBaseEntity_cl& entity, const float pivot[3])
{
    const float* position = entity.GetPosition();
    const float length = Distance(position, pivot);
    if (length < kTinyDistance)
        return; // at the pivot already: nothing can be in between
    float unit[3], end[3];
    for (int i = 0; i < 3; ++i) {
        unit[i] = (position[i] - pivot[i]) / length;
        // The ray runs on past the camera by the margin, so a wall just behind it also pushes it
        // forward.
        end[i] = position[i] + unit[i] * PULL_IN_MARGIN;
    }
    VRayHit hit;
    if (!vPhysXModule::Instance().Raycast(pivot, end, hit, m_pTarget))
        return;
    // An obstacle nearer than the margin puts the camera on the pivot, never behind it.
    const float distance = std::max(0.0f, hit.m_fFraction * (length + PULL_IN_MARGIN) - PULL_IN_MARGIN);
    // With the camera 285 from the pivot the ray is 300 long; a hit at fraction 0.5 lies at 150
    // and puts the camera at 135.
    float pulled[3];
    for (int i = 0; i < 3; ++i)
        pulled[i] = pivot[i] + unit[i] * distance;
    entity.SetPosition(pulled);
}

void Camera::UpdateCharacterVisibility(const VisBaseEntity_cl& entity, const float pivot[3])
{
    VisBaseEntity_cl* pCharacter = AppServices::PlayerCharacter();
    if (!pCharacter)
        return;
    // Only the main view bit changes: a mask of 19 becomes 18 up close and 19 again from 50 units
    // on.
    const uint32_t mask = pCharacter->GetVisibleBitmask();
    const bool tooClose = Distance(entity.GetPosition(), pivot) < HIDE_CHARACTER_DISTANCE;
    pCharacter->SetVisibleBitmask(tooClose ? mask & ~MAIN_VIEW_BIT : mask | MAIN_VIEW_BIT);
}

void Camera::Remember(const VisBaseEntity_cl& entity)
{
    entity.GetPosition(m_vLastPosition);
    m_mLastRotation = entity.GetRotationMatrix();
}

void Camera::CopyToRenderCamera(const VisBaseEntity_cl& entity)
{
    VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    context.SetCameraPosition(entity.GetPosition());
    context.SetCameraRotation(entity.GetRotationMatrix());
}

float Camera::WrapDegrees(float fDegrees)
{
    // fmod keeps the sign: 370 becomes 10 and -370 becomes -10.
    return std::fmod(fDegrees, 360.0f);
}

float Camera::ClampSymmetric(float fValue, float fLimit)
{
    // std::clamp needs its low bound no higher than its high one, which a negative limit would
    // break.
    const float limit = std::max(fLimit, 0.0f);
    return std::clamp(fValue, -limit, limit);
}

float Camera::FrameTime()
{
    const float dt = VTimer::Instance().GetTimeDifference();
    return dt > 0.0f ? dt : kMinFrameTime;
}

bool Camera::IsConversationRunning()
{
    return AppServices::IsConversationRunning();
}

float Camera::MouseTilt()
{
    // The window's y grows downwards, and so does the engine's pitch.
    return InputManager::Instance().GetMouseY();
}

void Camera::LookAt(VisBaseEntity_cl& entity, const float point[3])
{
    const float* from = entity.GetPosition();
    const float d[3] = {point[0] - from[0], point[1] - from[1], point[2] - from[2]};
    float yaw, pitch;
    if (DirectionAngles(d, yaw, pitch))
        entity.SetOrientation(yaw, pitch, 0.0f);
}

bool Camera::DirectionAngles(const float direction[3], float& fYaw, float& fPitch)
{
    const float* d = direction;
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The outputs stay untouched here, so SpectatorCamera::Place keeps its angles for a zero
    // direction.
    if (length < kTinyDistance)
        return false;
    // Positive pitch looks down, as the engine's Euler angles turn.
    fYaw = std::atan2(d[1], d[0]) * kRadiansToDegrees;
    // Rounding can push the ratio just past 1, where asin gives NaN. Direction (1, 0, -1) gives
    // yaw 0 and pitch 45.
    fPitch = -std::asin(std::clamp(d[2] / length, -1.0f, 1.0f)) * kRadiansToDegrees;
    return true;
}
