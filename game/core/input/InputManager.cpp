/*
 * Turns keyboard, mouse, pad and game controller input into named action values that gameplay
 * reads by group and index. Init only resets the state; the first early update builds the actions,
 * loads their bindings, opens the controller and fills one input map per group. From then on each
 * early update polls the controller, or lets it capture a control, and GetActionValue combines the
 * bound controller control with the group's map. In capture mode the next key, button or control
 * goes to the capture callback instead. The same exchange methods read and write the bindings
 * file.
 */
#include "game/core/input/InputManager.h"

#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VInputMap.h"
#include "engine/base/VKeyNames.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/AppServices.h"
#include "game/core/UserFile.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/GameController.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/JoystickControl.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <tinyxml.h>

namespace {

// One row of the action table. The index is both the action's position in its group's list and its
// trigger number in the group's map.
struct ActionDefinition
{
    int group;
    int index;
    const char* name;
    bool singleHit;
};

// Values for singleHit: a HIT action reports only the frame of its press, a HELD one reports for
// as long as its control is down.
constexpr bool HELD = false;
constexpr bool HIT = true;

// Every action by group, in the order of its index.
constexpr ActionDefinition kActions[] = {
    {InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD, "forward", HELD},
    {InputManager::GROUP_MOVEMENT, MOVEMENT_BACKWARD, "backward", HELD},
    {InputManager::GROUP_MOVEMENT, MOVEMENT_LEFT, "left", HELD},
    {InputManager::GROUP_MOVEMENT, MOVEMENT_RIGHT, "right", HELD},
    {InputManager::GROUP_MOVEMENT, MOVEMENT_TOGGLE_RUN, "toggleRun", HELD},

    {InputManager::GROUP_INTERACTION, INTERACTION_TOGGLE_VEHICLE, "toggleVehicle", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_CENTER_CAMERA, "centerCamera", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_LEFT_MIRROR_VIEW, "leftMirrorView", HELD},
    {InputManager::GROUP_INTERACTION, INTERACTION_RIGHT_MIRROR_VIEW, "rightMirrorView", HELD},
    {InputManager::GROUP_INTERACTION, INTERACTION_WIPER, "wiper", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_TOGGLE_INVENTORY, "toggleInventory", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_USE_ITEM, "useitem", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_TOGGLE_LAMP, "toggleLamp", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_TOGGLE_MIRROR_MODE, "toggleMirrorMode", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_SELECT_MIRROR, "selectMirror", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_INC_MIRROR_PITCH, "incMirrorPitch", HELD},
    {InputManager::GROUP_INTERACTION, INTERACTION_DEC_MIRROR_PITCH, "decMirrorPitch", HELD},
    {InputManager::GROUP_INTERACTION, INTERACTION_INC_MIRROR_YAW, "incMirrorYaw", HELD},
    {InputManager::GROUP_INTERACTION, INTERACTION_DEC_MIRROR_YAW, "decMirrorYaw", HELD},
    {InputManager::GROUP_INTERACTION, INTERACTION_OPEN_MAP, "openMap", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_IBIS_CONTROL, "IBISControl", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_FARE_BOX_CONTROL, "fareBoxControl", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_SHOW_CONTROL_CROSSHAIR, "showControlCrosshair", HELD},
    {InputManager::GROUP_INTERACTION, INTERACTION_ANSWER_FRIENDLY, "answerFriendly", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_ANSWER_NEUTRAL, "answerNeutral", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_ANSWER_UNFRIENDLY, "answerUnfriendly", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_QUICK_TRIP, "quickTrip", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_ROUTE_INFO, "routeInfo", HIT},
    {InputManager::GROUP_INTERACTION, INTERACTION_RESET_POSITION, "resetPosition", HIT},

    {InputManager::GROUP_CAR, CAR_TOGGLE_MOTOR, "toggleMotor", HIT},
    {InputManager::GROUP_CAR, CAR_TOGGLE_VOLTAGE, "toggleVoltage", HIT},
    {InputManager::GROUP_CAR, CAR_THROTTLE, "throttle", HELD},
    {InputManager::GROUP_CAR, CAR_BRAKE, "brake", HELD},
    {InputManager::GROUP_CAR, CAR_STEER_LEFT, "steerleft", HELD},
    {InputManager::GROUP_CAR, CAR_STEER_RIGHT, "steerright", HELD},
    {InputManager::GROUP_CAR, CAR_HANDBRAKE, "handbrake", HIT},
    {InputManager::GROUP_CAR, CAR_BUS_STOP_BRAKE, "busStopBrake", HIT},
    {InputManager::GROUP_CAR, CAR_RETARDER_BRAKE, "retarderBrake", HELD},
    {InputManager::GROUP_CAR, CAR_KICKDOWN, "kickdown", HELD},
    {InputManager::GROUP_CAR, CAR_GEAR_UP, "gearup", HIT},
    {InputManager::GROUP_CAR, CAR_GEAR_DOWN, "geardown", HIT},
    {InputManager::GROUP_CAR, CAR_KNEELING, "kneeling", HIT},
    {InputManager::GROUP_CAR, CAR_LIFTING, "lifting", HIT},
    {InputManager::GROUP_CAR, CAR_FRONT_DOORS, "frontdoors", HIT},
    {InputManager::GROUP_CAR, CAR_BACK_DOORS, "backdoors", HIT},
    {InputManager::GROUP_CAR, CAR_INDICATE_LEFT, "indicateLeft", HIT},
    {InputManager::GROUP_CAR, CAR_INDICATE_RIGHT, "indicateRight", HIT},
    {InputManager::GROUP_CAR, CAR_HEADLIGHT, "headlight", HIT},
    {InputManager::GROUP_CAR, CAR_HEADLIGHT_DIMMED, "headlightDimmed", HIT},
    {InputManager::GROUP_CAR, CAR_DRIVERS_LIGHT, "driversLight", HIT},
    {InputManager::GROUP_CAR, CAR_PASSENGERS_LIGHT, "passengersLight", HIT},
    {InputManager::GROUP_CAR, CAR_HAZARD_LIGHTS, "hazardLights", HIT},
    {InputManager::GROUP_CAR, CAR_SIGNAL_LIGHTS, "signalLights", HIT},
    {InputManager::GROUP_CAR, CAR_HORN, "horn", HIT},
    {InputManager::GROUP_CAR, CAR_VENTILATION, "ventilation", HIT},
    {InputManager::GROUP_CAR, CAR_DRIVER_WINDOW, "driverwindow", HIT},
    {InputManager::GROUP_CAR, CAR_DRIVER_DISPLAY, "driverdisplay", HIT},
    {InputManager::GROUP_CAR, CAR_ARMATURE_CAMERA, "armatureCamera", HELD},
    {InputManager::GROUP_CAR, CAR_TOGGLE_HUD, "toggleHUD", HIT},

    {InputManager::GROUP_STREETCAR, STREETCAR_TOGGLE_ENGINE, "toggleEngine", HIT},
    {InputManager::GROUP_STREETCAR, STREETCAR_ACCELERATE, "accelerate", HELD},
    {InputManager::GROUP_STREETCAR, STREETCAR_BRAKE, "brake", HELD},
    {InputManager::GROUP_STREETCAR, STREETCAR_DIRECTION_UP, "directionUp", HIT},
    {InputManager::GROUP_STREETCAR, STREETCAR_DIRECTION_DOWN, "directionDown", HIT},
    {InputManager::GROUP_STREETCAR, STREETCAR_FRONT_DOORS, "frontdoors", HIT},
    {InputManager::GROUP_STREETCAR, STREETCAR_BACK_DOORS, "backdoors", HIT},
    {InputManager::GROUP_STREETCAR, STREETCAR_HEADLIGHT, "headlight", HIT},
    {InputManager::GROUP_STREETCAR, STREETCAR_DRIVERS_LIGHT, "driversLight", HIT},
    {InputManager::GROUP_STREETCAR, STREETCAR_PASSENGERS_LIGHT, "passengersLight", HIT},
    {InputManager::GROUP_STREETCAR, STREETCAR_VENTILATION, "ventilation", HIT},
    {InputManager::GROUP_STREETCAR, STREETCAR_HORN, "horn", HIT},

    {InputManager::GROUP_CABLECAR, CABLECAR_GRIP_FORWARD, "gripForward", HIT},
    {InputManager::GROUP_CABLECAR, CABLECAR_GRIP_BACKWARD, "gripBackward", HIT},
    {InputManager::GROUP_CABLECAR, CABLECAR_BRAKE_PEDAL, "brakePedal", HELD},
    {InputManager::GROUP_CABLECAR, CABLECAR_RAIL_BRAKE_FORWARD, "railBrakeForward", HELD},
    {InputManager::GROUP_CABLECAR, CABLECAR_RAIL_BRAKE_BACKWARD, "railBrakeBackward", HELD},
    {InputManager::GROUP_CABLECAR, CABLECAR_SLOT_BRAKE_FORWARD, "slotBrakeForward", HELD},
    {InputManager::GROUP_CABLECAR, CABLECAR_SLOT_BRAKE_BACKWARD, "slotBrakeBackward", HELD},
    {InputManager::GROUP_CABLECAR, CABLECAR_BACK_BRAKE_LEFT, "backBrakeLeft", HELD},
    {InputManager::GROUP_CABLECAR, CABLECAR_BACK_BRAKE_RIGHT, "backBrakeRight", HELD},
    {InputManager::GROUP_CABLECAR, CABLECAR_HEADLIGHT, "headlight", HIT},
    {InputManager::GROUP_CABLECAR, CABLECAR_PASSENGERS_LIGHT, "passengersLight", HIT},
    {InputManager::GROUP_CABLECAR, CABLECAR_SWITCH_POSITION, "switchPosition", HIT},
    {InputManager::GROUP_CABLECAR, CABLECAR_BELL_1X, "bell1x", HIT},
    {InputManager::GROUP_CABLECAR, CABLECAR_BELL_2X, "bell2x", HIT},
    {InputManager::GROUP_CABLECAR, CABLECAR_BELL_3X, "bell3x", HIT},
    {InputManager::GROUP_CABLECAR, CABLECAR_BELL_4X, "bell4x", HIT},
};

// The table lists each group's actions in the order of its enum, and every value of the enum once.
constexpr bool EveryGroupHasItsEnumInOrder()
{
    // The next index expected in each group; after the loop it holds the number of rows per group.
    std::array<int, InputManager::GROUP_COUNT> next = {};
    for (const ActionDefinition& action : kActions) {
        // Catches gaps, duplicates and swapped rows: a group whose rows have the indices 0, 2
        // fails at the second row, where 1 is expected.
        if (action.index != next[static_cast<size_t>(action.group)]++)
            return false;
    }
    // Catches rows missing at the end of a group, which the loop cannot notice.
    return next == InputManager::GROUP_SIZES;
}
// CreateActions appends the rows in table order and GetAction looks them up by position, so a
// misplaced row would answer for another action. This turns that into a build error.
static_assert(EveryGroupHasItsEnumInOrder());

// Indexed by group, and also the group element names in the bindings file: renaming one makes the
// bindings saved under the old name go unread.
constexpr const char* kGroupNames[InputManager::GROUP_COUNT] = {"movement", "interaction", "car", "streetcar",
                                                                "cablecar"};

// Analog keys and pad controls below this read 0.
constexpr float kValueDeadZone = 0.2f;
constexpr int kMouseAlternatives = 4;
// One is enough, because only the first binding enters the group map; the second is read through
// boundControl.
constexpr int kGroupAlternatives = 1;

// The mouse buttons in the order of the button events.
constexpr int kMouseButtonCodes[InputManager::MOUSE_BUTTON_COUNT] = {VMOUSE_BUTTON_LEFT, VMOUSE_BUTTON_RIGHT,
                                                                     VMOUSE_BUTTON_MIDDLE};
// CreateFixedMaps adds the position in this list to NAVIGATION_LEFT, so the order here must match
// the order of the navigation triggers.
constexpr int kArrowKeys[] = {VKEY_LEFT, VKEY_RIGHT, VKEY_UP, VKEY_DOWN};

// Ties a child element of the mouse settings to the member it fills, so that one loop can read and
// write all the sensitivities.
struct MouseSetting
{
    const char* element;
    float InputManager::*sensitivity;
};

constexpr MouseSetting kSensitivities[] = {
    {"Xsensitivity", &InputManager::mouseSensitivityX},
    {"Ysensitivity", &InputManager::mouseSensitivityY},
    {"Zsensitivity", &InputManager::mouseSensitivityZ},
};

const char* const kInputFile = "Input.xml";
const char* const kRootElement = "Input";

VInputOptions ValueOptions()
{
    VInputOptions options;
    options.m_fDeadZone = kValueDeadZone;
    return options;
}

// The trigger fires once when the key goes down and not again while it is held.
VInputOptions SingleHitOptions()
{
    VInputOptions options;
    options.m_bOnceOnKeyDown = true;
    return options;
}

// Devices other than keyboard and mouse fall through to the pad, DEVICE_NONE included, so callers
// must sort out unbound actions first, as MapFirstBinding does.
VInputDevice& DeviceOfBinding(int iDevice)
{
    VInputDeviceManager& devices = VInputDeviceManager::Instance();
    if (iDevice == InputAction::DEVICE_KEYBOARD)
        return devices.GetKeyboard();
    if (iDevice == InputAction::DEVICE_MOUSE)
        return devices.GetMouse();
    return devices.GetPad();
}

// The first child of that name; with bCreate a missing one is appended.
TiXmlElement* Child(TiXmlElement* pParent, const char* szName, bool bCreate)
{
    // Passing a null parent through lets callers chain lookups: below a missing group every child
    // is simply missing too.
    if (!pParent)
        return nullptr;
    TiXmlElement* pChild = pParent->FirstChildElement(szName);
    // InsertEndChild stores a copy of the temporary element and returns that copy, which belongs
    // to the document.
    if (!pChild && bCreate)
        pChild = pParent->InsertEndChild(TiXmlElement(szName))->ToElement();
    return pChild;
}

// Works on a local pair and copies it back only after a successful read, so a missing or malformed
// attribute keeps the binding loaded earlier.
void ExchangeControl(TiXmlElement* pElement, const char* szAttribute, InputAction::Control& control,
                     bool bWrite)
{
    int pair[2] = {control.device, control.code};
    if (XMLHelper::Exchange_Ints(pElement, szAttribute, pair, 2, bWrite) && !bWrite)
        control = {pair[0], pair[1]};
}

} // namespace

// Both are defined here, where GameController and InputAction are complete types, because
// unique_ptr needs that to delete them.
InputManager::InputManager() = default;
InputManager::~InputManager() = default;

// Built on the first call and shared afterwards. OnHandleCallback tells the events apart by their
// addresses.
const VEventSet& InputManager::GetEvents()
{
    static const VEventSet events{
        &VisEngineEvents::OnUpdateSceneBegin, &VisEngineEvents::OnUpdateSceneFinished,
        &VisEngineEvents::OnKeyDown,          &VisEngineEvents::OnKeyUp,
        &VisEngineEvents::OnMouseButtonDown,  &VisEngineEvents::OnMouseButtonUp};
    return events;
}

// May be called again, since it first drops what an earlier run built. The actions do not exist
// yet when it returns: the first early update creates them and loads the mouse and wheel settings
// zeroed here.
void InputManager::Init()
{
    DeleteAll();
    inputMode = INPUT_MODE_GAME;
    mouseFlags = 0;
    mouseSensitivityX = mouseSensitivityY = mouseSensitivityZ = 0.0f;
    std::fill(std::begin(mouseButtonDown), std::end(mouseButtonDown), 0);
    wheelThreshold = wheelDelay = 0.0f;
    // Comes last, so that no event arrives while the state is still being reset.
    RegisterEvents();
}

// Events are deregistered first, so none can reach the manager while its maps and actions are
// being deleted.
void InputManager::DeInit()
{
    DeregisterEvents();
    DeleteAll();
}

// Also forgets the capture callback, which a mere rebuild through BuildActions keeps.
void InputManager::DeleteAll()
{
    DeleteActionsAndMaps();
    captureCallback = nullptr;
    captureUserData = nullptr;
}

// Controls and actions point at each other without owning, so both sides go together. Pointers
// obtained earlier from GetAction or GetGroupMap are invalid afterwards.
void InputManager::DeleteActionsAndMaps()
{
    if (gameController) {
        gameController->Unacquire();
        gameController->Close();
        gameController.reset();
    }
    for (auto& group : actions)
        group.clear();
    for (auto& map : groupMaps)
        map.reset();
    mouseMap.reset();
    navigationMap.reset();
    navigationHitMap.reset();
    // Makes the next early update build everything anew.
    actionsBuilt = false;
}

// The sender decides what pData really is, so the casts to VisInputEventData are made only in the
// key and mouse button branches.
void InputManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (!pData)
        return;
    const VCallback* pSender = pData->m_pSender;
    if (pSender == &VisEngineEvents::OnUpdateSceneBegin)
        OnEarlyUpdate();
    else if (pSender == &VisEngineEvents::OnUpdateSceneFinished)
        UpdateMaps();
    else if (pSender == &VisEngineEvents::OnKeyDown)
        OnKeyDown(static_cast<VisInputEventData*>(pData)->m_iCode);
    else if (pSender == &VisEngineEvents::OnMouseButtonDown)
        OnMouseButton(static_cast<VisInputEventData*>(pData)->m_iCode, true);
    else if (pSender == &VisEngineEvents::OnMouseButtonUp)
        OnMouseButton(static_cast<VisInputEventData*>(pData)->m_iCode, false);
}

// Key events number their keys differently from the input maps. The offset converts to the map's
// code, which is what a binding has to store.
void InputManager::OnKeyDown(int iEventCode)
{
    if (inputMode == INPUT_MODE_CAPTURE)
        ReportCapture(InputAction::DEVICE_KEYBOARD, iEventCode + VINPUT_KEY_EVENT_OFFSET);
}

// The down flags are kept in every input mode, while only a press is reported for capture. The
// range check guards both mouseButtonDown and kMouseButtonCodes.
void InputManager::OnMouseButton(int iButton, bool bDown)
{
    if (iButton < 0 || iButton >= MOUSE_BUTTON_COUNT)
        return;
    mouseButtonDown[iButton] = bDown ? 1 : 0;
    if (bDown && inputMode == INPUT_MODE_CAPTURE)
        ReportCapture(InputAction::DEVICE_MOUSE, kMouseButtonCodes[iButton]);
}

// Leaves inputMode as it is. For the game controller CaptureControl switches back to game input,
// but after a key or mouse button the mode stays on capture until other code changes it.
void InputManager::ReportCapture(int iDeviceType, int iCode)
{
    if (captureCallback)
        captureCallback(iDeviceType, iCode, captureUserData);
    else
        VMessageLog::SystemMessage("InputManager - captured input without a capture callback: %d, %d",
                                   iDeviceType, iCode);
}

// The update that builds the actions does nothing else, so polling and the frame callback start
// one update later. The callback runs after the poll and therefore sees this frame's controller
// values.
void InputManager::OnEarlyUpdate()
{
    if (!actionsBuilt) {
        BuildActions();
        return;
    }
    if (gameController && inputMode == INPUT_MODE_CAPTURE)
        gameController->CaptureControl();
    else if (gameController)
        gameController->Poll();
    if (frameInputCallback)
        frameInputCallback();
}

// A single hit lasts its one frame because the maps read the devices' frame snapshots, even
// when nothing reads them; reading every trigger once here only fixes where in the frame the
// first read happens.
void InputManager::UpdateMaps()
{
    if (!actionsBuilt)
        return;
    for (VInputMap* pMap : {mouseMap.get(), navigationMap.get(), navigationHitMap.get()}) {
        // The null test sits in the loop condition, so a map that does not exist is passed over.
        for (int trigger = 0; pMap && trigger < pMap->GetNumTriggers(); ++trigger)
            pMap->GetTrigger(trigger);
    }
    for (const auto& map : groupMaps) {
        for (int trigger = 0; map && trigger < map->GetNumTriggers(); ++trigger)
            map->GetTrigger(trigger);
    }
}

// The common gate for action and mouse values: they read 0 before the actions are built, outside
// game mode and while a menu is open.
bool InputManager::IsGameInputActive() const
{
    return actionsBuilt && inputMode == INPUT_MODE_GAME && !AppServices::IsMenuOpen();
}

// A bound button, hat or slider that is not at 0 wins over the group map; at 0 the first binding
// decides. The result is not limited to 1: a hat pushed to the right with divisor 1 gives 9000. A
// bound axis is passed over here and has to be read through boundControl.
float InputManager::GetActionValue(int iGroup, int iIndex) const
{
    const InputAction* pAction = GetAction(iGroup, iIndex);
    if (!pAction || !IsGameInputActive() || pAction->blocked)
        return 0.0f;
    const JoystickControl* pControl = pAction->boundControl;
    if (pControl && !pControl->IsAxis() && pControl->value != 0.0f)
        return pControl->value;
    // The group needs no check of its own, because GetAction has already returned null for one out
    // of range.
    const VInputMap* pMap = groupMaps[static_cast<size_t>(iGroup)].get();
    return pMap ? pMap->GetTrigger(iIndex) : 0.0f;
}

// Every mouse getter goes through here, so all of them fall to 0 together when game input is
// inactive.
float InputManager::ReadMouseTrigger(int iTrigger) const
{
    return IsGameInputActive() && mouseMap ? mouseMap->GetTrigger(iTrigger) : 0.0f;
}

float InputManager::GetMouseX() const
{
    return ReadMouseTrigger(MOUSE_X) * mouseSensitivityX;
}

// With a trigger value of 2 and a sensitivity of 30 this gives 60, or -60 when the axis is
// inverted.
float InputManager::GetMouseY() const
{
    const float sign = (mouseFlags & MOUSE_INVERT_Y_AXIS) != 0 ? -1.0f : 1.0f;
    return ReadMouseTrigger(MOUSE_Y) * mouseSensitivityY * sign;
}

float InputManager::GetMouseWheel() const
{
    return ReadMouseTrigger(MOUSE_WHEEL) * mouseSensitivityZ;
}

// The raw getters leave out sensitivity and inversion but still read 0 while game input is
// inactive.
float InputManager::GetRawMouseX() const
{
    return ReadMouseTrigger(MOUSE_X);
}

float InputManager::GetRawMouseY() const
{
    return ReadMouseTrigger(MOUSE_Y);
}

// The code is checked against its device first, so a key code stored with the mouse device gives
// "Unknown". So does a controller binding while no controller is open.
std::string InputManager::GetControlName(int iDevice, int iCode) const
{
    const char* szName = nullptr;
    if (iDevice == InputAction::DEVICE_KEYBOARD && VKeyboard::IsKeyCode(iCode))
        szName = VKeyNames::GetName(iCode);
    else if (iDevice == InputAction::DEVICE_MOUSE && VMouse::IsButtonCode(iCode))
        szName = VKeyNames::GetName(iCode);
    else if (iDevice == InputAction::DEVICE_GAME_CONTROLLER && gameController) {
        if (const JoystickControl* pControl = gameController->FindControlByOffset(iCode))
            szName = pControl->name.c_str();
    }
    return szName ? szName : "Unknown";
}

VInputMap* InputManager::GetGroupMap(int iGroup) const
{
    return iGroup >= 0 && iGroup < GROUP_COUNT ? groupMaps[static_cast<size_t>(iGroup)].get() : nullptr;
}

// Returns null for an index out of range and for every index before BuildActions has run, because
// the lists are empty then. The manager keeps ownership, and the pointer lasts until the next
// rebuild.
InputAction* InputManager::GetAction(int iGroup, int iIndex) const
{
    if (iGroup < 0 || iGroup >= GROUP_COUNT)
        return nullptr;
    const auto& group = actions[static_cast<size_t>(iGroup)];
    if (iIndex < 0 || iIndex >= static_cast<int>(group.size()))
        return nullptr;
    return group[static_cast<size_t>(iIndex)].get();
}

const char* InputManager::GetGroupName(int iGroup)
{
    return iGroup >= 0 && iGroup < GROUP_COUNT ? kGroupNames[iGroup] : nullptr;
}

// The two parts are joined without a separator, so the settings folder must end with one.
std::string InputManager::GetBindingsPath() const
{
    return GameManager::Instance().m_szSettingsFolder + kInputFile;
}

void InputManager::UnblockActions()
{
    for (const auto& group : actions) {
        for (const auto& action : group)
            action->blocked = false;
    }
}

// The order matters: bindings are loaded into existing actions, the controller takes its dead
// zones from the wheelThreshold just loaded, and the maps look up controls that only an open
// controller has.
void InputManager::BuildActions()
{
    DeleteActionsAndMaps();
    CreateFixedMaps();
    CreateActions();
    LoadBindings();
    OpenGameController();
    BuildInputMaps();
    actionsBuilt = true;
}

// These maps do not depend on the player's bindings. The arrow keys go into two maps:
// navigationMap reads them as held, navigationHitMap once per press.
void InputManager::CreateFixedMaps()
{
    VInputDeviceManager& devices = VInputDeviceManager::Instance();
    VMouse& mouse = devices.GetMouse();
    mouseMap = std::make_unique<VInputMap>(MOUSE_TRIGGER_COUNT, kMouseAlternatives);
    mouseMap->MapTriggerAxis(MOUSE_X, mouse, VMOUSE_AXIS_X_POS, VMOUSE_AXIS_X_NEG);
    mouseMap->MapTriggerAxis(MOUSE_Y, mouse, VMOUSE_AXIS_Y_POS, VMOUSE_AXIS_Y_NEG);
    mouseMap->MapTriggerAxis(MOUSE_WHEEL, mouse, VMOUSE_WHEEL_UP, VMOUSE_WHEEL_DOWN);

    navigationMap = std::make_unique<VInputMap>(NAVIGATION_TRIGGER_COUNT, 1);
    navigationHitMap = std::make_unique<VInputMap>(static_cast<int>(std::size(kArrowKeys)), 1);
    for (int arrow = 0; arrow < static_cast<int>(std::size(kArrowKeys)); ++arrow) {
        navigationMap->MapTrigger(NAVIGATION_LEFT + arrow, devices.GetKeyboard(), kArrowKeys[arrow],
                                  ValueOptions());
        navigationHitMap->MapTrigger(arrow, devices.GetKeyboard(), kArrowKeys[arrow], SingleHitOptions());
    }
    // Unlike the arrow keys in the same map, the mouse buttons fire only once per press.
    for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button)
        navigationMap->MapTrigger(NAVIGATION_MOUSE_LEFT + button, mouse, kMouseButtonCodes[button],
                                  SingleHitOptions());
}

// Appending in table order puts each action at the position given by its index, as the
// static_assert on the table ensures.
void InputManager::CreateActions()
{
    for (const ActionDefinition& definition : kActions) {
        auto& group = actions[static_cast<size_t>(definition.group)];
        auto action = std::make_unique<InputAction>();
        action->name = definition.name;
        action->index = definition.index;
        action->singleHit = definition.singleHit;
        group.push_back(std::move(action));
    }
}

// Without a usable controller the pointer goes back to null, which the rest of the class takes to
// mean that none is present.
void InputManager::OpenGameController()
{
    gameController = std::make_unique<GameController>();
    if (gameController->Open()) {
        gameController->Acquire();
        return;
    }
    gameController->Close();
    gameController.reset();
}

// Every group gets a map with one trigger per action, even for unbound actions, so an action's
// index is always a valid trigger number.
void InputManager::BuildInputMaps()
{
    for (int g = 0; g < GROUP_COUNT; ++g) {
        auto& map = groupMaps[static_cast<size_t>(g)];
        map = std::make_unique<VInputMap>(GROUP_SIZES[g], kGroupAlternatives);
        for (const auto& action : actions[static_cast<size_t>(g)]) {
            MapFirstBinding(*map, *action);
            BindControllerControl(*action);
        }
    }
}

// An unbound action keeps its trigger but gets no key; without this test DeviceOfBinding would
// hand it to the pad.
void InputManager::MapFirstBinding(VInputMap& map, const InputAction& action)
{
    if (action.control1.device == InputAction::DEVICE_NONE)
        return;
    map.MapTrigger(action.index, DeviceOfBinding(action.control1.device), action.control1.code,
                   action.singleHit ? SingleHitOptions() : ValueOptions());
}

// An offset the open controller does not have leaves the action unbound, but control2 keeps its
// values, so saving does not lose the binding. If several actions name one control, all of them
// read it, while boundAction ends up as the last one, whose singleHit then decides whether Poll
// clears the control.
void InputManager::BindControllerControl(InputAction& action) const
{
    if (action.control2.device != InputAction::DEVICE_GAME_CONTROLLER || !gameController)
        return;
    JoystickControl* pControl = gameController->FindControlByOffset(action.control2.code);
    if (!pControl)
        return;
    action.boundControl = pControl;
    pControl->boundAction = &action;
}

void InputManager::LoadBindings()
{
    // The shipped bindings first: an action the player's file lacks, or a file that cannot be read,
    // keeps them.
    TiXmlDocument defaults;
    const std::string defaultsPath = std::string(GameManager::DEFAULT_CONFIG_FOLDER) + kInputFile;
    if (XMLHelper::LoadDocument(defaults, defaultsPath))
        ExchangeBindings(defaults.RootElement(), false);
    else
        VMessageLog::SystemMessage("InputManager - cannot open: %s", defaultsPath.c_str());

    TiXmlDocument doc;
    // Read on top of the shipped bindings. If the player's file cannot be loaded, one is written
    // from the values loaded so far.
    if (UserFile::Load(doc, GetBindingsPath(), "InputManager"))
        ExchangeBindings(doc.RootElement(), false);
    else
        SaveBindings();
}

// Writes the current values of all groups, the mouse and the wheel into the root element handed to
// the callback.
bool InputManager::SaveBindings()
{
    return UserFile::Save(GetBindingsPath(), "InputManager", kRootElement, "Bindings",
                          [this](TiXmlElement* pRoot) { ExchangeBindings(pRoot, true); });
}

// Serves both directions, so reading and writing cannot drift apart. When reading, missing
// elements are skipped and their values stay; when writing, they are created.
void InputManager::ExchangeBindings(TiXmlElement* pRoot, bool bWrite)
{
    for (int g = 0; g < GROUP_COUNT; ++g) {
        TiXmlElement* pGroup = Child(pRoot, kGroupNames[g], bWrite);
        for (const auto& action : actions[static_cast<size_t>(g)]) {
            // Has to be asked before the Child call below, which creates the element and would
            // make it look old.
            const bool bNew = bWrite && pGroup && !pGroup->FirstChildElement(action->name.c_str());
            if (TiXmlElement* pElement = Child(pGroup, action->name.c_str(), bWrite))
                ExchangeAction(pElement, *action, bWrite, bNew);
        }
    }
    ExchangeMouse(Child(pRoot, "mouse", bWrite), bWrite);
    ExchangeSteeringWheel(Child(pRoot, "steeringWheel", bWrite), bWrite);
}

void InputManager::ExchangeAction(TiXmlElement* pElement, InputAction& action, bool bWrite, bool bNewElement)
{
    // The display name is the file's own text; only an element written new needs it.
    if (!bWrite || (bNewElement && !action.displayName.empty()))
        XMLHelper::Exchange_VString(pElement, "name", action.displayName, bWrite);
    ExchangeControl(pElement, "control1", action.control1, bWrite);
    ExchangeControl(pElement, "control2", action.control2, bWrite);
}

// Sensitivities are stored as whole numbers: 12.7 is written as 12 and comes back as 12.
void InputManager::ExchangeMouse(TiXmlElement* pMouse, bool bWrite)
{
    if (!pMouse)
        return;
    for (const MouseSetting& setting : kSensitivities) {
        TiXmlElement* pElement = Child(pMouse, setting.element, bWrite);
        int value = static_cast<int>(this->*setting.sensitivity);
        if (pElement && XMLHelper::Exchange_Int(pElement, "value", value, bWrite) && !bWrite)
            this->*setting.sensitivity = static_cast<float>(value);
    }
    // Only the inversion bit of mouseFlags is changed; the other flags survive a load.
    TiXmlElement* pInvert = Child(pMouse, "invertYAxis", bWrite);
    bool bInvert = (mouseFlags & MOUSE_INVERT_Y_AXIS) != 0;
    if (pInvert && XMLHelper::Exchange_Bool(pInvert, "value", bInvert, bWrite) && !bWrite)
        mouseFlags = bInvert ? (mouseFlags | MOUSE_INVERT_Y_AXIS) : (mouseFlags & ~MOUSE_INVERT_Y_AXIS);
}

// If the wheel element is missing on a read, Child returns null for both settings and they keep
// their values. A changed threshold reaches an open controller's axes only through UpdateDeadZones
// or a rebuild.
void InputManager::ExchangeSteeringWheel(TiXmlElement* pWheel, bool bWrite)
{
    if (TiXmlElement* pThreshold = Child(pWheel, "wheelThreshold", bWrite))
        XMLHelper::Exchange_Float(pThreshold, "value", wheelThreshold, bWrite);
    if (TiXmlElement* pDelay = Child(pWheel, "wheelDelay", bWrite))
        XMLHelper::Exchange_Float(pDelay, "value", wheelDelay, bWrite);
}
