#include "game/core/camera/VehicleCamera.h"

#include "engine/base/VTimer.h"
#include "engine/base/VUnits.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputManager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// The braking accumulator creeps back to rest by this (times brakingMultiplier) every frame.
constexpr float kBrakingRecovery = 2.0f;
// Rates per second of the cockpit glide and of the rail vehicles' height lag.
constexpr float kGlideRate = 5.0f;
constexpr float kHeightRate = 10.0f;
// A rail vehicle's rise of more than this in one frame is followed at once, not lagged.
constexpr float kHeightJump = 30.0f;
// Looking further up or down than this in the cockpit shows only the roof or the floor.
constexpr float kCockpitPitchLimit = 80.0f;
// Off the slot by more than this (degrees or world units), the mouse look drifts back to centre.
constexpr float kRecentreTolerance = 1.0f;
// A vehicle that seems to move faster than this (m/s) was put somewhere, not driven there.
constexpr float kTeleportSpeed = 100.0f;
// Used when the application holds no settings (the editor's preview, tests).
constexpr float kDefaultFieldOfView = 90.0f;
constexpr float kTinySpan = 1e-4f;

float UserFieldOfView()
{
    return g_pGameApp ? g_pGameApp->m_Settings.FOV : kDefaultFieldOfView;
}

float Lerp(float from, float to, float t)
{
    return to * t + from * (1.0f - t);
}

} // namespace

VehicleCamera::VehicleCamera() = default;

VehicleCamera::~VehicleCamera() = default;

void VehicleCamera::SetView(int iView)
{
    if (iView == m_iView || iView < 0 || iView >= VIEW_COUNT)
        return;
    const bool glide = m_Views[m_iView].m_bAnimate && m_Views[iView].m_bAnimate;
    m_iView = iView;
    m_fDistance = iView == VIEW_DRIVER ? 0.0f : minDistance;
    // The orbit is the one view outside the vehicle, so the one that walls can get into.
    m_iFlags = iView == VIEW_ORBIT ? m_iFlags | FLAG_PULL_IN : m_iFlags & ~FLAG_PULL_IN;
    if (!glide)
        ResetView();
    ApplyNearClip();
}

void VehicleCamera::ApplyNearClip() const
{
    const float nearClip =
        IsCloseUpView(m_iView) ? CLOSE_UP_NEAR_CLIP : GameManager::Instance().m_World.view.nearClip;
    VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    if (nearClip > 0.0f) // a missing or broken World.xml must not leave the view without a near plane
        context.SetClipPlanes(nearClip, context.GetFarClip());
}

void VehicleCamera::ResetView()
{
    const CameraView& slot = Slot();
    m_fYawOffset = 0.0f;
    m_fPitchOffset = 0.0f;
    std::copy_n(slot.m_vPosition, 3, m_vLocalPosition);
    m_fYawAngle = slot.m_vAngles[0];
    m_fPitchAngle = slot.m_vAngles[1];
    std::fill_n(m_vWorldPosition, 3, 0.0f);
    m_vWorldPosition[3] = 1.0f;
}

void VehicleCamera::Update()
{
    if (IsConversationRunning())
        return;
    VisObject3D_cl* pTarget = Target();
    VisBaseEntity_cl* pEntity = Entity();
    if (pTarget && pEntity) {
        const float dt = FrameTime();
        const bool mouseOff = GameManager::Instance().IsPaused();
        const float acceleration = MeasureAcceleration(*pTarget, dt);
        if (!Zoom(mouseOff))
            ApplyViewRules();
        m_fDistance = std::min(m_fDistance, maxDistance);
        Look(mouseOff);
        if (m_iView == VIEW_ORBIT)
            PlaceInOrbit(*pEntity, *pTarget);
        else
            PlaceInCockpit(*pEntity, *pTarget, m_iView == VIEW_DRIVER ? acceleration : 0.0f, dt);
    }
    Camera::Update();
}

bool VehicleCamera::Zoom(bool bMouseOff)
{
    if (m_iFlags & FLAG_YIELD)
        return false;
    const float wheel = bMouseOff ? 0.0f : InputManager::Instance().GetMouseWheel();
    if (wheel == 0.0f)
        return false;
    m_fDistance += wheel * m_fZoomSpeed;
    if (IsCloseUpView(m_iView))
        SetView(VIEW_DRIVER);
    return true;
}

void VehicleCamera::ApplyViewRules()
{
    if (m_fDistance < minDistance) {
        if (m_iView == VIEW_ORBIT)
            SetView(VIEW_DRIVER);
        m_fDistance = minDistance;
    } else if (m_fDistance > minDistance && m_iView != VIEW_ORBIT) {
        // Zooming out leaves the driver's seat for the orbit, and any other view for the seat.
        SetView(m_iView == VIEW_DRIVER ? VIEW_ORBIT : VIEW_DRIVER);
    }
}

void VehicleCamera::Look(bool bMouseOff)
{
    const CameraView& slot = Slot();
    const InputManager& input = InputManager::Instance();
    const bool still = bMouseOff || slot.m_bLockMouse;
    m_fYawOffset -= still ? 0.0f : input.GetMouseX();
    if (m_iView == VIEW_ORBIT || slot.m_fMaxYaw < 0.0f)
        m_fYawOffset = WrapDegrees(m_fYawOffset);
    else
        m_fYawOffset = ClampSymmetric(m_fYawOffset, slot.m_fMaxYaw);
    if (m_iView == VIEW_ORBIT)
        m_fPitchOffset = 0.0f;
    else
        m_fPitchOffset = ClampSymmetric(m_fPitchOffset + (still ? 0.0f : MouseTilt()), slot.m_fMaxPitch);
}

float VehicleCamera::OrbitHeight() const
{
    const float span = maxDistance - minDistance;
    if (std::fabs(span) < kTinySpan)
        return minHeight; // one fixed distance: one fixed height
    return minHeight + (m_fDistance - minDistance) / span * (maxHeight - minHeight);
}

void VehicleCamera::PlaceInOrbit(VisBaseEntity_cl& entity, const VisObject3D_cl& target)
{
    float euler[3];
    target.GetOrientation(euler);
    entity.SetOrientation(euler[0] - m_fYawOffset, euler[1] + m_fPitchOffset, 0.0f);
    const float height = OrbitHeight();
    const float* origin = target.GetPosition();
    glm::vec3 position = ToVec3(origin) - DirectionOf(entity) * m_fDistance;
    position.z += height;
    PlaceAt(entity, position);
    LookAt(entity, origin);
    // The orbit turns round a point at its own height above the vehicle: that is where the
    // pull-in looks out from.
    m_fHeightOffset = height;
}

void VehicleCamera::PlaceInCockpit(VisBaseEntity_cl& entity, const VisObject3D_cl& target,
                                   float fAcceleration, float dt)
{
    const CameraView& slot = Slot();
    UpdateSway(fAcceleration, dt);
    const float blend = std::min(kGlideRate * dt, 1.0f);
    const bool recentre = NeedsRecentring();
    for (int i = 0; i < 3; ++i) {
        const float goal = slot.m_vPosition[i] - (i == 0 ? m_fSmoothedSway : 0.0f);
        m_vLocalPosition[i] = Lerp(m_vLocalPosition[i], goal, blend);
    }
    m_fYawAngle = Lerp(m_fYawAngle, slot.m_vAngles[0], blend);
    m_fPitchAngle = Lerp(m_fPitchAngle, slot.m_vAngles[1], blend);
    if (recentre) {
        m_fYawOffset *= 1.0f - blend;
        m_fPitchOffset *= 1.0f - blend;
    }

    float euler[3];
    target.GetOrientation(euler);
    const float pitch = ClampSymmetric(m_fPitchAngle - m_fSmoothedSway + m_fPitchOffset, kCockpitPitchLimit);
    entity.SetOrientation(euler[0] + m_fYawAngle - m_fYawOffset, euler[1] + pitch, 0.0f);

    float offset[3];
    target.GetRotationMatrix().Transform(m_vLocalPosition, offset);
    const glm::vec3 world = ToVec3(offset) + PositionOf(target);
    SmoothHeight(glm::value_ptr(world), dt);
    entity.SetPosition(m_vWorldPosition);
}

void VehicleCamera::UpdateSway(float fAcceleration, float dt)
{
    const float sway =
        std::copysign(std::sqrt(std::fabs(fAcceleration)), fAcceleration) * accelerationMultiplier;
    const float floor = std::min(-maxBrakingValue, 0.0f);
    m_fBrakingAccumulator =
        std::clamp(m_fBrakingAccumulator + (sway + kBrakingRecovery) * brakingMultiplier, floor, 0.0f);
    const float e = std::min(dt, 1.0f);
    m_fSmoothedSway = Lerp(m_fSmoothedSway, m_fBrakingAccumulator + sway, e);
    VisRenderContext_cl::GetMainRenderContext().SetFOV(UserFieldOfView() + 2.0f * m_fSmoothedSway, 0.0f);
}

bool VehicleCamera::NeedsRecentring() const
{
    const CameraView& slot = Slot();
    const float offSlot = glm::distance(ToVec3(slot.m_vPosition), ToVec3(m_vLocalPosition));
    // Either way off the slot counts: a turn to the left is as far off as one to the right.
    return std::fabs(m_fYawAngle - slot.m_vAngles[0]) > kRecentreTolerance ||
           std::fabs(m_fPitchAngle - slot.m_vAngles[1]) > kRecentreTolerance || offSlot > kRecentreTolerance;
}

void VehicleCamera::SmoothHeight(const float position[3], float dt)
{
    const float c = std::min(kHeightRate * dt, 1.0f);
    if (position[2] - m_vWorldPosition[2] > kHeightJump || !m_bRailTarget)
        std::copy_n(position, 3, m_vWorldPosition);
    m_vWorldPosition[0] = position[0];
    m_vWorldPosition[1] = position[1];
    m_vWorldPosition[2] = Lerp(m_vWorldPosition[2], position[2], c);
}

float VehicleCamera::MeasureAcceleration(const VisObject3D_cl& target, float dt)
{
    // A frame in which no time passed moved nothing; measuring it would read as a full stop.
    if (VTimer::Instance().GetTimeDifference() <= 0.0f)
        return 0.0f;
    const float moved = glm::dot(DirectionOf(target), PositionOf(target) - ToVec3(m_vTargetPosition));
    std::copy_n(target.GetPosition(), 3, m_vTargetPosition);
    const float speed = VUnits::ToMetres(moved / dt);
    if (m_iMotionSamples == 0 || std::fabs(speed) > kTeleportSpeed) {
        m_iMotionSamples = 1; // first sight, or put somewhere: measure afresh from here
        return 0.0f;
    }
    const float previous = m_fTargetSpeed;
    m_fTargetSpeed = speed;
    if (m_iMotionSamples == 1) {
        m_iMotionSamples = 2;
        return 0.0f;
    }
    return (speed - previous) / dt;
}
