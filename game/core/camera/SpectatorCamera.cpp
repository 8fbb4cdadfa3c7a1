#include "game/core/camera/SpectatorCamera.h"

#include "engine/base/VFourCC.h"
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VInputMap.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "game/core/input/InputManager.h"

#include <algorithm>

namespace {

// Wheel steps to speed, in units per second per step.
constexpr float kWheelToSpeed = 1000.0f;
// Short of straight up or down, where yaw stops meaning anything.
constexpr float kPitchLimit = 89.0f;
constexpr float kKeyDeadZone = 0.2f;
// The keys in the order of the triggers.
constexpr int kMoveKeys[] = {VKEY_W, VKEY_S, VKEY_A, VKEY_D};
// The rotation's columns: forward and side.
constexpr int kForwardAxis = 0;
constexpr int kSideAxis = 1;

} // namespace

SpectatorCamera::SpectatorCamera()
    : Camera(VFourCC("SPEC")), m_pInputMap(std::make_unique<VInputMap>(TRIGGER_COUNT, 1))
{
    VInputOptions options;
    options.m_fDeadZone = kKeyDeadZone;
    VKeyboard& keyboard = VInputDeviceManager::Instance().GetKeyboard();
    for (int trigger = 0; trigger < TRIGGER_COUNT; ++trigger)
        m_pInputMap->MapTrigger(trigger, keyboard, kMoveKeys[trigger], options);
}

SpectatorCamera::~SpectatorCamera() = default;

void SpectatorCamera::Update()
{
    if (VisBaseEntity_cl* pEntity = Entity()) {
        ChangeSpeed();
        Fly(*pEntity);
        Turn(*pEntity);
    }
    Camera::Update();
}

void SpectatorCamera::Place(const float position[3], const float direction[3])
{
    SetPosition(position);
    // The view is the look offsets: the next update turns the entity to them.
    DirectionAngles(direction, m_fYawOffset, m_fPitchOffset);
    if (VisBaseEntity_cl* pEntity = GetEntity())
        pEntity->SetOrientation(m_fYawOffset, m_fPitchOffset, 0.0f);
}

void SpectatorCamera::ChangeSpeed()
{
    // The manager's wheel is already scaled by the user's wheel sensitivity and silent in menus.
    const float wheel = InputManager::Instance().GetMouseWheel();
    m_fSpeed = std::clamp(m_fSpeed - wheel * kWheelToSpeed, MIN_SPEED, MAX_SPEED);
}

void SpectatorCamera::Fly(VisBaseEntity_cl& entity) const
{
    const float step = m_fSpeed * FrameTime();
    const auto along = [&](int trigger, int opposite) {
        if (m_pInputMap->GetTrigger(trigger) > 0.0f)
            return step;
        return m_pInputMap->GetTrigger(opposite) > 0.0f ? -step : 0.0f;
    };
    const float forward = along(MOVE_FORWARD, MOVE_BACKWARD);
    const float side = along(MOVE_LEFT, MOVE_RIGHT);
    float forwardAxis[3], sideAxis[3];
    entity.GetRotationMatrix().GetColumn(kForwardAxis, forwardAxis);
    entity.GetRotationMatrix().GetColumn(kSideAxis, sideAxis);
    PlaceAt(entity, PositionOf(entity) + (ToVec3(forwardAxis) * forward + ToVec3(sideAxis) * side));
}

void SpectatorCamera::Turn(VisBaseEntity_cl& entity)
{
    const InputManager& input = InputManager::Instance();
    m_fYawOffset = WrapDegrees(m_fYawOffset + input.GetMouseX());
    m_fPitchOffset = std::clamp(m_fPitchOffset + MouseTilt(), -kPitchLimit, kPitchLimit);
    entity.SetOrientation(m_fYawOffset, m_fPitchOffset, 0.0f);
}
