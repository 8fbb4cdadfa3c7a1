// The vehicle base's share of the driver's input: the mirror keys, picking the cockpit controls
// with the mouse and the camera-view keys.
#include "game/vehicles/VehicleBase.h"

#include "engine/core/VisCollisionToolkit_cl.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisScreenMask_cl.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/core/input/InputManager.h"
#include "game/environment/SpriteMarkerManager.h"
#include "game/population/Player.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "game/vehicles/components/AdjustableMirror.h"
#include "game/vehicles/data/VehicleComponentData.h"

#include <string>

namespace {

constexpr int MOUSE_LEFT = 0;
constexpr int MOUSE_RIGHT = 1;

constexpr float PICK_RANGE = 1000.0f;
// Far larger than PICK_RANGE, so the first control the ray hits passes the distance comparison.
constexpr float PICK_NO_HIT = 10000000.0f;
constexpr uint32_t TOOLTIP_COLOR = 0xFFFFFFFF;

constexpr int VIEW_COCKPIT = 0;
constexpr int VIEW_IBIS = 3;
constexpr int VIEW_FARE_BOX = 4;
constexpr int VIEW_ARMATURE = 8;

// Turns an action value into a yes or no: anything but exactly 0 counts, a negative value
// included.
bool Action(int iGroup, int iIndex)
{
    return InputManager::Instance().GetActionValue(iGroup, iIndex) != 0.0f;
}

// Outside the game input mode no button counts as held. HandleInput then records it as released,
// so a button still down when game mode returns counts as a new press.
bool ButtonHeld(int iButton)
{
    const InputManager& input = InputManager::Instance();
    return input.inputMode == InputManager::INPUT_MODE_GAME && input.mouseButtonDown[iButton] != 0;
}

// The camera of the driven vehicle, while the player looks through it.
VehicleCamera* DrivenVehicleCamera()
{
    const GameManager& game = GameManager::Instance();
    if (!game.m_pPlayer || game.m_pPlayer->m_iCameraKind != Player::CAMERA_KIND_VEHICLE)
        return nullptr;
    // The cast gives null for a null camera as well as for one of another class, so callers need
    // just one test.
    return dynamic_cast<VehicleCamera*>(game.m_pActiveCamera);
}

} // namespace

// The order matters: PickControls sets m_iCockpitAction for this call, and ToggleFakeControls and
// HandleViewKeys read it afterwards.
void VehicleBase::HandleInput()
{
    HandleMirrorKeys();
    const bool bLeft = ButtonHeld(MOUSE_LEFT), bRight = ButtonHeld(MOUSE_RIGHT);
    // A press is the change from up to down against the stored flags, so they may be updated only
    // after this line. With the button down for three calls, bLeftPress is true, false, false
    // while bLeft stays true.
    const bool bLeftPress = bLeft && !m_bLeftButtonHeld, bRightPress = bRight && !m_bRightButtonHeld;
    m_bLeftButtonHeld = bLeft;
    m_bRightButtonHeld = bRight;
    PickControls(bLeftPress, bRightPress, bLeft || bRight);
    ToggleFakeControls();
    HandleViewKeys();
}

// The mirror component marks the selected mirror anew once the old markers are gone.
void VehicleBase::HandleMirrorKeys()
{
    if (Action(InputManager::GROUP_INTERACTION, INTERACTION_TOGGLE_MIRROR_MODE)) {
        m_iSelectedMirror = 0;
        // The XOR flips just the mode bit. Mirror 0 is selected on switching on, while the markers
        // go in both directions.
        m_iControlFlags ^= CONTROL_MIRROR_MODE;
        if (m_iControlFlags & CONTROL_MIRROR_MODE)
            SelectMirror(0);
        SpriteMarkerManager::Instance().RemoveAllMarkers();
    }
    if (Action(InputManager::GROUP_INTERACTION, INTERACTION_SELECT_MIRROR) &&
        (m_iControlFlags & CONTROL_MIRROR_MODE)) {
        SpriteMarkerManager::Instance().RemoveAllMarkers();
        // Steps through the mirrors and then to -1, an index that fits none of them. With three
        // mirrors, 2 gives 3 and so -1, and from -1 the next is 0. An empty list gives -1 too.
        int iNext = m_iSelectedMirror + 1;
        if (iNext >= static_cast<int>(m_Mirrors.size()))
            iNext = -1;
        SelectMirror(iNext);
    }
}

// Each control is traced alone; a nearer one later in the list overwrites what an earlier set.
void VehicleBase::PickControls(bool bLeftPress, bool bRightPress, bool bHeld)
{
    if (m_pCursorMask)
        m_pCursorMask->SetVisible(false);
    // Without this reset the action of an earlier click would be carried out again by the later
    // steps of HandleInput.
    m_iCockpitAction = -1;
    m_iCockpitHeld = -1;
    // Done before the early return below, so a push control springs back when the crosshair goes
    // away or the ray leaves it.
    for (VehicleControlEntity* pControl : m_Controls)
        if (pControl->m_bIsPushControl)
            pControl->SetState(0);
    if (!Action(InputManager::GROUP_INTERACTION, INTERACTION_SHOW_CONTROL_CROSSHAIR))
        return;
    if (m_pCursorMask) {
        m_pCursorMask->SetVisible(true);
        m_pCursorMask->SetColor(VColorRef::FromARGB(CURSOR_COLOR_IDLE));
    }
    const VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    float start[3], direction[3], end[3];
    context.GetCameraPosition(start);
    // Column 0 of the rotation serves as the viewing direction. The ray runs straight ahead from
    // the camera; no cursor position enters into it.
    context.GetCameraRotation().GetColumn(0, direction);
    for (int i = 0; i < 3; ++i)
        end[i] = start[i] + direction[i] * PICK_RANGE;
    const bool bTooltips = g_pGameApp && g_pGameApp->m_Settings.ArmatureDesc;
    std::string tooltip;
    const float* tooltipPosition = nullptr;
    float fNearest = PICK_NO_HIT, fDistance = 0.0f;
    for (VehicleControlEntity* pControl : m_Controls) {
        // The trace has to come before the comparison because it fills fDistance. With hits at 80,
        // 120 and 50 in list order, the first is taken, the second skipped and the third replaces
        // the first. At equal distance the later one wins.
        if (!pControl->m_bIsControlable ||
            !VisCollisionToolkit_cl::TraceLineEntity(start, end, *pControl, fDistance) ||
            fDistance > fNearest)
            continue;
        fNearest = fDistance;
        if (m_pCursorMask)
            m_pCursorMask->SetColor(VColorRef::FromARGB(CURSOR_COLOR_ON_CONTROL));
        if (bTooltips) {
            // An empty text replaces an earlier one too, so the tooltip of a farther control does
            // not show through a nearer one.
            tooltip = pControl->GetText();
            tooltipPosition = pControl->GetPosition();
        }
        if (bHeld)
            m_iCockpitHeld = pControl->m_eIdentification;
        // The held identification lasts as long as a button is down, the action only for the call
        // of the press. If both buttons go down together, the left one decides the direction flag.
        if (bLeftPress || bRightPress) {
            m_iCockpitAction = pControl->m_eIdentification;
            m_bCockpitActionUp = bLeftPress;
        }
        if (pControl->m_bIsPushControl)
            pControl->SetState(bHeld ? 1 : 0);
    }
    if (!tooltip.empty())
        VisDebugDraw::Instance().DrawText(tooltipPosition, tooltip.c_str(),
                                          VColorRef::FromARGB(TOOLTIP_COLOR));
}

void VehicleBase::ToggleFakeControls()
{
    // Without a click the action is -1, which is below FAKE0 and ends here. The range test needs
    // FAKE0 to FAKE9 to stay consecutive in the enum.
    if (m_iCockpitAction < VehicleControlEntity::FAKE0 || m_iCockpitAction > VehicleControlEntity::FAKE9)
        return;
    SetControlState(m_iCockpitAction, GetControlState(m_iCockpitAction) == 0 ? 1 : 0);
}

void VehicleBase::HandleViewKeys()
{
    VehicleCamera* pCamera = DrivenVehicleCamera();
    if (!pCamera)
        return;
    // A device key shows the device's close-up, or goes back to the cockpit from it.
    auto toggleView = [pCamera](int iView) {
        pCamera->SetView(pCamera->GetView() == iView ? VIEW_COCKPIT : iView);
    };
    // One branch at most runs: centring comes before the IBIS, and the IBIS before the fare box. A
    // request for a device the vehicle lacks leaves the view alone.
    if (Action(InputManager::GROUP_INTERACTION, INTERACTION_CENTER_CAMERA))
        pCamera->SetView(VIEW_COCKPIT);
    else if (m_iCockpitAction == VehicleControlEntity::IBIS_CAM ||
             Action(InputManager::GROUP_INTERACTION, INTERACTION_IBIS_CONTROL)) {
        if (FindComponent(VehicleComponentData::TAG_IBIS))
            toggleView(VIEW_IBIS);
    } else if (m_iCockpitAction == VehicleControlEntity::FAREBOX_CAM ||
               Action(InputManager::GROUP_INTERACTION, INTERACTION_FARE_BOX_CONTROL)) {
        if (FindComponent(VehicleComponentData::TAG_FARE_BOX))
            toggleView(VIEW_FARE_BOX);
    }
    // On these vehicles the armature view overrides the choice above and lasts as long as its
    // action is active. Afterwards the camera goes to the cockpit, whichever view came before.
    if (IsBus() || IsTrolleyBus()) {
        if (Action(InputManager::GROUP_CAR, CAR_ARMATURE_CAMERA))
            pCamera->SetView(VIEW_ARMATURE);
        else if (pCamera->GetView() == VIEW_ARMATURE)
            pCamera->SetView(VIEW_COCKPIT);
    }
    // Needs the final view, so it comes last. In a device's close-up the control that opens it
    // cannot be picked; this overwrites the clickable setting stored for these two kinds.
    for (VehicleControlEntity* pControl : m_Controls) {
        if (pControl->m_eIdentification == VehicleControlEntity::IBIS_CAM)
            pControl->m_bIsControlable = pCamera->GetView() != VIEW_IBIS;
        else if (pControl->m_eIdentification == VehicleControlEntity::FAREBOX_CAM)
            pControl->m_bIsControlable = pCamera->GetView() != VIEW_FARE_BOX;
    }
}
