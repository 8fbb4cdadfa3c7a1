// All game input as 87 named actions in five groups (on foot, interaction, car, streetcar,
// cable car), read by group and index; their bindings and the mouse and steering-wheel settings
// come from the user's Input.xml. Also the mouse movement with the user's sensitivities, the
// fixed arrow-key and mouse-button maps, the game controller and the capture of the next input
// for the input settings menu.
#pragma once

#include "game/core/Manager.h"
#include "game/core/input/InputActions.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class GameController;
class TiXmlElement;
class VInputMap;
struct InputAction;

class InputManager : public Manager<InputManager>
{
public:
    enum Group
    {
        GROUP_MOVEMENT,
        GROUP_INTERACTION,
        GROUP_CAR,
        GROUP_STREETCAR,
        GROUP_CABLECAR,
        GROUP_COUNT
    };
    static constexpr std::array<int, GROUP_COUNT> GROUP_SIZES = {
        MOVEMENT_ACTION_COUNT, INTERACTION_ACTION_COUNT, CAR_ACTION_COUNT, STREETCAR_ACTION_COUNT,
        CABLECAR_ACTION_COUNT};

    static constexpr int INPUT_MODE_GAME = 0;
    static constexpr int INPUT_MODE_CAPTURE = 1;
    static constexpr int INPUT_MODE_WINDOW = 2;
    static constexpr int MOUSE_INVERT_Y_AXIS = 1 << 0;
    static constexpr int MOUSE_BUTTON_COUNT = 3;

    // The mouse map's triggers.
    enum MouseTrigger
    {
        MOUSE_X,
        MOUSE_Y,
        MOUSE_WHEEL,
        MOUSE_TRIGGER_COUNT
    };
    // The navigation map's triggers; the navigation hit map has the four arrows only.
    enum NavigationTrigger
    {
        NAVIGATION_LEFT,
        NAVIGATION_RIGHT,
        NAVIGATION_UP,
        NAVIGATION_DOWN,
        NAVIGATION_MOUSE_LEFT,
        NAVIGATION_MOUSE_RIGHT,
        NAVIGATION_MOUSE_MIDDLE,
        NAVIGATION_TRIGGER_COUNT
    };

    // (device type, code, captureUserData): a key as its control code, a mouse button as 31, 33
    // or 32, a controller control as its data offset.
    using CaptureCallback = void (*)(int iDeviceType, int iCode, void* pUserData);
    // Called at each early update once the frame's input is read (the devices and the game
    // controller), before the think functions. The running game sets it to hand the player's
    // controls to his vehicle; Init and DeInit leave it.
    using FrameInputCallback = void (*)();

    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // 0 until the actions are built, outside game input (window or capture mode), while a menu
    // is open, for a blocked action and for a group or index that does not exist.
    float GetActionValue(int iGroup, int iIndex) const;
    // The actions exist and neither a capture, a window nor a menu takes the input.
    bool IsGameInputActive() const;
    float GetMouseX() const;
    float GetMouseY() const;
    float GetMouseWheel() const;
    float GetRawMouseX() const;
    float GetRawMouseY() const;
    // "Unknown" for a control that has no name.
    std::string GetControlName(int iDevice, int iCode) const;

    void BuildActions();
    void BuildInputMaps();
    // The shipped bindings, then the player's file over them; a file that cannot be read is set
    // aside and a new one written.
    void LoadBindings();
    // Every binding, also of actions the file lacked; false, with a warning saying why, when the file
    // could not be written.
    bool SaveBindings();
    void UnblockActions();
    void UpdateMaps();

    // Hands a captured input to the capture callback.
    void ReportCapture(int iDeviceType, int iCode);

    VInputMap* GetGroupMap(int iGroup) const;
    // Null for a group or index that does not exist or before the actions are built.
    InputAction* GetAction(int iGroup, int iIndex) const;
    // The group's element name in Input.xml ("movement", "interaction", ...); null out of range.
    static const char* GetGroupName(int iGroup);
    std::string GetBindingsPath() const;

    int inputMode = INPUT_MODE_GAME;
    int mouseFlags = 0;
    std::unique_ptr<VInputMap> mouseMap;
    std::unique_ptr<VInputMap> navigationMap;
    std::unique_ptr<VInputMap> navigationHitMap;
    std::array<std::unique_ptr<VInputMap>, GROUP_COUNT> groupMaps;
    std::array<std::vector<std::unique_ptr<InputAction>>, GROUP_COUNT> actions;
    float mouseSensitivityX = 0.0f;
    float mouseSensitivityY = 0.0f;
    float mouseSensitivityZ = 0.0f;
    int mouseButtonDown[MOUSE_BUTTON_COUNT] = {};
    CaptureCallback captureCallback = nullptr;
    void* captureUserData = nullptr;
    FrameInputCallback frameInputCallback = nullptr;
    std::unique_ptr<GameController> gameController;
    float wheelThreshold = 0.0f;
    float wheelDelay = 0.0f;
    bool actionsBuilt = false;

private:
    friend class Manager<InputManager>;
    InputManager();
    ~InputManager() override;

    float ReadMouseTrigger(int iTrigger) const;
    void CreateFixedMaps();
    void CreateActions();
    void OpenGameController();
    static void MapFirstBinding(VInputMap& map, const InputAction& action);
    void BindControllerControl(InputAction& action) const;
    void DeleteActionsAndMaps();
    void DeleteAll();

    void OnKeyDown(int iEventCode);
    void OnMouseButton(int iButton, bool bDown);
    void OnEarlyUpdate();

    // One list of calls both reads and writes Input.xml; writing adds the elements that are missing.
    void ExchangeBindings(TiXmlElement* pRoot, bool bWrite);
    void ExchangeAction(TiXmlElement* pElement, InputAction& action, bool bWrite, bool bNewElement);
    void ExchangeMouse(TiXmlElement* pMouse, bool bWrite);
    void ExchangeSteeringWheel(TiXmlElement* pWheel, bool bWrite);
};
