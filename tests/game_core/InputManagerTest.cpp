/*
 * Drives InputManager one frame at a time with simulated keyboard, mouse, pad and ScriptedWheel,
 * and checks the action values, the capture of new controls and the reading and writing of
 * Input.xml. A typical test changes device state, calls Frame, and then reads the actions. The
 * actions and their bindings come into being in the first early update, so a binding can be
 * changed in code only after a first Frame, and BuildInputMaps must follow before it takes effect.
 * The manager and the devices are singletons, which the fixture resets around each test.
 */
#include "game/core/input/InputManager.h"
#include "ScriptedWheel.h"
#include "engine/backend/VInputEvents.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VInputMap.h"
#include "engine/base/VSystemFolders.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/GameController.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/JoystickControl.h"
#include "game/core/input/LinearAxisControl.h"
#include "game/ui/InterfaceManager.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace {

const std::string kFixtures = std::string(SOLVARA_FIXTURES) + "/input/";
const std::string kDefaults = std::string(SOLVARA_DATA_DIR) + "/Config/Input.xml";

InputManager& Input()
{
    return InputManager::Instance();
}

VInputDeviceManager& Devices()
{
    return VInputDeviceManager::Instance();
}

// An empty value stands for a variable that was not set, since the caller turns a null from getenv
// into an empty string.
void RestoreVariable(const char* szName, const std::string& value)
{
    if (value.empty())
        unsetenv(szName);
    else
        setenv(szName, value.c_str(), 1);
}

struct CaptureLog
{
    // Static so that its address fits a plain callback. The pointer handed back is the
    // captureUserData a test has set, which must point to a CaptureLog that is still alive when a
    // frame reports input.
    static void Record(int device, int code, void* pUserData)
    {
        static_cast<CaptureLog*>(pUserData)->calls.push_back({device, code});
    }
    std::vector<std::pair<int, int>> calls;
};

class InputManagerTest : public ::testing::Test
{
protected:
    // The settings folder and the current directory belong to the whole process, so both are saved
    // before they are changed. Devices are reset before Init, so the manager does not start with a
    // key held by an earlier test. Init builds no actions yet, which lets a test put its Input.xml
    // in place before the first frame.
    void SetUp() override
    {
        m_savedFolder = GameManager::Instance().m_szSettingsFolder;
        GameManager::Instance().m_szSettingsFolder = m_dir.Path() + "\\";
        // As the game runs: "..\Data\Config\Input.xml" holds the shipped bindings.
        m_savedDirectory = VSystemFolders::GetCurrentDirectory();
        ASSERT_TRUE(VSystemFolders::SetCurrentDirectory(SOLVARA_BIN_DIR));
        Devices().ResetDevices();
        InterfaceManager::Instance().m_bMenuOpen = false;
        Input().Init();
    }

    // The manager lets go of the game controller in DeInit, so that comes before the wheel is
    // detached. GoogleTest runs this after a failed ASSERT too, so the folder and the directory
    // are restored either way.
    void TearDown() override
    {
        Input().DeInit();
        ScriptedWheel::Detach();
        Devices().ResetDevices();
        InterfaceManager::Instance().m_bMenuOpen = false;
        GameManager::Instance().m_szSettingsFolder = m_savedFolder;
        VSystemFolders::SetCurrentDirectory(m_savedDirectory);
    }

    std::string SettingsFile() const { return m_dir / "Input.xml"; }
    void UseFile(const std::string& source) const
    {
        // The file takes effect at the next build of the actions, since it is read then and not in
        // Init. An existing file is replaced, because an earlier restart may have written one.
        std::filesystem::copy_file(source, SettingsFile(), std::filesystem::copy_options::overwrite_existing);
    }

    // The manager as at a new start, built by a first frame.
    static void Restart()
    {
        // DeInit drops the actions, so the frame after Init builds them anew and reads Input.xml
        // again.
        Input().DeInit();
        Input().Init();
        Frame();
    }
    // The same over that file (none: no file).
    void RestartWith(const std::string& source) const
    {
        // Removed first, so that an empty source leaves no file at all.
        std::filesystem::remove(SettingsFile());
        if (!source.empty())
            UseFile(source);
        Restart();
    }

    // Pairs of a case name and the file to copy; an empty source means that there is no file. Each
    // of them must lead to the shipped bindings, but only a file that was there can also be kept
    // as a copy.
    static std::vector<std::pair<const char*, std::string>> UnreadableFiles()
    {
        return {{"missing", ""},
                {"malformed", kFixtures + "Malformed.xml"},
                {"truncated", kFixtures + "Truncated.xml"},
                {"empty", kFixtures + "Empty.xml"}};
    }

    // One engine frame as far as input goes: devices, their events, early update, update.
    static void Frame()
    {
        // The devices come first so that the events and both updates see this frame's state. The
        // early update comes before the later one, as it builds the actions on its first call.
        Devices().UpdateDevices();
        VInputEvents::RaiseFrameEvents();
        VisEngineEvents::OnUpdateSceneBegin.TriggerCallbacks();
        VisEngineEvents::OnUpdateSceneFinished.TriggerCallbacks();
    }

    // GetAction returns null before the first frame and for an index outside the table, so this is
    // for built actions and valid indexes only.
    static InputAction& Action(int group, int index) { return *Input().GetAction(group, index); }

    // An action and a controller control point at each other, so both sides are cleared; otherwise
    // an action from the round before would stay linked to the control. The change takes effect in
    // the input maps when BuildInputMaps runs.
    static void UnbindAll()
    {
        for (auto& group : Input().actions) {
            for (auto& action : group) {
                action->control1 = {};
                action->control2 = {};
                action->boundControl = nullptr;
            }
        }
        if (Input().gameController) {
            for (auto& control : Input().gameController->controls)
                control->boundAction = nullptr;
        }
    }

    // Press, hold, release: what the action reads in each frame.
    static std::vector<float> PressHoldRelease(int group, int index, const std::function<void(bool)>& press)
    {
        std::vector<float> values;
        // Assumes that the control starts released. The three frames call press with true, not at
        // all, and with false, so the control is released again at the end and the next call can
        // start the same way.
        bool wasDown = false;
        for (bool down : {true, true, false}) {
            if (down != wasDown)
                press(down); // a device reports changes only
            wasDown = down;
            Frame();
            values.push_back(Input().GetActionValue(group, index));
            // The rest of the group must stay at zero in each frame, which catches a trigger wired
            // to the wrong action.
            for (int other = 0; other < InputManager::GROUP_SIZES[group]; ++other) {
                if (other != index) {
                    EXPECT_EQ(Input().GetActionValue(group, other), 0.0f)
                        << "action " << other << " answered";
                }
            }
        }
        return values;
    }

    // Every action's two bindings, in group and index order.
    static std::vector<std::array<int, 4>> Bindings()
    {
        // Holds copies of the numbers, so a list taken before DeInit can be compared with one
        // taken after a new build. The order is fixed, so equal positions mean the same action.
        std::vector<std::array<int, 4>> bindings;
        for (auto& group : Input().actions)
            for (auto& action : group)
                bindings.push_back({action->control1.device, action->control1.code, action->control2.device,
                                    action->control2.code});
        return bindings;
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir m_dir;
    MessageCapture m_log;
    std::string m_savedFolder;
    std::string m_savedDirectory;
};

// Init alone leaves the manager without actions or maps, and lookups return null. The first frame
// builds a map for each group, with one trigger for each action, and the fixed maps beside them.
TEST_F(InputManagerTest, TheActionsAreBuiltAtTheFirstEarlyUpdate)
{
    EXPECT_FALSE(Input().actionsBuilt);
    EXPECT_EQ(Input().GetAction(0, 0), nullptr);
    EXPECT_EQ(Input().GetGroupMap(0), nullptr);
    Frame();
    ASSERT_TRUE(Input().actionsBuilt);
    for (int g = 0; g < InputManager::GROUP_COUNT; ++g) {
        SCOPED_TRACE(g);
        ASSERT_NE(Input().GetGroupMap(g), nullptr);
        EXPECT_EQ(Input().GetGroupMap(g)->GetNumTriggers(), InputManager::GROUP_SIZES[g]);
        EXPECT_EQ(Input().GetGroupMap(g)->GetNumAlternatives(), 1);
    }
    EXPECT_EQ(Input().mouseMap->GetNumTriggers(), 3);
    EXPECT_EQ(Input().mouseMap->GetNumAlternatives(), 4);
    // Seven triggers are the four arrows and the three mouse buttons; the hit map has the arrows
    // alone.
    EXPECT_EQ(Input().navigationMap->GetNumTriggers(), 7);
    EXPECT_EQ(Input().navigationHitMap->GetNumTriggers(), 4);
}

// Input.xml finds an action's element by its name within its group's element: two actions of one
// name, or two groups of one element name, would share one binding.
TEST_F(InputManagerTest, EveryActionAndEveryGroupHasANameOfItsOwn)
{
    Frame();
    std::set<std::string> groups;
    for (int g = 0; g < InputManager::GROUP_COUNT; ++g) {
        const char* szGroup = InputManager::GetGroupName(g);
        ASSERT_NE(szGroup, nullptr) << g;
        EXPECT_TRUE(groups.insert(szGroup).second) << szGroup << " twice";
        std::set<std::string> names;
        for (int i = 0; i < InputManager::GROUP_SIZES[g]; ++i) {
            const InputAction* pAction = Input().GetAction(g, i);
            ASSERT_NE(pAction, nullptr) << szGroup << " " << i;
            // Callers pass an action's index back to GetActionValue, so it has to equal the
            // action's position in the group.
            EXPECT_EQ(pAction->index, i) << pAction->name;
            EXPECT_FALSE(pAction->name.empty()) << szGroup << " " << i;
            EXPECT_TRUE(names.insert(pAction->name).second) << pAction->name << " twice in " << szGroup;
        }
    }
    EXPECT_EQ(InputManager::GetGroupName(InputManager::GROUP_COUNT), nullptr);
}

// Binds one action at a time to each kind of control in turn, through all groups, so a gap in how
// the maps are built for one kind shows with the action's name. A single-hit action gives 1, 0, 0
// over press, hold and release; the others give 1, 1, 0.
TEST_F(InputManagerTest, EveryActionAnswersFromItsKeyMouseButtonPadAndControllerButton)
{
    ScriptedWheel::Attach();
    Frame();
    ASSERT_NE(Input().gameController, nullptr);
    JoystickControl* pButton = Input().gameController->FindControlByName("Button 2");
    ASSERT_NE(pButton, nullptr);

    struct Binding
    {
        const char* device;
        InputAction::Control control1;
        InputAction::Control control2;
        std::function<void(bool)> press;
    };
    // Keyboard, mouse and pad controls go in control1 and the controller's in control2. The code
    // of a controller control is its data offset, taken here from the control found by name.
    const Binding bindings[] = {
        {"key",
         {InputAction::DEVICE_KEYBOARD, VKEY_J},
         {},
         [](bool down) { Devices().GetKeyboard().SetKeyDown(VKEY_J, down); }},
        {"mouse",
         {InputAction::DEVICE_MOUSE, VMOUSE_BUTTON_MIDDLE},
         {},
         [](bool down) { Devices().GetMouse().SetButtonDown(VMOUSE_BUTTON_MIDDLE, down); }},
        {"pad",
         {7, VPAD_BUTTON_1},
         {},
         [](bool down) { Devices().GetPad().SetControlState(VPAD_BUTTON_1, down ? 1.0f : 0.0f); }},
        {"controller",
         {},
         {InputAction::DEVICE_GAME_CONTROLLER, pButton->dataOffset},
         [](bool down) { ScriptedWheel::Press(ScriptedWheel::BUTTON_2, down); }},
    };
    for (int g = 0; g < InputManager::GROUP_COUNT; ++g) {
        for (auto& action : Input().actions[g]) {
            for (const Binding& binding : bindings) {
                SCOPED_TRACE(std::string(InputManager::GetGroupName(g)) + "." + action->name + " by " +
                             binding.device);
                UnbindAll();
                action->control1 = binding.control1;
                action->control2 = binding.control2;
                // The maps still hold the previous round's binding until they are built again.
                Input().BuildInputMaps();
                const std::vector<float> held = {1.0f, 1.0f, 0.0f};
                const std::vector<float> once = {1.0f, 0.0f, 0.0f};
                EXPECT_EQ(PressHoldRelease(g, action->index, binding.press), action->singleHit ? once : held);
            }
        }
    }
}

TEST_F(InputManagerTest, AKeyPressedAgainFiresASingleHitActionAgain)
{
    Frame();
    InputAction& horn = Action(InputManager::GROUP_CAR, CAR_HORN);
    horn.control1 = {InputAction::DEVICE_KEYBOARD, VKEY_H};
    Input().BuildInputMaps();
    // Frames 0 to 2 hold the key, frame 3 releases it and frame 4 presses it again, so the horn
    // reads 1 in frames 0 and 4 only. Without the released frame the key would count as still
    // held.
    const bool downs[] = {true, true, true, false, true, true};
    const float expected[] = {1, 0, 0, 0, 1, 0};
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        Devices().GetKeyboard().SetKeyDown(VKEY_H, downs[frame]);
        Frame();
        EXPECT_EQ(Input().GetActionValue(InputManager::GROUP_CAR, CAR_HORN), expected[frame]);
        // Reading does not use the hit up; the value stands for the whole frame.
        EXPECT_EQ(Input().GetActionValue(InputManager::GROUP_CAR, CAR_HORN), expected[frame]) << "read twice";
    }
}

TEST_F(InputManagerTest, AnAnalogPadControlReadsBeyondItsDeadZone)
{
    Frame();
    Action(InputManager::GROUP_CAR, CAR_THROTTLE).control1 = {9, VPAD_TRIGGER_RIGHT};
    Input().BuildInputMaps();
    // Below 0.2 the control reads zero. From 0.2 on the raw value is passed through and not
    // stretched to start at zero, so 0.75 stays 0.75.
    const float values[] = {0.1f, 0.19f, 0.2f, 0.75f};
    const float expected[] = {0.0f, 0.0f, 0.2f, 0.75f};
    for (int i = 0; i < 4; ++i) {
        Devices().GetPad().SetControlState(VPAD_TRIGGER_RIGHT, values[i]);
        Frame();
        EXPECT_FLOAT_EQ(Input().GetActionValue(InputManager::GROUP_CAR, CAR_THROTTLE), expected[i])
            << values[i];
    }
}

TEST_F(InputManagerTest, AControllerButtonWinsWhileHeldElseTheKeyAnswers)
{
    ScriptedWheel::Attach();
    Frame();
    InputAction& crosshair = Action(InputManager::GROUP_INTERACTION, INTERACTION_SHOW_CONTROL_CROSSHAIR);
    crosshair.control1 = {InputAction::DEVICE_KEYBOARD, VKEY_TAB};
    crosshair.control2 = {InputAction::DEVICE_GAME_CONTROLLER,
                          ScriptedWheel::OFFSETS[ScriptedWheel::BUTTON_1]};
    Input().BuildInputMaps();
    // The build links the action and the control in both directions; a null here would mean that
    // it found no control at the offset in control2.
    ASSERT_NE(crosshair.boundControl, nullptr);
    EXPECT_EQ(crosshair.boundControl->boundAction, &crosshair);

    struct Step
    {
        bool key, button;
        float expected;
    };
    // In the fourth step the key is up and the button still down, and the action must stay at 1:
    // letting go of the key does not end it.
    const Step steps[] = {
        {false, false, 0}, {true, false, 1}, {true, true, 1}, {false, true, 1}, {false, false, 0}};
    for (const Step& step : steps) {
        Devices().GetKeyboard().SetKeyDown(VKEY_TAB, step.key);
        ScriptedWheel::Press(ScriptedWheel::BUTTON_1, step.button);
        Frame();
        EXPECT_EQ(Input().GetActionValue(InputManager::GROUP_INTERACTION, INTERACTION_SHOW_CONTROL_CROSSHAIR),
                  step.expected)
            << "key " << step.key << " button " << step.button;
    }
}

TEST_F(InputManagerTest, AnActionOnACentredHatIsOffAndOnAPushedHatReadsTheAngle)
{
    ScriptedWheel::Attach();
    Frame();
    InputAction& mirror = Action(InputManager::GROUP_INTERACTION, INTERACTION_LEFT_MIRROR_VIEW);
    mirror.control1 = {InputAction::DEVICE_KEYBOARD, VKEY_KP_1};
    mirror.control2 = {InputAction::DEVICE_GAME_CONTROLLER, ScriptedWheel::OFFSETS[ScriptedWheel::HAT]};
    Input().BuildInputMaps();

    struct Step
    {
        int hat;
        bool key;
        float expected;
    };
    // A hat reports its direction in hundredths of a degree, so 9000 is a quarter turn. Pushed
    // straight up it reports 0, which as an action value would mean off, so the action reads
    // 36000, the same direction one full turn on. With the hat centred, the action falls back to
    // its key.
    const Step steps[] = {
        {VJoystick::HAT_CENTRED, false, 0.0f}, {9000, false, 9000.0f}, {0, false, 36000.0f},
        {VJoystick::HAT_CENTRED, true, 1.0f}, // the key still works while the hat rests
        {VJoystick::HAT_CENTRED, false, 0.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.hat);
        ScriptedWheel::Send(ScriptedWheel::HAT, step.hat);
        Devices().GetKeyboard().SetKeyDown(VKEY_KP_1, step.key);
        Frame();
        EXPECT_EQ(Input().GetActionValue(InputManager::GROUP_INTERACTION, INTERACTION_LEFT_MIRROR_VIEW),
                  step.expected);
    }
}

// Both axes are moved away from rest, yet the two actions read zero: an axis bound to an action
// has to be read through boundControl. The wheel at raw 0 gives -1. The pedal at 32767 gives a
// pedalValue of 0, and that means fully pressed, so zero must not be taken for a released pedal.
TEST_F(InputManagerTest, AnAxisIsReadThroughItsControlNeverAsTheActionValue)
{
    ScriptedWheel::Attach();
    Frame();
    InputAction& throttle = Action(InputManager::GROUP_CAR, CAR_THROTTLE);
    throttle.control2 = {InputAction::DEVICE_GAME_CONTROLLER,
                         ScriptedWheel::OFFSETS[ScriptedWheel::THROTTLE]};
    InputAction& steer = Action(InputManager::GROUP_CAR, CAR_STEER_LEFT);
    steer.control2 = {InputAction::DEVICE_GAME_CONTROLLER, ScriptedWheel::OFFSETS[ScriptedWheel::WHEEL]};
    Input().BuildInputMaps();

    ScriptedWheel::Send(ScriptedWheel::THROTTLE, 32767);
    ScriptedWheel::Send(ScriptedWheel::WHEEL, 0);
    Frame();
    EXPECT_EQ(Input().GetActionValue(InputManager::GROUP_CAR, CAR_THROTTLE), 0.0f);
    EXPECT_EQ(Input().GetActionValue(InputManager::GROUP_CAR, CAR_STEER_LEFT), 0.0f);
    const auto& pedal = static_cast<const LinearAxisControl&>(*throttle.boundControl);
    EXPECT_FLOAT_EQ(pedal.pedalValue, 0.0f) << "fully pressed";
    EXPECT_FLOAT_EQ(steer.boundControl->value, -1.0f);
}

// The game reads the player's controls in this call, so both his keys and his controller must be
// of the frame it comes in.
TEST_F(InputManagerTest, TheFrameInputCallbackComesOnceTheFramesKeysAndControllerAreRead)
{
    ScriptedWheel::Attach();
    Frame();
    // A key feeds one action and the wheel another, so the callback can show that both sources are
    // up to date.
    Action(InputManager::GROUP_CAR, CAR_THROTTLE).control1 = {InputAction::DEVICE_KEYBOARD, VKEY_J};
    Action(InputManager::GROUP_CAR, CAR_STEER_LEFT).control2 = {InputAction::DEVICE_GAME_CONTROLLER,
                                                                ScriptedWheel::OFFSETS[ScriptedWheel::WHEEL]};
    Input().BuildInputMaps();
    // The callback is a lambda without captures, so what it saw has to live in static storage. It
    // is reset below because a static keeps its values when the test is repeated in one process.
    static struct
    {
        float key, wheel;
        int calls;
    } seen;
    seen = {0.0f, 0.0f, 0};
    Input().frameInputCallback = [] {
        seen.key = Input().GetActionValue(InputManager::GROUP_CAR, CAR_THROTTLE);
        seen.wheel = Action(InputManager::GROUP_CAR, CAR_STEER_LEFT).boundControl->value;
        ++seen.calls;
    };
    // Both inputs change between the two frames, so a callback that came too early would see the
    // values of the frame before. Raw 0 is one end of the wheel, -1, and 65535 the other, 1.
    const struct
    {
        bool key;
        int wheel;
        float expected;
    } frames[] = {{true, 0, -1.0f}, {false, 65535, 1.0f}};
    for (const auto& frame : frames) {
        Devices().GetKeyboard().SetKeyDown(VKEY_J, frame.key);
        ScriptedWheel::Send(ScriptedWheel::WHEEL, frame.wheel);
        Frame();
        EXPECT_EQ(seen.key, frame.key ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(seen.wheel, frame.expected);
    }
    // The frame that built the actions ran before the callback was set, so it is not counted.
    EXPECT_EQ(seen.calls, 2) << "once a frame";
    Input().frameInputCallback = nullptr;
}

TEST_F(InputManagerTest, GroupsAndIndexesOutsideTheTableReadZero)
{
    Frame();
    // Each action is bound to J and J is held, so a lookup that ran over into another slot would
    // read 1 instead of 0.
    for (auto& group : Input().actions)
        for (auto& action : group)
            action->control1 = {InputAction::DEVICE_KEYBOARD, VKEY_J};
    Input().BuildInputMaps();
    Devices().GetKeyboard().SetKeyDown(VKEY_J, true);
    Frame();
    ASSERT_EQ(Input().GetActionValue(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD), 1.0f);

    // These are negative numbers, a group past the last, an index beyond the end of each of groups
    // 0 to 4, and numbers far out.
    const std::pair<int, int> outside[] = {{-1, 0},   {InputManager::GROUP_COUNT, 0},
                                           {0, -1},   {0, 5},
                                           {1, 24},   {2, 30},
                                           {3, 12},   {4, 16},
                                           {2, 1000}, {100, 100}};
    for (const auto& [group, index] : outside) {
        EXPECT_EQ(Input().GetActionValue(group, index), 0.0f) << group << ", " << index;
        EXPECT_EQ(Input().GetAction(group, index), nullptr) << group << ", " << index;
    }
}

TEST_F(InputManagerTest, NothingAnswersBeforeTheBuildInWindowsMenusAndCaptureAndABlockedActionIsMute)
{
    UseFile(kDefaults);
    Devices().GetKeyboard().SetKeyDown(VKEY_W, true);
    Devices().GetMouse().AddMotion(4.0f, 4.0f);
    // Only the devices are updated, so W is down and the mouse has moved while the actions are
    // still not built. The reads must then give zero.
    Devices().UpdateDevices();
    EXPECT_EQ(Input().GetActionValue(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD), 0.0f)
        << "before the build";
    EXPECT_EQ(Input().GetMouseX(), 0.0f);
    EXPECT_EQ(Input().GetRawMouseY(), 0.0f);

    struct Condition
    {
        const char* name;
        std::function<void(bool)> set;
        bool mouseMuted;
    };
    // The window, capture and menu conditions mute the action and the mouse alike; blocking an
    // action leaves the mouse working.
    const Condition conditions[] = {
        {"window", [](bool on) { Input().inputMode = on ? InputManager::INPUT_MODE_WINDOW : 0; }, true},
        {"capture", [](bool on) { Input().inputMode = on ? InputManager::INPUT_MODE_CAPTURE : 0; }, true},
        {"menu", [](bool on) { InterfaceManager::Instance().m_bMenuOpen = on; }, true},
        {"blocked", [](bool on) { Action(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD).blocked = on; },
         false},
    };
    for (const Condition& condition : conditions) {
        SCOPED_TRACE(condition.name);
        // Motion lasts one frame, so each round has to add some, or the mouse would read zero
        // whether muted or not.
        Devices().GetMouse().AddMotion(4.0f, 4.0f);
        Frame();
        ASSERT_EQ(Input().GetActionValue(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD), 1.0f);
        // The condition is set and lifted without a frame between, so it must act when a value is
        // read and not when it is computed. W stays down all the time and answers again at once.
        condition.set(true);
        EXPECT_EQ(Input().GetActionValue(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD), 0.0f);
        EXPECT_EQ(Input().GetRawMouseX() == 0.0f, condition.mouseMuted);
        EXPECT_EQ(Input().GetMouseY() == 0.0f, condition.mouseMuted);
        condition.set(false);
        EXPECT_EQ(Input().GetActionValue(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD), 1.0f);
    }
}

TEST_F(InputManagerTest, TheMouseMovesWithTheUsersSensitivities)
{
    Frame();
    // Set after the first frame, because the build reads the sensitivities from the file. Each
    // reading is motion times sensitivity: 5 by 2 is 10, -2 by 3 is -6, and -1 by 4 is -4.
    Input().mouseSensitivityX = 2.0f;
    Input().mouseSensitivityY = 3.0f;
    Input().mouseSensitivityZ = 4.0f;
    Devices().GetMouse().AddMotion(5.0f, -2.0f);
    Devices().GetMouse().AddWheel(-1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input().GetMouseX(), 10.0f);
    EXPECT_FLOAT_EQ(Input().GetMouseY(), -6.0f);
    EXPECT_FLOAT_EQ(Input().GetMouseWheel(), -4.0f);
    EXPECT_FLOAT_EQ(Input().GetRawMouseX(), 5.0f);
    EXPECT_FLOAT_EQ(Input().GetRawMouseY(), -2.0f);

    // The flag works at once, with no further frame: the same motion of -2 now reads 6.
    Input().mouseFlags |= InputManager::MOUSE_INVERT_Y_AXIS;
    EXPECT_FLOAT_EQ(Input().GetMouseY(), 6.0f);
    EXPECT_FLOAT_EQ(Input().GetRawMouseY(), -2.0f) << "the raw reading keeps its sign";

    Frame();
    EXPECT_EQ(Input().GetRawMouseX(), 0.0f) << "each motion counts in one frame";
}

TEST_F(InputManagerTest, TheFixedMapsReadArrowsAndMouseButtons)
{
    Frame();
    VInputMap& navigation = *Input().navigationMap;
    VInputMap& hits = *Input().navigationHitMap;
    // Listed in the order of the triggers, so i is both the key's place here and its trigger
    // number in the two maps.
    const int arrows[] = {VKEY_LEFT, VKEY_RIGHT, VKEY_UP, VKEY_DOWN};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Devices().GetKeyboard().SetKeyDown(arrows[i], true);
        Frame();
        EXPECT_EQ(navigation.GetTrigger(i), 1.0f);
        EXPECT_EQ(hits.GetTrigger(i), 1.0f);
        Frame();
        EXPECT_EQ(navigation.GetTrigger(i), 1.0f) << "held";
        EXPECT_EQ(hits.GetTrigger(i), 0.0f) << "one hit per press";
        Devices().GetKeyboard().SetKeyDown(arrows[i], false);
    }
    const int buttons[] = {VMOUSE_BUTTON_LEFT, VMOUSE_BUTTON_RIGHT, VMOUSE_BUTTON_MIDDLE};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Devices().GetMouse().SetButtonDown(buttons[i], true);
        Frame();
        EXPECT_EQ(navigation.GetTrigger(InputManager::NAVIGATION_MOUSE_LEFT + i), 1.0f);
        EXPECT_EQ(Input().mouseButtonDown[i], 1);
        Frame();
        // Unlike the arrows in the same map, a mouse button fires for one frame only;
        // mouseButtonDown is where its held state is kept.
        EXPECT_EQ(navigation.GetTrigger(InputManager::NAVIGATION_MOUSE_LEFT + i), 0.0f);
        EXPECT_EQ(Input().mouseButtonDown[i], 1) << "still held";
        Devices().GetMouse().SetButtonDown(buttons[i], false);
        Frame();
        EXPECT_EQ(Input().mouseButtonDown[i], 0);
    }
}

TEST_F(InputManagerTest, CaptureReportsEveryKeyAndMouseButtonAsItsControlCode)
{
    Frame();
    CaptureLog log;
    // The log is a local of the test. DeInit in TearDown clears the callback, so no later frame
    // can reach it.
    Input().captureCallback = &CaptureLog::Record;
    Input().captureUserData = &log;

    Devices().GetKeyboard().SetKeyDown(VKEY_W, true);
    Frame();
    EXPECT_TRUE(log.calls.empty()) << "no capture in game mode";
    // W is let go before capture starts, because the first case needs a new press of it.
    Devices().GetKeyboard().SetKeyDown(VKEY_W, false);
    Frame();

    Input().inputMode = InputManager::INPUT_MODE_CAPTURE;
    struct Case
    {
        bool key;
        int code;
        int device, reported;
    };
    // The expected codes are plain numbers and not the constants, since Input.xml stores a binding
    // as device and code: a renumbered key would make saved bindings mean something else.
    const Case cases[] = {
        {true, VKEY_W, 1, 149},
        {true, VKEY_ESCAPE, 1, 89},
        {true, VKEY_DELETE, 1, 84},
        {true, 88, 1, 88}, // a key without a name is still reported; the menu decides
        {true, VKEY_LSHIFT, 1, 64},
        {false, VMOUSE_BUTTON_LEFT, 2, 31},
        {false, VMOUSE_BUTTON_RIGHT, 2, 33},
        {false, VMOUSE_BUTTON_MIDDLE, 2, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        log.calls.clear();
        if (c.key)
            Devices().GetKeyboard().SetKeyDown(c.code, true);
        else
            Devices().GetMouse().SetButtonDown(c.code, true);
        Frame();
        Frame(); // held: no second report
        // Both devices get the release, whichever was pressed. A release must not be reported, so
        // the count below stays at one.
        Devices().GetKeyboard().SetKeyDown(c.code, false);
        Devices().GetMouse().SetButtonDown(c.code, false);
        Frame();
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_EQ(log.calls[0], std::make_pair(c.device, c.reported));
        EXPECT_EQ(Input().inputMode, InputManager::INPUT_MODE_CAPTURE) << "the menu ends a key capture";
    }
}

TEST_F(InputManagerTest, ACaptureWithoutACallbackSaysWhatWasLost)
{
    Frame();
    // Without a callback the input is dropped, but the message gives its device and code: 1 is the
    // keyboard, and 143 the code of Q.
    Input().inputMode = InputManager::INPUT_MODE_CAPTURE;
    Devices().GetKeyboard().SetKeyDown(VKEY_Q, true);
    Frame();
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System,
                                      "InputManager - captured input without a capture "
                                      "callback: 1, 143"),
              1);
}

TEST_F(InputManagerTest, CaptureTakesTheNextControllerControlAndReturnsToGameMode)
{
    ScriptedWheel::Attach();
    Frame();
    CaptureLog log;
    Input().captureCallback = &CaptureLog::Record;
    Input().captureUserData = &log;
    Input().inputMode = InputManager::INPUT_MODE_CAPTURE;
    // A frame in capture mode without movement reports nothing, so a control at rest is not taken
    // for the player's choice.
    Frame();
    EXPECT_TRUE(log.calls.empty());

    ScriptedWheel::Send(ScriptedWheel::LEVER, 30000);
    Frame();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0], std::make_pair(3, ScriptedWheel::OFFSETS[ScriptedWheel::LEVER]));
    // A controller capture ends the mode by itself, where a key capture leaves that to the menu.
    EXPECT_EQ(Input().inputMode, InputManager::INPUT_MODE_GAME);
}

TEST_F(InputManagerTest, ControlNamesForTheSettingsMenu)
{
    ScriptedWheel::Attach();
    Frame();
    struct Case
    {
        int device, code;
        const char* name;
    };
    // A code is looked up within its device, so the left mouse button is no key. Names of
    // controller controls come from the attached wheel, by data offset. An offset that no control
    // has, such as 19, gives Unknown, and so do devices 0 and 7.
    const Case cases[] = {
        {1, VKEY_W, "W"},
        {1, VKEY_ESCAPE, "Escape"},
        {1, VMOUSE_BUTTON_LEFT, "Unknown"}, // not a key
        {1, 88, "Unknown"},
        {1, 9999, "Unknown"},
        {2, VMOUSE_BUTTON_LEFT, "Left mouse button"},
        {2, VMOUSE_BUTTON_RIGHT, "Right mouse button"},
        {2, VMOUSE_BUTTON_MIDDLE, "Middle mouse button"},
        {2, VMOUSE_WHEEL_UP, "Unknown"},
        {3, ScriptedWheel::OFFSETS[ScriptedWheel::BRAKE], "Brake"},
        {3, ScriptedWheel::OFFSETS[ScriptedWheel::BUTTON_3], "Button 3"},
        {3, 19, "Unknown"},
        {0, VKEY_W, "Unknown"},
        {7, VKEY_W, "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Input().GetControlName(c.device, c.code), c.name) << c.device << ", " << c.code;
}

TEST_F(InputManagerTest, LoadBindingsReadsWhatTheFileHasAndTheShippedBindingsForTheRest)
{
    UseFile(kFixtures + "Bindings.xml");
    ScriptedWheel::Attach();
    Frame();
    EXPECT_EQ(m_log.Count(VMessageLevel::System), 0);

    const InputAction& forward = Action(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD);
    EXPECT_EQ(forward.displayName, "Walk");
    EXPECT_EQ(forward.control1.device, InputAction::DEVICE_KEYBOARD);
    EXPECT_EQ(forward.control1.code, VKEY_W);
    const InputAction& backward = Action(InputManager::GROUP_MOVEMENT, MOVEMENT_BACKWARD);
    EXPECT_EQ(backward.displayName, "Back");
    EXPECT_EQ(backward.control1.code, VKEY_S) << "\"W,1\" is no binding: the shipped one stays";
    const InputAction& hud = Action(InputManager::GROUP_CAR, CAR_TOGGLE_HUD);
    EXPECT_EQ(hud.control1.code, VKEY_F10) << "one number is no binding";
    EXPECT_EQ(hud.control2.device, InputAction::DEVICE_NONE) << "nor are three";
    const InputAction& motor = Action(InputManager::GROUP_CAR, CAR_TOGGLE_MOTOR);
    EXPECT_EQ(motor.displayName, "Engine on/off") << "not in the file: shipped";
    EXPECT_EQ(motor.control1.code, VKEY_E);

    EXPECT_FLOAT_EQ(Input().mouseSensitivityX, 12.0f);
    EXPECT_FLOAT_EQ(Input().mouseSensitivityY, 7.0f);
    EXPECT_FLOAT_EQ(Input().mouseSensitivityZ, 3.0f);
    EXPECT_NE(Input().mouseFlags & InputManager::MOUSE_INVERT_Y_AXIS, 0);
    EXPECT_FLOAT_EQ(Input().wheelThreshold, 0.1f);
    EXPECT_FLOAT_EQ(Input().wheelDelay, 0.25f);

    struct Bound
    {
        int group, index;
        const char* control; // null: stays unbound
    };
    // The names are those of the attached wheel's controls, which the build links to the actions.
    // The two null rows are actions that must stay without a control although a controller is
    // there.
    const Bound bound[] = {{2, 2, "Throttle"},  {2, 4, "Wheel"},  {2, 18, "Button 2"}, {2, 19, "Hat 1"},
                           {2, 24, "Button 1"}, {3, 11, nullptr}, {0, 0, nullptr}};
    for (const Bound& b : bound) {
        SCOPED_TRACE(Action(b.group, b.index).name);
        const JoystickControl* pControl = Action(b.group, b.index).boundControl;
        if (!b.control) {
            EXPECT_EQ(pControl, nullptr);
            continue;
        }
        ASSERT_NE(pControl, nullptr);
        EXPECT_EQ(pControl->name, b.control);
        EXPECT_EQ(pControl->boundAction, &Action(b.group, b.index));
    }
    // The raw range of an axis is 65535 wide, so a threshold of 0.1 gives a dead band of 6553.5.
    const auto& wheel = static_cast<const LinearAxisControl&>(*Action(2, 4).boundControl);
    EXPECT_FLOAT_EQ(wheel.deadBand, 65535 * 0.1f) << "the file's threshold shapes the axes";
}

TEST_F(InputManagerTest, HeadlightAndDippedHeadlightAnswerFromKeysAndControllerAlike)
{
    UseFile(kFixtures + "Bindings.xml");
    ScriptedWheel::Attach();
    Frame();
    struct Step
    {
        int key;
        int object, raw;
        float headlight, dipped;
    };
    // A -1 leaves out the key or the controller object. Each of the two actions is reached once by
    // key and once by controller while the other must stay at zero. The hat at 18000 gives its
    // angle instead of 1.
    const Step steps[] = {
        {VKEY_H, -1, 0, 1, 0},
        {VKEY_O, -1, 0, 0, 1},
        {-1, ScriptedWheel::BUTTON_2, VJoystick::BUTTON_DOWN, 1, 0},
        {-1, ScriptedWheel::HAT, 18000, 0, 18000},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        if (step.key >= 0)
            Devices().GetKeyboard().SetKeyDown(step.key, true);
        if (step.object >= 0)
            ScriptedWheel::Send(step.object, step.raw);
        Frame();
        EXPECT_EQ(Input().GetActionValue(InputManager::GROUP_CAR, CAR_HEADLIGHT), step.headlight);
        EXPECT_EQ(Input().GetActionValue(InputManager::GROUP_CAR, CAR_HEADLIGHT_DIMMED), step.dipped);
        if (step.key >= 0)
            Devices().GetKeyboard().SetKeyDown(step.key, false);
        // A hat is let go with HAT_CENTRED, as 0 would push it straight up.
        if (step.object >= 0)
            ScriptedWheel::Send(step.object, step.object == ScriptedWheel::HAT ? VJoystick::HAT_CENTRED : 0);
        Frame();
        Frame();
    }
}

// A damaged Input.xml used to leave every action unbound, for good: the next save wrote nothing.
TEST_F(InputManagerTest, AnUnreadableFileGivesTheShippedBindingsAndIsKeptBesideANewOne)
{
    // The shipped file is read in the normal way first, to get the bindings and the sensitivity
    // that each failed read must also give.
    RestartWith(kDefaults);
    const auto shipped = Bindings();
    const float shippedSensitivity = Input().mouseSensitivityX;
    const std::string path = m_dir.Path() + "\\Input.xml";
    for (const auto& [name, source] : UnreadableFiles()) {
        SCOPED_TRACE(name);
        // The copy of the round before would otherwise push this one to a higher number.
        std::filesystem::remove(m_dir / "Input.xml.broken.1");
        m_log.Clear();
        RestartWith(source);
        ASSERT_TRUE(Input().actionsBuilt);
        EXPECT_EQ(
            m_log.CountStartingWith(VMessageLevel::System, "InputManager - cannot open: " + path + " ("), 1);
        EXPECT_EQ(Bindings(), shipped);
        EXPECT_EQ(Input().mouseSensitivityX, shippedSensitivity);
        EXPECT_EQ(Input().wheelThreshold, 0.05f);
        // A missing file is reported as one that cannot be opened, but there is nothing to keep,
        // so it gives no warning and no copy.
        const bool bThere = !source.empty();
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "\"" + path + "\" could not be read ("),
                  bThere ? 1 : 0);
        EXPECT_EQ(Files(), bThere ? (std::vector<std::string>{"Input.xml", "Input.xml.broken.1"})
                                  : std::vector<std::string>{"Input.xml"});

        // The new file holds the shipped bindings and reads without a word.
        m_log.Clear();
        Input().DeInit();
        Input().Init();
        Frame();
        EXPECT_EQ(m_log.Count(VMessageLevel::System), 0);
        EXPECT_EQ(Bindings(), shipped);
    }
}

// Gives every action and setting a value of its own, different from the defaults.
void FillEveryBinding()
{
    // The counter runs through all groups, so control2's code is different for each action, while
    // control1 repeats after 26. For n = 27 the action gets device 2 with VKEY_A + 1, controller
    // code 27 and the name Action 27.
    int n = 0;
    for (auto& group : Input().actions) {
        for (auto& action : group) {
            action->control1 = {1 + n % 2, VKEY_A + n % 26};
            action->control2 = {InputAction::DEVICE_GAME_CONTROLLER, n};
            action->displayName = "Action " + std::to_string(n);
            ++n;
        }
    }
    // Whole sensitivities survive the save, which writes them as integers, and 0.125 and 0.75 are
    // exact in binary, so the check can compare for equality.
    Input().mouseSensitivityX = 11.0f;
    Input().mouseSensitivityY = 22.0f;
    Input().mouseSensitivityZ = 33.0f;
    Input().mouseFlags = InputManager::MOUSE_INVERT_Y_AXIS;
    Input().wheelThreshold = 0.125f;
    Input().wheelDelay = 0.75f;
}

// The counterpart of FillEveryBinding: it must walk in the same order and use the same formulas.
// Display names are checked only where the save had to create the elements, as a save leaves the
// name of an existing element alone.
void ExpectEveryBindingFilled(bool bDisplayNames)
{
    int n = 0;
    for (auto& group : Input().actions) {
        for (auto& action : group) {
            SCOPED_TRACE(action->name);
            EXPECT_EQ(action->control1.device, 1 + n % 2);
            EXPECT_EQ(action->control1.code, VKEY_A + n % 26);
            EXPECT_EQ(action->control2.device, InputAction::DEVICE_GAME_CONTROLLER);
            EXPECT_EQ(action->control2.code, n);
            if (bDisplayNames) {
                EXPECT_EQ(action->displayName, "Action " + std::to_string(n));
            }
            ++n;
        }
    }
    EXPECT_EQ(Input().mouseSensitivityX, 11.0f);
    EXPECT_EQ(Input().mouseSensitivityY, 22.0f);
    EXPECT_EQ(Input().mouseSensitivityZ, 33.0f);
    EXPECT_EQ(Input().mouseFlags, InputManager::MOUSE_INVERT_Y_AXIS);
    EXPECT_EQ(Input().wheelThreshold, 0.125f);
    EXPECT_EQ(Input().wheelDelay, 0.75f);
}

TEST_F(InputManagerTest, ASaveAfterAFailedReadWritesEveryBindingAndSetting)
{
    for (const auto& [name, source] : UnreadableFiles()) {
        SCOPED_TRACE(name);
        std::filesystem::remove(m_dir / "Input.xml.broken.1");
        RestartWith(source);
        FillEveryBinding();
        EXPECT_TRUE(Input().SaveBindings());
        EXPECT_EQ(Files().front(), "Input.xml") << "no half-written file beside it";

        Input().DeInit();
        Input().Init();
        // Cleared after Init, so what counts are the messages of the frame, in which the file is
        // read.
        m_log.Clear();
        Frame();
        EXPECT_EQ(m_log.Count(VMessageLevel::System), 0) << "the saved file reads";
        // The file written at the failed read holds the shipped display names; saves keep them.
        ExpectEveryBindingFilled(false);
    }
}

// Such a file used to refuse every save, and the player's new bindings were lost at the next start.
TEST_F(InputManagerTest, AFileThatCannotBeSavedAsItIsIsKeptAsideAndTheBindingsAreSavedAfresh)
{
    // The declaration's value holds a double quote inside single quotes, so the file parses but
    // cannot be written back the same. The root has no groups, so the save has to create the
    // elements.
    const std::string text = "<?xml version=\"1.0\" standalone='a\"b>' ?>\n<Input />\n";
    std::ofstream(SettingsFile()) << text;
    Restart();
    FillEveryBinding();
    // Messages up to here are dropped, so the one warning counted below comes from the save.
    m_log.Clear();
    EXPECT_TRUE(Input().SaveBindings());
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning,
                                      "\"" + m_dir.Path() + "\\Input.xml\" cannot be saved as it is ("),
              1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Input.xml", "Input.xml.broken.1"}));
    std::ifstream kept(m_dir / "Input.xml.broken.1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);

    m_log.Clear();
    Restart();
    EXPECT_EQ(m_log.Count(VMessageLevel::System), 0) << "the saved file reads";
    // The display names are checked too: the fresh file has new elements, and those are written
    // with the action's name.
    ExpectEveryBindingFilled(true);
}

TEST_F(InputManagerTest, AFailedSaveSaysWhyAndReturnsFalse)
{
    // The actions are built while the folder is still valid, so the missing folder affects the
    // save alone.
    Frame();
    GameManager::Instance().m_szSettingsFolder = m_dir.Path() + "/Missing\\";
    m_log.Clear();
    EXPECT_FALSE(Input().SaveBindings());
    ASSERT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Bindings could not be written to"), 1);
    EXPECT_NE(m_log.All().back().text.find("Missing does not exist"), std::string::npos)
        << m_log.All().back().text;
}

TEST_F(InputManagerTest, TheDefaultFileRoundTripsEveryBinding)
{
    UseFile(kDefaults);
    Frame();
    // FillEveryBinding overwrites the name in memory, so the file's own is kept for the check
    // after the restart.
    const std::string forwardName = Action(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD).displayName;
    FillEveryBinding();
    Input().SaveBindings();
    Input().DeInit();
    Input().Init();
    Frame();

    int n = 0;
    for (auto& group : Input().actions) {
        for (auto& action : group) {
            EXPECT_EQ(action->control1.code, VKEY_A + n % 26) << action->name;
            EXPECT_EQ(action->control2.code, n) << action->name;
            ++n;
        }
    }
    EXPECT_EQ(Action(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD).displayName, forwardName)
        << "a readable file keeps its own display names";
    EXPECT_EQ(Input().mouseSensitivityY, 22.0f);
    EXPECT_EQ(Input().wheelThreshold, 0.125f);
}

// Actions the file lacked used to lose their bindings at the first save.
TEST_F(InputManagerTest, SavingKeepsTheBindingsOfActionsTheFileLackedAndWhatItDoesNotKnow)
{
    UseFile(kFixtures + "Bindings.xml");
    Frame();
    Action(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD).control1 = {InputAction::DEVICE_KEYBOARD, VKEY_UP};
    Action(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD).displayName = "Renamed";
    Action(InputManager::GROUP_CAR, CAR_KICKDOWN).control1 = {InputAction::DEVICE_KEYBOARD,
                                                              VKEY_K}; // not in the file
    // Saved as 5: the fraction is cut off, not rounded.
    Input().mouseSensitivityX = 5.9f;
    EXPECT_TRUE(Input().SaveBindings());

    TiXmlDocument doc;
    ASSERT_TRUE(XMLHelper::LoadDocument(doc, SettingsFile()));
    TiXmlElement* pRoot = doc.RootElement();
    EXPECT_STREQ(pRoot->Value(), "Bindings");
    TiXmlElement* pForward = pRoot->FirstChildElement("movement")->FirstChildElement("forward");
    EXPECT_STREQ(pForward->Attribute("control1"), "1,90");
    EXPECT_STREQ(pForward->Attribute("name"), "Walk") << "the display name is not written";
    EXPECT_NE(pRoot->FirstChildElement("movement")->FirstChildElement("flyUp"), nullptr);
    TiXmlElement* pKickdown = pRoot->FirstChildElement("car")->FirstChildElement("kickdown");
    ASSERT_NE(pKickdown, nullptr);
    EXPECT_EQ(pKickdown->Attribute("control1"), "1," + std::to_string(VKEY_K));
    EXPECT_STREQ(pKickdown->Attribute("name"), "Kickdown") << "a new element names its action";
    TiXmlElement* pInteraction = pRoot->FirstChildElement("interaction");
    ASSERT_NE(pInteraction, nullptr);
    EXPECT_EQ(pInteraction->FirstChildElement("openMap")->Attribute("control1"),
              "1," + std::to_string(VKEY_M));
    EXPECT_STREQ(pRoot->FirstChildElement("mouse")->FirstChildElement("Xsensitivity")->Attribute("value"),
                 "5")
        << "sensitivities are whole numbers";

    // Read again, every action has the binding it had before the save.
    const auto before = Bindings();
    Input().DeInit();
    Input().Init();
    Frame();
    EXPECT_EQ(Bindings(), before);
}

TEST_F(InputManagerTest, AMissingFileIsCopiedFromTheDefaultsAndReads)
{
    // InitUserFolders takes its folders from the environment, so the two XDG variables are pointed
    // into a temporary home for that one call.
    TempDir home;
    // Copied into strings at once, because a later setenv may invalidate what getenv returned.
    const std::string savedData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    const std::string savedDocuments = getenv("XDG_DOCUMENTS_DIR") ? getenv("XDG_DOCUMENTS_DIR") : "";
    GameManager& game = GameManager::Instance();
    const std::string savedName = game.m_szInternalName;
    const std::string savedSaves = game.m_szSavesFolder;
    const std::string savedDirectory = VSystemFolders::GetCurrentDirectory();
    setenv("XDG_DATA_HOME", (home / "share").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
    std::filesystem::create_directories(home / "share");
    game.m_szInternalName = "Solvara";
    ASSERT_TRUE(VSystemFolders::SetCurrentDirectory(SOLVARA_BIN_DIR)); // "..\Data" is the data set
    game.InitUserFolders();
    // The directory, the names and the variables are put back before the checks. The settings
    // folder is not: it must stay where InitUserFolders put it so that Frame reads the copied
    // file, and TearDown restores it.
    VSystemFolders::SetCurrentDirectory(savedDirectory);
    game.m_szInternalName = savedName;
    game.m_szSavesFolder = savedSaves;
    RestoreVariable("XDG_DATA_HOME", savedData);
    RestoreVariable("XDG_DOCUMENTS_DIR", savedDocuments);

    EXPECT_TRUE(std::filesystem::exists(home / "share/Solvara/Input.xml"));
    m_log.Clear();
    Frame();
    EXPECT_EQ(m_log.Count(VMessageLevel::System), 0);
    const InputAction& openMap = Action(InputManager::GROUP_INTERACTION, INTERACTION_OPEN_MAP);
    EXPECT_EQ(openMap.control1.device, InputAction::DEVICE_KEYBOARD);
    EXPECT_EQ(openMap.control1.code, VKEY_M);
    EXPECT_EQ(Action(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD).control1.code, VKEY_W);
}

TEST_F(InputManagerTest, TheDefaultsBindEveryActionToANamedKeyWithoutClashes)
{
    UseFile(kDefaults);
    Frame();
    EXPECT_EQ(m_log.Count(VMessageLevel::System), 0);
    std::map<int, std::set<int>> keysOfGroup;
    for (int g = 0; g < InputManager::GROUP_COUNT; ++g) {
        for (auto& action : Input().actions[g]) {
            SCOPED_TRACE(action->name);
            EXPECT_EQ(action->control1.device, InputAction::DEVICE_KEYBOARD);
            EXPECT_NE(Input().GetControlName(action->control1.device, action->control1.code), "Unknown");
            EXPECT_FALSE(action->displayName.empty());
            EXPECT_TRUE(keysOfGroup[g].insert(action->control1.code).second) << "a key twice in its group";
        }
    }
    // Interaction is read on foot and in every vehicle, so its keys may not clash with any group.
    for (int g : {InputManager::GROUP_MOVEMENT, InputManager::GROUP_CAR, InputManager::GROUP_STREETCAR,
                  InputManager::GROUP_CABLECAR}) {
        // Only clashes with the interaction group count here; the same key in two other groups,
        // such as car and movement, is allowed.
        for (int key : keysOfGroup[InputManager::GROUP_INTERACTION])
            EXPECT_EQ(keysOfGroup[g].count(key), 0u) << InputManager::GetGroupName(g) << " also uses " << key;
    }
    EXPECT_FLOAT_EQ(Input().wheelThreshold, 0.05f);
    EXPECT_GT(Input().mouseSensitivityX, 0.0f);
}

TEST_F(InputManagerTest, DeInitLetsGoOfEverything)
{
    // A wheel is attached so that there is a controller to release and a device to close.
    ScriptedWheel::Attach();
    Frame();
    ASSERT_NE(Input().gameController, nullptr);
    Input().captureCallback = &CaptureLog::Record;
    Input().DeInit();
    EXPECT_FALSE(VisEngineEvents::IsRegisteredAnywhere(&Input()));
    EXPECT_EQ(Input().gameController, nullptr);
    EXPECT_FALSE(ScriptedWheel::Device().IsOpen());
    EXPECT_EQ(Input().captureCallback, nullptr);
    EXPECT_FALSE(Input().actionsBuilt);
    EXPECT_EQ(Input().GetGroupMap(0), nullptr);
    EXPECT_EQ(Input().mouseMap, nullptr);
    // Leaves the manager initialised, as TearDown deinitialises it once more.
    Input().Init();
}

} // namespace
