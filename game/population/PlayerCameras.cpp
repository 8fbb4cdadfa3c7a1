// The player's camera modes: the on-foot camera around his character, the vehicle camera of the
// vehicle he drives and the free spectator.
#include "game/population/Player.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/camera/SpectatorCamera.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/ui/HUDContext.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/VehicleBaseData.h"
#include "game/vehicles/data/VehicleCameraSettings.h"

#include <algorithm>

namespace {

// The on-foot camera's distances from the character and the spectator's height above where he was.
constexpr float PLAYER_CAMERA_DISTANCE = 120.0f;
// The on-foot camera starts at its minimum distance and may move out to this one.
constexpr float PLAYER_CAMERA_MAX_DISTANCE = 300.0f;
constexpr float SPECTATOR_HEIGHT = 200.0f;
constexpr const char* MAP_PANEL = "MAP";

// Turns one camera slot of the vehicle data into the view the camera works with; position and
// orientation are copied as four floats each.
CameraView ViewOf(const VehicleCameraSlot& slot)
{
    CameraView view;
    std::copy_n(slot.position, 4, view.m_vPosition);
    std::copy_n(slot.orientation, 4, view.m_vAngles);
    view.m_fMaxYaw = slot.maxYaw;
    view.m_fMaxPitch = slot.maxPitch;
    view.m_bAnimate = slot.animate;
    view.m_bLockMouse = slot.lockMouse;
    return view;
}

} // namespace

void Player::SetCameraMode(int iMode, int iView, bool bForce)
{
    if (IsInputLocked())
        return;
    // Only the mode is recorded here; the active camera stays in place. Any later request for a
    // real mode differs from CAMERA_NONE and so builds a new camera even without force.
    if (iMode == CAMERA_NONE) {
        m_iCameraMode = CAMERA_NONE;
        return;
    }
    GameManager& game = GameManager::Instance();
    // Same mode without force: the camera object survives, and with it its state. SetView is
    // called only for a different view, and a camera that is not a CombinedCamera is left as it
    // is.
    if (!bForce && iMode == m_iCameraMode) {
        auto* pCombined = dynamic_cast<CombinedCamera*>(game.m_pActiveCamera);
        if (pCombined && pCombined->GetView() != iView)
            pCombined->SetView(iView);
        return;
    }
    // The game manager's pointer owns the camera. It is cleared right after the delete because
    // CreateCamera can remove the character or leave the vehicle, and nothing reached from there
    // may find a deleted camera.
    delete game.m_pActiveCamera;
    game.m_pActiveCamera = nullptr;
    // Takes down the vehicle panel too; only the map panel is made again below, once there is a
    // new camera.
    CloseHUDPanels();
    Camera* pCamera = CreateCamera(iMode, iView);
    if (pCamera) {
        game.m_iFlags |= GameManager::FLAG_CAMERA_REPLACED;
        game.m_pActiveCamera = pCamera;
        m_pMapPanel = HUDContext::CreateByName(MAP_PANEL);
        m_pMapPanel->Activate();
    }
    m_iCameraMode = iMode;
    if (iMode == CAMERA_ON_FOOT)
        SetSunglasses();
}

// The caller takes over the returned camera. The spectator leaves m_iCameraKind alone, so it still
// tells which of the other two was used last.
Camera* Player::CreateCamera(int iMode, int iView)
{
    switch (iMode) {
    case CAMERA_ON_FOOT:
        m_iCameraKind = CAMERA_KIND_PLAYER;
        return CreatePlayerCamera(iView);
    case CAMERA_VEHICLE:
        m_iCameraKind = CAMERA_KIND_VEHICLE;
        return CreateVehicleCamera(iView);
    case CAMERA_SPECTATOR:
        return CreateSpectatorCamera();
    default:
        return nullptr;
    }
}

Camera* Player::CreatePlayerCamera(int iView) const
{
    auto* pCamera = new PlayerCamera();
    pCamera->SetTarget(m_pCharacter.Get());
    pCamera->SetView(iView);
    pCamera->minDistance = PLAYER_CAMERA_DISTANCE;
    pCamera->m_fDistance = PLAYER_CAMERA_DISTANCE;
    pCamera->maxDistance = PLAYER_CAMERA_MAX_DISTANCE;
    pCamera->m_fHeightOffset = Camera::EYE_HEIGHT;
    return pCamera;
}

Camera* Player::CreateVehicleCamera(int iView) const
{
    auto* pCamera = new VehicleCamera();
    // The target is read from m_pVehicle, so SetVehicle has to run before the switch to this mode.
    pCamera->SetTarget(m_pVehicle ? m_pVehicle->m_pOwner : nullptr);
    pCamera->SetView(iView);
    const VehicleCameraSettings* pSettings =
        m_pVehicle && m_pVehicle->m_pData ? m_pVehicle->m_pData->cameraSettings : nullptr;
    // Without settings in the vehicle's data the camera keeps the limits and views it was
    // constructed with.
    if (pSettings) {
        pCamera->minDistance = pSettings->minDistance;
        pCamera->m_fDistance = pSettings->minDistance;
        pCamera->maxDistance = pSettings->maxDistance;
        pCamera->minHeight = pSettings->minHeight;
        pCamera->maxHeight = pSettings->maxHeight;
        pCamera->accelerationMultiplier = pSettings->accelerationMultiplier;
        pCamera->brakingMultiplier = pSettings->brakingMultiplier;
        pCamera->maxBrakingValue = pSettings->maxBrakingValue;
        // Slot i becomes view i, so m_Views needs room for at least as many entries as the
        // settings have slots.
        std::transform(std::begin(pSettings->slots), std::end(pSettings->slots), pCamera->m_Views, ViewOf);
    }
    // Comes last, after the view number and the slots it may depend on are in place.
    pCamera->ResetView();
    return pCamera;
}

// The spectator starts above where he was: his character leaves the scene, or he leaves his vehicle.
Camera* Player::CreateSpectatorCamera()
{
    float at[3] = {0, 0, 0}, direction[3] = {1, 0, 0};
    bool bPlaced = false;
    // Position and direction are copied out before the character is removed, since the entity is
    // not to be used afterwards.
    if (const VisBaseEntity_cl* pCharacter = m_pCharacter.Get()) {
        pCharacter->GetPosition(at);
        pCharacter->GetDirection(direction);
        RemoveCharacter();
        bPlaced = true;
    } else if (m_pVehicle && m_pVehicle->m_pOwner) {
        m_pVehicle->m_pOwner->GetPosition(at);
        m_pVehicle->m_pOwner->GetDirection(direction);
        // Goes straight to SetVehicle instead of RequestLeaving, so no character is requested
        // beside the vehicle.
        SetVehicle(nullptr);
        bPlaced = true;
    }
    auto* pCamera = new SpectatorCamera();
    // Raised along the third axis: from a height of 50 he looks from 250. With neither character
    // nor vehicle to start from, the camera keeps its own initial placement.
    if (bPlaced) {
        at[2] += SPECTATOR_HEIGHT;
        pCamera->Place(at, direction);
    }
    return pCamera;
}
