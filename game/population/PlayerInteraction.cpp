// The player's keys beyond driving: getting in and out, the mirror views, picking up and using
// items, the windows, the answers to passengers and the vehicle panel.
#include "game/population/Player.h"

#include "engine/core/VVideo.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/CombinedCamera.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/core/input/InputManager.h"
#include "game/gameplay/ConversationManager.h"
#include "game/gameplay/Inventory.h"
#include "game/gameplay/ItemComponent.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/population/AIRaycaster.h"
#include "game/ui/HUDContext.h"
#include "game/ui/InventoryWindow.h"
#include "game/ui/QuickTripWindow.h"
#include "game/ui/RouteInfoWindow.h"
#include "game/vehicles/VehicleBase.h"

#include <cmath>
#include <cstring>

namespace {

constexpr const char* VEHICLE_PANEL = "VEHICLE";
constexpr int COCKPIT_VIEW = 0;
constexpr int LEFT_MIRROR_VIEW = 5;
constexpr int RIGHT_MIRROR_VIEW = 6;

bool IsPressed(int iGroup, int iAction)
{
    return InputManager::Instance().GetActionValue(iGroup, iAction) != 0.0f;
}

bool IsInteraction(int iAction)
{
    return IsPressed(InputManager::GROUP_INTERACTION, iAction);
}

// Null when there is no active camera or when it is of another kind, so callers have to check.
CombinedCamera* ActiveCombinedCamera()
{
    return dynamic_cast<CombinedCamera*>(GameManager::Instance().m_pActiveCamera);
}

void UseInWorld(ItemComponent& item)
{
    // Marked as used whether or not the item starts a conversation.
    item.m_bUsed = true;
    if (item.m_eActivation == ItemComponent::ACTIVATE_BY_USE)
        ConversationManager::Instance().StartItemConversation(&item);
}

bool IsCategory(const VehicleBase& vehicle, const char* szCategory)
{
    return std::strcmp(vehicle.GetCategory(), szCategory) == 0;
}

} // namespace

// Nothing is handled during a conversation or in spectator mode. Otherwise the vehicle keys come
// first, because their outcome decides how the remaining keys of the same frame are read.
void Player::HandleInteraction()
{
    if (ConversationManager::Instance().IsConversationRunning() || m_iCameraMode == CAMERA_SPECTATOR)
        return;
    // Remembered before the vehicle keys can change it. In the frame he gets in, the on-foot
    // branch still runs, with bEntered set; in the frame he gets out, neither branch below runs.
    const bool bOnFoot = m_pVehicle == nullptr;
    bool bEntered = false;
    if (!IsInputLocked()) {
        const VehicleBase* pBefore = m_pVehicle;
        HandleVehicleKeys();
        bEntered = bOnFoot && m_pVehicle && m_pVehicle != pBefore;
    }
    // The answer loop relies on the three answer actions being numbered in a row from the friendly
    // one, in the order Greet expects: 0 friendly, 1 neutral, 2 unfriendly.
    if (bOnFoot)
        HandleOnFootKeys(bEntered);
    else if (m_pVehicle)
        for (int iAnswer = 0; iAnswer < 3; ++iAnswer)
            if (IsInteraction(INTERACTION_ANSWER_FRIENDLY + iAnswer))
                Greet(iAnswer);
    // These keys are outside the input lock test, which above holds back only the vehicle keys.
    HandleWindowKeys();
    if (IsPressed(InputManager::GROUP_CAR, CAR_TOGGLE_HUD))
        ToggleVehiclePanel();
}

void Player::HandleVehicleKeys()
{
    if (IsInteraction(INTERACTION_TOGGLE_VEHICLE)) {
        if (!m_pVehicle) {
            if (VehicleBase* pVehicle = FindEnterableVehicle()) {
                // The vehicle must be set before the camera mode, because the new vehicle camera
                // takes its target and settings from m_pVehicle.
                SetVehicle(pVehicle);
                SetCameraMode(CAMERA_VEHICLE, COCKPIT_VIEW, false);
            }
        } else if (std::abs(m_pVehicle->m_fSpeed) <= MAX_LEAVING_SPEED) {
            // The speed test uses the absolute value: rolling back at -0.8 lets him out, -1.5 does
            // not. After the request m_pVehicle is null, so the function must return before the
            // camera keys.
            RequestLeaving();
            return;
        }
    }
    if (!m_pVehicle)
        return;
    if (m_iCameraMode == CAMERA_VEHICLE && IsInteraction(INTERACTION_CENTER_CAMERA))
        if (auto* pCamera = dynamic_cast<VehicleCamera*>(GameManager::Instance().m_pActiveCamera))
            pCamera->ResetView();
    HandleMirrorView(INTERACTION_LEFT_MIRROR_VIEW, LEFT_MIRROR_VIEW, true);
    HandleMirrorView(INTERACTION_RIGHT_MIRROR_VIEW, RIGHT_MIRROR_VIEW, false);
}

// Held, the mirror's view; let go, back to the cockpit. The left one looks only through the
// vehicle camera itself.
void Player::HandleMirrorView(int iAction, int iView, bool bNeedsVehicleCamera) const
{
    // Letting go returns to the cockpit only while this mirror's view is still showing, so an idle
    // key does not disturb other views. With only the left key held the view is 5, and the call
    // for the right mirror, which looks for 6, changes nothing. With both held the right one wins,
    // as it is handled second.
    CombinedCamera* pCamera = ActiveCombinedCamera();
    if (!pCamera)
        return;
    const bool bHeld = m_pVehicle && IsInteraction(iAction);
    if (bHeld && m_iCameraMode == CAMERA_VEHICLE &&
        (!bNeedsVehicleCamera || m_iCameraKind == CAMERA_KIND_VEHICLE))
        pCamera->SetView(iView);
    else if (!bHeld && pCamera->GetView() == iView)
        pCamera->SetView(COCKPIT_VIEW);
}

void Player::HandleOnFootKeys(bool bEntered)
{
    // The same key gets him in and picks things up. bEntered keeps one press from doing both.
    if (!bEntered && IsInteraction(INTERACTION_TOGGLE_VEHICLE))
        CastPickRay();
    if (IsInteraction(INTERACTION_USE_ITEM))
        if (ItemComponent* pItem = m_pInventory->GetSelectedItem())
            UseInWorld(*pItem);
    if (IsInteraction(INTERACTION_TOGGLE_INVENTORY))
        InventoryWindow::Open();
}

void Player::HandleWindowKeys()
{
    if (IsInteraction(INTERACTION_QUICK_TRIP) && m_pVehicle &&
        (IsCategory(*m_pVehicle, "PICKUP") || IsCategory(*m_pVehicle, "VAN")))
        QuickTripWindow::Open();
    if (IsInteraction(INTERACTION_ROUTE_INFO)) {
        // The route window needs an active mission that has a schedule; without either the key
        // does nothing.
        const Mission* pMission = ObjectiveManager::Instance().GetActiveMission();
        if (pMission && pMission->m_pSchedule)
            RouteInfoWindow::Open();
    }
}

void Player::ToggleVehiclePanel()
{
    // An open panel closes whatever he is doing now, even on foot; only opening depends on the
    // vehicle. CloseHUDPanels may have dropped the panel meanwhile, and then the next press opens
    // it again.
    if (m_pVehiclePanel) {
        m_pVehiclePanel->Deactivate();
        m_pVehiclePanel = nullptr;
        return;
    }
    if (!m_pVehicle || m_pVehicle->IsStreetCar() || m_pVehicle->IsCableCar())
        return;
    if (m_pVehicle->IsBus() || m_pVehicle->IsTrolleyBus() || m_pVehicle->IsCar()) {
        m_pVehiclePanel = HUDContext::CreateByName(VEHICLE_PANEL);
        m_pVehiclePanel->Activate();
    }
}

// From the camera through the middle of the screen, as far as he can reach.
void Player::CastPickRay()
{
    // Cleared first, so a miss or a missing camera leaves no entity from an earlier ray.
    m_pPickedEntity.Reset();
    const Camera* pCamera = GameManager::Instance().m_pActiveCamera;
    if (!pCamera)
        return;
    // Half of each resolution gives the middle of the screen: 960 and 540 at 1920 by 1080.
    const VVideoConfig& video = VVideo::GetConfig();
    float direction[3];
    VisRenderContext_cl::GetMainRenderContext().GetTraceDirection(
        float(video.m_iXRes) * 0.5f, float(video.m_iYRes) * 0.5f, PICK_DISTANCE, direction);
    float start[4];
    pCamera->GetPosition(start);
    // The direction is added without scaling, because PICK_DISTANCE was already passed in when it
    // was computed.
    const float end[3] = {start[0] + direction[0], start[1] + direction[1], start[2] + direction[2]};
    m_pRaycaster->Cast(start, end);
    VisBaseEntity_cl* pHit = m_pRaycaster->m_pHitEntity;
    // The ray starts at the camera, which on foot can be behind him, so it may hit his own
    // character; that counts as no pick.
    if (!pHit || m_pCharacter.IsFor(pHit))
        return;
    // Kept before the item test, so an entity without an ItemComponent is still remembered as
    // picked.
    m_pPickedEntity = pHit;
    if (auto* pItem = pHit->FindComponent<ItemComponent>())
        UseItem(*pItem);
}

// An item meant for use in the world is used on the spot and stays out of the inventory; others
// are put into it.
void Player::UseItem(ItemComponent& item)
{
    if (item.m_bUseInWorld)
        UseInWorld(item);
    else
        m_pInventory->AddItem(&item);
}

void Player::UpdateDriverFigure() const
{
    VisBaseEntity_cl* pDriver = m_pVehicle ? m_pVehicle->m_pDriver : nullptr;
    if (!pDriver)
        return;
    // Hidden first, then shown again unless the cockpit view is active, where the figure would be
    // in the way of the camera. Without a combined camera he is shown. Update repeats this each
    // frame, so view changes need no call of their own.
    pDriver->SetVisibleBitmask(0);
    const CombinedCamera* pCamera = ActiveCombinedCamera();
    if (!pCamera || pCamera->GetView() != COCKPIT_VIEW)
        pDriver->SetVisibleBitmask(VehicleBase::VISIBLE_VEHICLE_BITS);
}
