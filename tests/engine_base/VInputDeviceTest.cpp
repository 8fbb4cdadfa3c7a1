/*
 * Checks how input devices turn events into per-frame values. Events change a live state at any
 * time; Update copies it into the current frame and moves the old current values to the previous
 * frame, so a frame sees steady input and can detect fresh presses. Buttons and keys keep their
 * state until changed, while mouse movement and wheel turns are summed and used up by one Update.
 * The manager gives access to one keyboard, one mouse and one pad and updates or resets them
 * together.
 */
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/base/VMouse.h"
#include "engine/base/VPad.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(VInputDeviceTest, SnapshotsChangeOnlyOnUpdate)
{
    VKeyboard keyboard;
    keyboard.SetKeyDown(VKEY_ESCAPE, true);
    EXPECT_EQ(keyboard.GetLiveValue(VKEY_ESCAPE), 1.0f);
    EXPECT_EQ(keyboard.GetControlValue(VKEY_ESCAPE), 0.0f) << "read before the frame starts";

    keyboard.Update();
    EXPECT_EQ(keyboard.GetControlValue(VKEY_ESCAPE), 1.0f);
    EXPECT_EQ(keyboard.GetPreviousValue(VKEY_ESCAPE), 0.0f);
    EXPECT_TRUE(keyboard.IsKeyDown(VKEY_ESCAPE));

    keyboard.SetKeyDown(VKEY_ESCAPE, false);
    EXPECT_TRUE(keyboard.IsKeyDown(VKEY_ESCAPE)) << "a release mid-frame shows from the next frame";
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsKeyDown(VKEY_ESCAPE));
    EXPECT_EQ(keyboard.GetPreviousValue(VKEY_ESCAPE), 1.0f);
}

TEST(VInputDeviceTest, PressedThisFrameOnlyInTheFrameItWentDown)
{
    VKeyboard keyboard;
    struct Frame
    {
        bool down;
        bool pressed;
    };
    // A press counts only when the frame before was up: the key goes down in the second frame,
    // stays down for two more without a new press, and counts again after the release in the
    // fifth.
    const Frame frames[] = {{false, false}, {true, true},   {true, false},
                            {true, false},  {false, false}, {true, true}};
    int index = 0;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(index++);
        keyboard.SetKeyDown(VKEY_W, frame.down);
        keyboard.Update();
        EXPECT_EQ(keyboard.WasPressedThisFrame(VKEY_W), frame.pressed);
    }
}

TEST(VInputDeviceTest, BadCodesAndValuesGiveZero)
{
    VKeyboard keyboard;
    VMouse mouse;
    // One below the first code, one past the last, and one far outside the range: none may touch
    // memory outside the control tables.
    const int badCodes[] = {-1, VINPUT_CONTROL_COUNT, 1 << 20};
    for (int code : badCodes) {
        SCOPED_TRACE(code);
        keyboard.SetControlState(code, 1.0f);
        mouse.SetControlState(code, 1.0f);
        keyboard.Update();
        mouse.Update();
        EXPECT_EQ(keyboard.GetControlValue(code), 0.0f);
        EXPECT_EQ(keyboard.GetPreviousValue(code), 0.0f);
        EXPECT_EQ(keyboard.GetLiveValue(code), 0.0f);
        EXPECT_FALSE(keyboard.WasPressedThisFrame(code));
        EXPECT_EQ(mouse.GetControlValue(code), 0.0f);
    }
    // Each device takes only its own controls.
    keyboard.SetControlState(VMOUSE_BUTTON_LEFT, 1.0f);
    mouse.SetControlState(VKEY_A, 1.0f);
    // A NaN compares false with everything and would upset later comparisons, so it reads back as
    // zero.
    keyboard.SetControlState(VKEY_B, std::numeric_limits<float>::quiet_NaN());
    keyboard.Update();
    mouse.Update();
    EXPECT_EQ(keyboard.GetControlValue(VMOUSE_BUTTON_LEFT), 0.0f);
    EXPECT_EQ(mouse.GetControlValue(VKEY_A), 0.0f);
    EXPECT_EQ(keyboard.GetControlValue(VKEY_B), 0.0f);
}

TEST(VInputDeviceTest, AnalogValuesPassThrough)
{
    VKeyboard keyboard;
    keyboard.SetControlState(VKEY_UP, 0.25f);
    keyboard.Update();
    EXPECT_FLOAT_EQ(keyboard.GetControlValue(VKEY_UP), 0.25f);
    // A press does not need full deflection: going from 0 to 0.25 is enough.
    EXPECT_TRUE(keyboard.WasPressedThisFrame(VKEY_UP));
}

TEST(VMouseTest, ButtonsAreHeldStates)
{
    VMouse mouse;
    mouse.SetButtonDown(VMOUSE_BUTTON_RIGHT, true);
    mouse.Update();
    // The second Update without a new event tells held from pressed: the button is still down, but
    // its press belonged to the frame before.
    mouse.Update();
    EXPECT_TRUE(mouse.IsButtonDown(VMOUSE_BUTTON_RIGHT));
    EXPECT_FALSE(mouse.IsButtonDown(VMOUSE_BUTTON_LEFT));
    EXPECT_FALSE(mouse.WasPressedThisFrame(VMOUSE_BUTTON_RIGHT));
    EXPECT_FALSE(mouse.IsButtonDown(VMOUSE_AXIS_X_POS)) << "an axis is no button";
}

TEST(VMouseTest, MovementIsSummedPerFrameAndConsumed)
{
    VMouse mouse;
    mouse.AddMotion(5.0f, -2.0f);
    mouse.AddMotion(-1.0f, -1.0f);
    mouse.AddWheel(1.0f);
    mouse.Update();

    // The x motions 5 and -1 add up to 4, and the y motions -2 and -1 to -3.
    EXPECT_FLOAT_EQ(mouse.GetDeltaX(), 4.0f);
    EXPECT_FLOAT_EQ(mouse.GetDeltaY(), -3.0f);
    EXPECT_FLOAT_EQ(mouse.GetWheelDelta(), 1.0f);
    EXPECT_FLOAT_EQ(mouse.GetControlValue(VMOUSE_AXIS_X_POS), 4.0f);
    EXPECT_EQ(mouse.GetControlValue(VMOUSE_AXIS_X_NEG), 0.0f);
    // Each axis is also offered as two one-way controls that are not negative: a y movement of -3
    // reads as 3 on the negative side and 0 on the positive.
    EXPECT_FLOAT_EQ(mouse.GetControlValue(VMOUSE_AXIS_Y_NEG), 3.0f);
    EXPECT_EQ(mouse.GetControlValue(VMOUSE_AXIS_Y_POS), 0.0f);
    EXPECT_FLOAT_EQ(mouse.GetControlValue(VMOUSE_WHEEL_UP), 1.0f);

    mouse.Update();
    EXPECT_EQ(mouse.GetDeltaX(), 0.0f) << "a motion is seen in one frame only";
    EXPECT_EQ(mouse.GetDeltaY(), 0.0f);
    EXPECT_EQ(mouse.GetWheelDelta(), 0.0f);
    EXPECT_FLOAT_EQ(mouse.GetPreviousValue(VMOUSE_AXIS_X_POS), 4.0f);
}

TEST(VMouseTest, RelativeControlsSetTheFramesMovement)
{
    struct Case
    {
        int code;
        float value;
        float dx;
        float dy;
        float wheel;
    };
    // The NEG and DOWN controls turn the sign of their value round, so 3 on the negative x side is
    // a movement of -3. A negative value on a positive control is taken as it stands.
    const Case cases[] = {
        {VMOUSE_AXIS_X_POS, 3.0f, 3.0f, 0.0f, 0.0f},   {VMOUSE_AXIS_X_NEG, 3.0f, -3.0f, 0.0f, 0.0f},
        {VMOUSE_AXIS_Y_POS, 2.0f, 0.0f, 2.0f, 0.0f},   {VMOUSE_AXIS_Y_NEG, 2.0f, 0.0f, -2.0f, 0.0f},
        {VMOUSE_WHEEL_UP, 1.0f, 0.0f, 0.0f, 1.0f},     {VMOUSE_WHEEL_DOWN, 1.0f, 0.0f, 0.0f, -1.0f},
        {VMOUSE_AXIS_X_POS, -4.0f, -4.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " value " << c.value);
        VMouse mouse;
        // Movement already waiting along x shows which controls replace it: the x cases discard
        // the 10, and the y and wheel cases keep it.
        mouse.AddMotion(10.0f, 0.0f);
        mouse.SetControlState(c.code, c.value); // replaces the movement along its own axis only
        mouse.Update();
        const float expectedDx = (c.code == VMOUSE_AXIS_X_POS || c.code == VMOUSE_AXIS_X_NEG) ? c.dx : 10.0f;
        EXPECT_FLOAT_EQ(mouse.GetDeltaX(), expectedDx);
        EXPECT_FLOAT_EQ(mouse.GetDeltaY(), c.dy);
        EXPECT_FLOAT_EQ(mouse.GetWheelDelta(), c.wheel);
    }
}

TEST(VMouseTest, ResetForgetsEverything)
{
    VMouse mouse;
    mouse.SetButtonDown(VMOUSE_BUTTON_LEFT, true);
    mouse.AddMotion(7.0f, 7.0f);
    mouse.Update();
    // Added after Update, so the wheel turn is still waiting when Reset comes. The other input has
    // already reached the current frame, and Reset has to clear both.
    mouse.AddWheel(-2.0f);

    mouse.Reset();
    EXPECT_FALSE(mouse.IsButtonDown(VMOUSE_BUTTON_LEFT));
    EXPECT_EQ(mouse.GetDeltaX(), 0.0f);
    EXPECT_EQ(mouse.GetPreviousValue(VMOUSE_BUTTON_LEFT), 0.0f);
    mouse.Update();
    EXPECT_EQ(mouse.GetWheelDelta(), 0.0f) << "movement pending at the reset is dropped";
    EXPECT_FALSE(mouse.IsButtonDown(VMOUSE_BUTTON_LEFT));
}

TEST(VPadTest, TakesOnlyPadControls)
{
    VPad pad;
    // The first two codes belong to the pad; the key and mouse codes are ignored, so one device
    // cannot report another's controls.
    pad.SetControlState(VPAD_TRIGGER_LEFT, 0.4f);
    pad.SetControlState(VPAD_BUTTON_1, 1.0f);
    pad.SetControlState(VKEY_W, 1.0f);
    pad.SetControlState(VMOUSE_BUTTON_LEFT, 1.0f);
    pad.Update();
    EXPECT_FLOAT_EQ(pad.GetControlValue(VPAD_TRIGGER_LEFT), 0.4f);
    EXPECT_EQ(pad.GetControlValue(VPAD_BUTTON_1), 1.0f);
    EXPECT_EQ(pad.GetControlValue(VKEY_W), 0.0f);
    EXPECT_EQ(pad.GetControlValue(VMOUSE_BUTTON_LEFT), 0.0f);
    EXPECT_STREQ(pad.GetName(), "Pad 0");
}

TEST(VInputDeviceManagerTest, UpdatesAndResetsItsDevices)
{
    VInputDeviceManager& manager = VInputDeviceManager::Instance();
    EXPECT_EQ(&manager, &VInputDeviceManager::Instance());
    // The manager is a single shared object, so input left by an earlier test could hide a fresh
    // press here.
    manager.ResetDevices();

    manager.GetKeyboard().SetKeyDown(VKEY_SPACE, true);
    manager.GetMouse().SetButtonDown(VMOUSE_BUTTON_MIDDLE, true);
    manager.GetPad().SetControlState(VPAD_BUTTON_1, 1.0f);
    manager.UpdateDevices();
    EXPECT_TRUE(manager.GetKeyboard().WasPressedThisFrame(VKEY_SPACE));
    EXPECT_TRUE(manager.GetMouse().WasPressedThisFrame(VMOUSE_BUTTON_MIDDLE));
    EXPECT_TRUE(manager.GetPad().WasPressedThisFrame(VPAD_BUTTON_1));

    manager.ResetDevices();
    // An Update after the reset shows that the live state was cleared too; otherwise the held
    // controls would come back in this frame.
    manager.UpdateDevices();
    EXPECT_FALSE(manager.GetKeyboard().IsKeyDown(VKEY_SPACE));
    EXPECT_FALSE(manager.GetMouse().IsButtonDown(VMOUSE_BUTTON_MIDDLE));
    EXPECT_EQ(manager.GetPad().GetControlValue(VPAD_BUTTON_1), 0.0f);
}

} // namespace
