/*
 * Drives a GameController through a scripted device: a test queues object changes with
 * ScriptedWheel, calls Poll or CaptureControl, and then reads the values of the control objects.
 * The fixture attaches the device before Open, which fails without one, acquires it afterwards,
 * and undoes this in reverse order. Threshold, capture callback and input mode live in the
 * InputManager singleton, which outlives each controller, so they have to be put back after a
 * test. Controls are found by the byte offset of their data, which ScriptedWheel::OFFSETS gives
 * per object.
 */
#include "game/core/input/GameController.h"
#include "ScriptedWheel.h"
#include "game/core/input/ButtonControl.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/core/input/LinearAxisControl.h"
#include "game/core/input/SliderControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GameControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Open works out each axis's dead band from this threshold, so it has to be set first. A
        // later change is applied by UpdateDeadZones.
        InputManager::Instance().wheelThreshold = 0.05f;
        ScriptedWheel::Attach();
        ASSERT_TRUE(controller.Open());
        controller.Acquire();
    }
    void TearDown() override
    {
        // The controller lets go of the device before the device itself is detached.
        controller.Close();
        ScriptedWheel::Detach();
        InputManager& input = InputManager::Instance();
        // The singleton keeps these between tests. The capture test points captureUserData at a
        // local log, so a pointer left here would dangle.
        input.wheelThreshold = 0.0f;
        input.captureCallback = nullptr;
        input.captureUserData = nullptr;
        input.inputMode = InputManager::INPUT_MODE_GAME;
    }

    // Dereferences the lookup's result unchecked, so the object must have a control and the
    // controller must still be open; after Close the lookup gives null.
    JoystickControl& Control(int object) const
    {
        return *controller.FindControlByOffset(ScriptedWheel::OFFSETS[object]);
    }
    // The cast is unchecked. The tests use it for the wheel, throttle and brake, whose type tags
    // are linear or rotation axes.
    LinearAxisControl& Axis(int object) const { return static_cast<LinearAxisControl&>(Control(object)); }

    GameController controller;
};

TEST(GameControllerOpenTest, FailsWithoutADevice)
{
    // No fixture here, so no device is attached when Open is called.
    GameController controller;
    EXPECT_FALSE(controller.Open());
    EXPECT_TRUE(controller.controls.empty());
    controller.Poll(); // harmless after a failed open
    EXPECT_FALSE(controller.CaptureControl());
}

TEST_F(GameControllerTest, MakesOneControlPerObjectAtItsDataOffset)
{
    struct Case
    {
        int object;
        uint32_t typeTag;
        const char* name;
    };
    // The rows are matched to controls by object number, not by their place in the table.
    const Case cases[] = {
        {ScriptedWheel::WHEEL, JoystickControl::TYPE_LINEAR_AXIS, "Wheel"},
        {ScriptedWheel::THROTTLE, JoystickControl::TYPE_LINEAR_AXIS, "Throttle"},
        {ScriptedWheel::BRAKE, JoystickControl::TYPE_ROTATION_AXIS, "Brake"},
        {ScriptedWheel::LEVER, JoystickControl::TYPE_SLIDER, "Lever"},
        {ScriptedWheel::BUTTON_1, JoystickControl::TYPE_BUTTON, "Button 1"},
        {ScriptedWheel::BUTTON_2, JoystickControl::TYPE_BUTTON, "Button 2"},
        {ScriptedWheel::BUTTON_3, JoystickControl::TYPE_BUTTON, "Button 3"},
        {ScriptedWheel::HAT, JoystickControl::TYPE_DIRECTIONAL, "Hat 1"},
    };
    // Must be an ASSERT: the loop indexes the vector by object number and would run past the end
    // of a shorter one.
    ASSERT_EQ(controller.controls.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object number is also the index into controls, so the controller must keep the order
        // in which the device lists its objects.
        const JoystickControl* pControl = controller.controls[static_cast<size_t>(c.object)].get();
        EXPECT_EQ(pControl->typeTag, c.typeTag);
        EXPECT_EQ(pControl->name, c.name);
        EXPECT_EQ(pControl->dataOffset, ScriptedWheel::OFFSETS[c.object]);
        EXPECT_EQ(controller.FindControlByOffset(pControl->dataOffset), pControl);
        EXPECT_EQ(controller.FindControlByName(c.name), pControl);
        EXPECT_EQ(pControl->boundAction, nullptr);
    }
    EXPECT_EQ(controller.GetDataSize(), ScriptedWheel::DATA_SIZE);
    EXPECT_EQ(Axis(ScriptedWheel::BRAKE).axisId, LinearAxisControl::AXIS_Z);
    // A lookup needs the exact offset at which a control's data starts. Negative offsets, offsets
    // in between and offsets past the end give null.
    for (int offset : {-1, 1, 19, 23, 24, 1000})
        EXPECT_EQ(controller.FindControlByOffset(offset), nullptr) << offset;
    EXPECT_EQ(controller.FindControlByName("wheel"), nullptr) << "names match exactly";
    EXPECT_EQ(controller.FindControlByName(nullptr), nullptr);
}

TEST(GameControllerLayoutTest, ThreeButtonsAndAnAxisFillEightBytes)
{
    // The buttons take one byte each, at 0, 1 and 2. The axis needs four bytes and is aligned to
    // four, so it skips byte 3, starts at 4 and ends the data at 8.
    ScriptedWheel::Attach({{VJoystickObjectType::Button, "A", 0, 0, -1},
                           {VJoystickObjectType::Button, "B", 0, 0, -1},
                           {VJoystickObjectType::Button, "C", 0, 0, -1},
                           {VJoystickObjectType::AxisX, "X", 0, 255, -1}});
    GameController controller;
    ASSERT_TRUE(controller.Open());
    std::vector<int> offsets;
    for (const auto& control : controller.controls)
        offsets.push_back(control->dataOffset);
    EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(controller.GetDataSize(), 8);
    controller.Close();
    ScriptedWheel::Detach();
}

TEST(GameControllerDeadZoneTest, TheLargerOfThresholdAndDeviceDeadZoneWins)
{
    struct Case
    {
        int deviceDeadZone;
        float threshold;
        float deadFraction;
    };
    // On a range of 0 to 10000 a device dead zone of 2000 gives a band of 1000. That beats a
    // threshold of 0.05, which gives 500, but loses to 0.2, which gives 2000. A device value of -1
    // leaves the threshold's band as it is, and zero on both sides means no band.
    const Case cases[] = {{2000, 0.05f, 0.1f}, {2000, 0.2f, 0.2f}, {-1, 0.05f, 0.05f}, {0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceDeadZone);
        InputManager::Instance().wheelThreshold = c.threshold;
        ScriptedWheel::Attach({{VJoystickObjectType::AxisX, "X", 0, 10000, c.deviceDeadZone}});
        GameController controller;
        ASSERT_TRUE(controller.Open());
        const auto& axis = static_cast<const LinearAxisControl&>(*controller.controls[0]);
        EXPECT_FLOAT_EQ(axis.deadBand, 10000 * c.deadFraction);
        controller.Close();
        ScriptedWheel::Detach();
    }
    // There is no fixture teardown in this test, so it resets the shared threshold itself.
    InputManager::Instance().wheelThreshold = 0.0f;
}

TEST_F(GameControllerTest, PollTurnsBufferedChangesIntoValues)
{
    // All six changes wait in the device's buffer until the single Poll below applies them
    // together.
    ScriptedWheel::Send(ScriptedWheel::WHEEL, 65535);
    ScriptedWheel::Send(ScriptedWheel::THROTTLE, -32768);
    ScriptedWheel::Send(ScriptedWheel::BRAKE, 1023);
    ScriptedWheel::Send(ScriptedWheel::LEVER, 65535);
    ScriptedWheel::Press(ScriptedWheel::BUTTON_2, true);
    ScriptedWheel::Send(ScriptedWheel::HAT, 27000);
    controller.Poll();

    EXPECT_FLOAT_EQ(Axis(ScriptedWheel::WHEEL).value, 1.0f);
    EXPECT_FLOAT_EQ(Axis(ScriptedWheel::THROTTLE).value, -1.0f);
    // pedalValue runs against the axis: the low end of the range gives 1 and the high end 0.
    EXPECT_FLOAT_EQ(Axis(ScriptedWheel::THROTTLE).pedalValue, 1.0f) << "a released pedal";
    EXPECT_FLOAT_EQ(Axis(ScriptedWheel::BRAKE).pedalValue, 0.0f) << "a pedal pressed to the floor";
    EXPECT_FLOAT_EQ(Control(ScriptedWheel::LEVER).value, 1.0f);
    EXPECT_EQ(Control(ScriptedWheel::BUTTON_1).value, 0.0f);
    EXPECT_EQ(Control(ScriptedWheel::BUTTON_2).value, 1.0f);
    // Unlike an axis, the hat is not scaled: its value is the number the device sent, and the
    // centred position below becomes 0.
    EXPECT_EQ(Control(ScriptedWheel::HAT).value, 27000.0f);

    ScriptedWheel::Send(ScriptedWheel::HAT, VJoystick::HAT_CENTRED);
    controller.Poll();
    EXPECT_EQ(Control(ScriptedWheel::HAT).value, 0.0f);
    EXPECT_EQ(Control(ScriptedWheel::BUTTON_2).value, 1.0f) << "a held button stays held";
}

TEST_F(GameControllerTest, MoreChangesThanTheBufferHoldsEndAtTheLatest)
{
    // Sends twice the buffer's size plus one changes with no poll in between, so the buffer cannot
    // hold them all. The last one sent, BUFFER_SIZE * 2 * 1000, must still be the value that
    // remains.
    for (int i = 0; i <= VJoystick::BUFFER_SIZE * 2; ++i)
        ScriptedWheel::Send(ScriptedWheel::WHEEL, i * 1000);
    controller.Poll();
    EXPECT_EQ(Control(ScriptedWheel::WHEEL).rawValue, VJoystick::BUFFER_SIZE * 2 * 1000);
}

TEST_F(GameControllerTest, AButtonOfASingleHitActionCountsInThePressFrameOnly)
{
    InputAction horn;
    horn.singleHit = true;
    InputAction held;
    Control(ScriptedWheel::BUTTON_1).boundAction = &horn;
    // This action leaves singleHit unset, so its button reads 1 in all three polls, while the horn
    // reads 1 only in the poll that sees the press.
    Control(ScriptedWheel::BUTTON_2).boundAction = &held;

    ScriptedWheel::Press(ScriptedWheel::BUTTON_1, true);
    ScriptedWheel::Press(ScriptedWheel::BUTTON_2, true);
    const float singleHit[] = {1.0f, 0.0f, 0.0f};
    for (float expected : singleHit) {
        controller.Poll();
        EXPECT_EQ(Control(ScriptedWheel::BUTTON_1).value, expected);
        EXPECT_EQ(Control(ScriptedWheel::BUTTON_2).value, 1.0f);
    }
    // The release gets a poll of its own, so the controller sees the button up before the second
    // press.
    ScriptedWheel::Press(ScriptedWheel::BUTTON_1, false);
    controller.Poll();
    ScriptedWheel::Press(ScriptedWheel::BUTTON_1, true);
    controller.Poll();
    EXPECT_EQ(Control(ScriptedWheel::BUTTON_1).value, 1.0f) << "the next press counts again";
}

TEST_F(GameControllerTest, ALostDeviceIsAcquiredAgainAndStartsFromRest)
{
    ScriptedWheel::Press(ScriptedWheel::BUTTON_3, true);
    controller.Poll();
    ASSERT_EQ(Control(ScriptedWheel::BUTTON_3).value, 1.0f);

    ScriptedWheel::Device().LoseInput();
    // The poll that finds the input lost acquires the device again and puts the button back to 0,
    // although the script never released it. Keeping the old value could leave a button stuck at 1
    // when its release fell into the gap.
    controller.Poll();
    EXPECT_EQ(Control(ScriptedWheel::BUTTON_3).value, 0.0f) << "a release during the loss is never seen";
    EXPECT_TRUE(ScriptedWheel::Device().IsAcquired());
    ScriptedWheel::Press(ScriptedWheel::BUTTON_3, true);
    controller.Poll();
    EXPECT_EQ(Control(ScriptedWheel::BUTTON_3).value, 1.0f);
}

TEST_F(GameControllerTest, AFailingReadLeavesTheValuesAlone)
{
    ScriptedWheel::Press(ScriptedWheel::BUTTON_3, true);
    controller.Poll();
    // A failing read is treated differently from lost input: the values stay as the last good poll
    // left them.
    ScriptedWheel::Device().SetScriptedFailure(true);
    controller.Poll();
    EXPECT_EQ(Control(ScriptedWheel::BUTTON_3).value, 1.0f);
    ScriptedWheel::Device().SetScriptedFailure(false);
}

struct CaptureLog
{
    // Static, so that it fits a plain function pointer; the log it writes to arrives through
    // pUserData.
    static void Record(int device, int code, void* pUserData)
    {
        static_cast<CaptureLog*>(pUserData)->calls.push_back({device, code});
    }
    std::vector<std::pair<int, int>> calls;
};

TEST_F(GameControllerTest, CaptureReportsTheNextControlAndEndsCaptureMode)
{
    CaptureLog log;
    InputManager& input = InputManager::Instance();
    input.captureCallback = &CaptureLog::Record;
    input.captureUserData = &log;
    input.inputMode = InputManager::INPUT_MODE_CAPTURE;

    // A call that finds no change leaves capture mode on, so capturing can be tried again on a
    // later call.
    EXPECT_FALSE(controller.CaptureControl()) << "nothing moved yet";
    EXPECT_EQ(input.inputMode, InputManager::INPUT_MODE_CAPTURE);

    // Two changes are queued, but one capture reports only the hat, which moved first. The
    // button's change stays in the buffer for the next capture.
    ScriptedWheel::Send(ScriptedWheel::HAT, 9000);
    ScriptedWheel::Press(ScriptedWheel::BUTTON_1, true);
    EXPECT_TRUE(controller.CaptureControl());
    EXPECT_EQ(input.inputMode, InputManager::INPUT_MODE_GAME);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0], std::make_pair(InputAction::DEVICE_GAME_CONTROLLER,
                                           ScriptedWheel::OFFSETS[ScriptedWheel::HAT]));

    input.inputMode = InputManager::INPUT_MODE_CAPTURE;
    EXPECT_TRUE(controller.CaptureControl()) << "one control per capture";
    EXPECT_EQ(log.calls.back().second, ScriptedWheel::OFFSETS[ScriptedWheel::BUTTON_1]);
}

TEST_F(GameControllerTest, CaptureAcquiresALostDeviceAgain)
{
    ScriptedWheel::Device().LoseInput();
    // This call only gets the device back; it has no control to report, hence false.
    EXPECT_FALSE(controller.CaptureControl());
    EXPECT_TRUE(ScriptedWheel::Device().IsAcquired());
}

TEST_F(GameControllerTest, NewDeadZonesApplyToEveryAxis)
{
    InputManager::Instance().wheelThreshold = 0.25f;
    controller.UpdateDeadZones();
    EXPECT_FLOAT_EQ(Axis(ScriptedWheel::WHEEL).deadBand, 65535 * 0.25f);
    EXPECT_FLOAT_EQ(Axis(ScriptedWheel::BRAKE).deadBand, 1023 * 0.25f);
    // 40000 lies about 7232 above the wheel's middle of 32767.5, well inside the band of 16383.75,
    // so the value is exactly 0.
    ScriptedWheel::Send(ScriptedWheel::WHEEL, 40000);
    controller.Poll();
    EXPECT_EQ(Axis(ScriptedWheel::WHEEL).value, 0.0f);
}

TEST_F(GameControllerTest, CloseLetsGoOfTheDevice)
{
    // TearDown calls Close a second time, so closing a closed controller has to work.
    controller.Close();
    EXPECT_TRUE(controller.controls.empty());
    EXPECT_FALSE(ScriptedWheel::Device().IsOpen());
    EXPECT_EQ(controller.FindControlByOffset(0), nullptr);
}

} // namespace
