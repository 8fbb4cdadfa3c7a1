#include "game/population/Player.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/camera/SpectatorCamera.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/VehicleBaseData.h"
#include "game/vehicles/data/VehicleCameraSettings.h"

#include <algorithm>

namespace {

// The on-foot camera's distances from the character.
constexpr float PLAYER_CAMERA_DISTANCE = 120.0f;
constexpr float PLAYER_CAMERA_MAX_DISTANCE = 300.0f;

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

Player::~Player()
{
    if (m_pCharacter)
        VisEntityManager::Instance().RemoveEntity(m_pCharacter);
}

void Player::ReadInput()
{
    if (m_pVehicle)
        m_pVehicle->ReadDriverInput();
}

void Player::Update()
{
    if (m_pVehicle)
        m_pVehicle->HandleInput();
}

void Player::SetVehicle(VehicleBase* pVehicle)
{
    if (pVehicle) {
        m_pVehicle = pVehicle;
        m_pVehicle->SetPlayerInside(true);
        return;
    }
    if (!m_pVehicle)
        return;
    if (m_pVehicle->m_pDriver)
        m_pVehicle->m_pDriver->SetVisibleBitmask(0);
    m_pVehicle->SetPlayerInside(false);
    if (VisBaseEntity_cl* pOwner = m_pVehicle->m_pOwner)
        pOwner->SetVisibleBitmask(pOwner->GetVisibleBitmask() & ~VISIBLE_DRIVER_VIEW);
    m_pVehicle = nullptr;
}

void Player::SetCameraMode(int iMode, int iView, bool bForce)
{
    if (m_iFlags & FLAG_INPUT_LOCKED)
        return;
    GameManager& game = GameManager::Instance();
    if (!bForce && iMode == m_iCameraMode && game.m_pActiveCamera) {
        if (auto* pCombined = dynamic_cast<CombinedCamera*>(game.m_pActiveCamera))
            pCombined->SetView(iView);
        return;
    }
    delete game.m_pActiveCamera;
    game.m_pActiveCamera = CreateCamera(iMode, iView);
    m_iCameraMode = iMode;
    m_iCameraIndicator = iMode == CAMERA_VEHICLE && m_pVehicle ? 1 : 0;
}

Camera* Player::CreateCamera(int iMode, int iView) const
{
    switch (iMode) {
    case CAMERA_ON_FOOT:
        return CreatePlayerCamera(iView);
    case CAMERA_VEHICLE:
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
    pCamera->SetTarget(m_pCharacter);
    pCamera->minDistance = PLAYER_CAMERA_DISTANCE;
    pCamera->maxDistance = PLAYER_CAMERA_MAX_DISTANCE;
    pCamera->m_fHeightOffset = Camera::EYE_HEIGHT;
    pCamera->SetView(iView);
    pCamera->m_fDistance = PLAYER_CAMERA_DISTANCE;
    return pCamera;
}

Camera* Player::CreateVehicleCamera(int iView) const
{
    auto* pCamera = new VehicleCamera();
    pCamera->SetTarget(m_pVehicle ? m_pVehicle->m_pOwner : nullptr);
    const VehicleCameraSettings* pSettings =
        m_pVehicle && m_pVehicle->m_pData ? m_pVehicle->m_pData->cameraSettings : nullptr;
    if (pSettings) {
        pCamera->minDistance = pSettings->minDistance;
        pCamera->maxDistance = pSettings->maxDistance;
        pCamera->minHeight = pSettings->minHeight;
        pCamera->maxHeight = pSettings->maxHeight;
        pCamera->accelerationMultiplier = pSettings->accelerationMultiplier;
        pCamera->brakingMultiplier = pSettings->brakingMultiplier;
        pCamera->maxBrakingValue = pSettings->maxBrakingValue;
        std::transform(std::begin(pSettings->slots), std::end(pSettings->slots), pCamera->m_Views, ViewOf);
    }
    pCamera->SetView(iView);
    pCamera->ResetView();
    return pCamera;
}

Camera* Player::CreateSpectatorCamera() const
{
    const VisObject3D_cl* pAbove = m_pVehicle ? m_pVehicle->m_pOwner : m_pCharacter;
    auto* pCamera = new SpectatorCamera();
    if (pAbove) {
        const float* at = pAbove->GetPosition();
        const float eye[3] = {at[0], at[1], at[2] + Camera::EYE_HEIGHT};
        float direction[3];
        pAbove->GetDirection(direction);
        pCamera->Place(eye, direction);
    }
    return pCamera;
}
