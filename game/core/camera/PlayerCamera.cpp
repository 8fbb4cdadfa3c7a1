#include "game/core/camera/PlayerCamera.h"

#include "engine/core/VObjectVectors.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "game/core/AppServices.h"
#include "game/core/app/GameApp.h"
#include "game/core/input/InputManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// How far the mouse may tilt the view, in degrees: the outside view stops short of looking
// straight down on the character's head.
constexpr float kOutsidePitchLimit = 65.0f;
constexpr float kFirstPersonPitchLimit = 85.0f;
// The least air the outside view keeps under it, above the ground the character stands on.
constexpr float kGroundClearance = 30.0f;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
// The mouse button that turns the outside view (the right one, in the button events' order).
constexpr int kFreeLookButton = 1;

} // namespace

PlayerCamera::PlayerCamera() = default;

PlayerCamera::~PlayerCamera() = default;

void PlayerCamera::SetView(int iView)
{
    m_iView = iView;
    const bool firstPerson = IsFirstPerson();
    if (VisBaseEntity_cl* pCharacter = TargetEntity())
        pCharacter->SetVisibleBitmask(firstPerson ? FIRST_PERSON_VISIBLE : OUTSIDE_VISIBLE);
    m_fDistance = firstPerson ? 0.0f : minDistance;
    // Only pull-in belongs to the view; a yield set by someone else stays theirs to clear.
    m_iFlags = firstPerson ? m_iFlags & ~FLAG_PULL_IN : m_iFlags | FLAG_PULL_IN;
}

void PlayerCamera::Update()
{
    if (IsConversationRunning())
        return;
    VisObject3D_cl* pTarget = Target();
    VisBaseEntity_cl* pEntity = Entity();
    if (pTarget && pEntity) {
        m_bFreeLook = ReadFreeLook();
        Zoom();
        ApplyViewRules();
        Look();
        Place(*pEntity, *pTarget);
    }
    Camera::Update();
}

bool PlayerCamera::ReadFreeLook() const
{
    const InputManager& input = InputManager::Instance();
    return m_iView == VIEW_OUTSIDE && input.inputMode == InputManager::INPUT_MODE_GAME &&
           input.mouseButtonDown[kFreeLookButton] != 0;
}

void PlayerCamera::Zoom()
{
    if (!(m_iFlags & FLAG_YIELD))
        m_fDistance += InputManager::Instance().GetMouseWheel() * m_fZoomSpeed;
}

void PlayerCamera::ApplyViewRules()
{
    if (m_fDistance < minDistance) {
        if (m_iView == VIEW_OUTSIDE)
            SetView(VIEW_FIRST_PERSON);
        m_fDistance = minDistance;
    } else if (m_fDistance > minDistance && IsFirstPerson()) {
        SetView(VIEW_OUTSIDE);
    } else {
        m_fDistance = std::min(m_fDistance, maxDistance);
    }
}

void PlayerCamera::Look()
{
    const InputManager& input = InputManager::Instance();
    m_fYawOffset = m_bFreeLook ? WrapDegrees(m_fYawOffset - input.GetMouseX()) : 0.0f;
    const float limit = IsFirstPerson() ? kFirstPersonPitchLimit : kOutsidePitchLimit;
    m_fPitchOffset = std::clamp(m_fPitchOffset + MouseTilt(), -std::min(limit, UpwardLimit()), limit);
}

// Looking up swings the outside view down behind the character: zoomed out, it stops before the
// camera would sink into the ground under his feet.
float PlayerCamera::UpwardLimit() const
{
    if (IsFirstPerson() || m_fDistance <= 0.0f)
        return kFirstPersonPitchLimit;
    const float sine = (m_fHeightOffset - kGroundClearance) / m_fDistance;
    return std::asin(std::clamp(sine, 0.0f, 1.0f)) * kRadiansToDegrees;
}

void PlayerCamera::Place(VisBaseEntity_cl& entity, const VisObject3D_cl& target) const
{
    float euler[3];
    target.GetOrientation(euler);
    entity.SetOrientation(euler[0] + m_fYawOffset, euler[1] + m_fPitchOffset, 0.0f);
    const glm::vec3 direction = DirectionOf(entity);
    const glm::vec3 origin = PositionOf(target);
    glm::vec3 position;
    if (IsFirstPerson()) {
        position = glm::vec3(origin.x + direction.x, origin.y + direction.y, origin.z + m_fHeightOffset);
    } else {
        position = origin - direction * m_fDistance;
        position.z += m_fHeightOffset;
    }
    PlaceAt(entity, position);
    if (IsFirstPerson())
        BobWithHead(entity, target, direction);
}

// With head bobbing on, the eye rides on the player's head as his walk moves it, and looks where
// the head turns away from his body's facing.
void PlayerCamera::BobWithHead(VisBaseEntity_cl& entity, const VisObject3D_cl& target,
                               const glm::vec3& direction) const
{
    glm::mat4 head;
    if (!g_pGameApp || !g_pGameApp->m_Settings.HeadBobbing || &target != AppServices::PlayerCharacter() ||
        !AppServices::PlayerHeadBone(head))
        return;
    const glm::vec3 eye(head[3]);
    const glm::vec3 look = direction + glm::vec3(head[0]) - DirectionOf(target);
    PlaceAt(entity, eye);
    const glm::vec3 at = eye + look;
    const float point[3] = {at.x, at.y, at.z};
    LookAt(entity, point);
}
