/*
 * Checks how a trigger map turns keyboard and mouse state into one float for an action. A test
 * binds controls to a trigger, changes the raw device state, calls Frame() so that the devices
 * take the change in, and then reads GetTrigger(). The fixture's map refers to the fixture's own
 * keyboard and mouse, so bindings and device state last for one test and start fresh in the next.
 * The cases cover alternatives, dead zones, two-way axes, once-per-press triggers, slot reuse and
 * bad indices.
 */
#include "engine/base/VInputMap.h"
#include "engine/base/VKeyboard.h"
#include "engine/base/VMouse.h"

#include <gtest/gtest.h>

namespace {

// ACTION_COUNT sizes the map and doubles as the first index past its end in the range tests, so it
// has to stay last.
enum TestAction
{
    ACTION_HORN,
    ACTION_DOORS,
    ACTION_STEER_LEFT,
    ACTION_COUNT
};

class VInputMapTest : public ::testing::Test
{
protected:
    // Call this after changing device state and before reading a trigger. Once-per-press results
    // and mouse motion are judged from one Update() to the next, so a skipped or extra call would
    // change what the tests see.
    void Frame()
    {
        keyboard.Update();
        mouse.Update();
    }

    VKeyboard keyboard;
    VMouse mouse;
    // Two alternatives for each trigger: slots 0 and 1 exist, and a third different control is
    // refused with -1.
    VInputMap map{ACTION_COUNT, 2};
};

TEST_F(VInputMapTest, HeldControlReadsItsValueEveryFrame)
{
    ASSERT_EQ(map.MapTrigger(ACTION_HORN, keyboard, VKEY_H), 0);
    EXPECT_EQ(map.GetTrigger(ACTION_HORN), 0.0f) << "exactly 0 when not pressed";

    keyboard.SetKeyDown(VKEY_H, true);
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_EQ(map.GetTrigger(ACTION_HORN), 1.0f);
    }
    keyboard.SetKeyDown(VKEY_H, false);
    Frame();
    EXPECT_EQ(map.GetTrigger(ACTION_HORN), 0.0f);
}

TEST_F(VInputMapTest, OnceOnKeyDownFiresOncePerPress)
{
    VInputOptions once;
    once.m_bOnceOnKeyDown = true;
    ASSERT_EQ(map.MapTrigger(ACTION_DOORS, keyboard, VKEY_E, once), 0);

    struct Step
    {
        bool down;
        float expected;
    };
    // Press, hold two frames, release, press again.
    const Step steps[] = {{true, 1.0f}, {true, 0.0f}, {true, 0.0f}, {false, 0.0f}, {true, 1.0f}};
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        keyboard.SetKeyDown(VKEY_E, step.down);
        Frame();
        // However often game code reads it, the frame's answer stays the same.
        EXPECT_EQ(map.GetTrigger(ACTION_DOORS), step.expected);
        EXPECT_EQ(map.GetTrigger(ACTION_DOORS), step.expected);
    }
}

TEST_F(VInputMapTest, AlternativesGiveTheLargestValue)
{
    EXPECT_EQ(map.MapTrigger(ACTION_STEER_LEFT, keyboard, VKEY_LEFT), 0);
    EXPECT_EQ(map.MapTrigger(ACTION_STEER_LEFT, mouse, VMOUSE_AXIS_X_NEG), 1);

    keyboard.SetKeyDown(VKEY_LEFT, true);
    Frame();
    EXPECT_EQ(map.GetTrigger(ACTION_STEER_LEFT), 1.0f);

    keyboard.SetKeyDown(VKEY_LEFT, false);
    // Moving by -6 shows up on the X_NEG control as +6, since a one-way axis control reports how
    // far the mouse went its way. The key is up and gives 0, so 6 is the largest value.
    mouse.AddMotion(-6.0f, 0.0f);
    Frame();
    EXPECT_EQ(map.GetTrigger(ACTION_STEER_LEFT), 6.0f);

    mouse.AddMotion(6.0f, 0.0f); // the other direction does not steer left
    Frame();
    EXPECT_EQ(map.GetTrigger(ACTION_STEER_LEFT), 0.0f);
}

TEST_F(VInputMapTest, SlotsFillUpAndFreeAgain)
{
    EXPECT_EQ(map.MapTrigger(ACTION_HORN, keyboard, VKEY_H), 0);
    EXPECT_EQ(map.MapTrigger(ACTION_HORN, mouse, VMOUSE_BUTTON_MIDDLE), 1);
    EXPECT_EQ(map.MapTrigger(ACTION_HORN, keyboard, VKEY_J), -1) << "both slots are taken";

    // Both slots are full here, yet mapping H again succeeds: the existing binding is found by its
    // device and code, and its options are replaced in slot 0. The mouse binding in slot 1 must
    // come through unchanged.
    VInputOptions once;
    once.m_bOnceOnKeyDown = true;
    EXPECT_EQ(map.MapTrigger(ACTION_HORN, keyboard, VKEY_H, once), 0) << "the same control keeps its slot";
    ASSERT_NE(map.GetBinding(ACTION_HORN, 0), nullptr);
    EXPECT_TRUE(map.GetBinding(ACTION_HORN, 0)->m_options.m_bOnceOnKeyDown);
    EXPECT_EQ(map.GetBinding(ACTION_HORN, 1)->m_pDevice, &mouse);
    EXPECT_EQ(map.GetBinding(ACTION_HORN, 1)->m_iCode, VMOUSE_BUTTON_MIDDLE);

    map.UnmapTrigger(ACTION_HORN);
    EXPECT_EQ(map.GetBinding(ACTION_HORN, 0), nullptr);
    EXPECT_EQ(map.GetBinding(ACTION_HORN, 1), nullptr);
    // The key really is down in this frame, so a reading of 0 shows that the binding is gone and
    // not merely idle.
    keyboard.SetKeyDown(VKEY_H, true);
    Frame();
    EXPECT_EQ(map.GetTrigger(ACTION_HORN), 0.0f);
    EXPECT_EQ(map.MapTrigger(ACTION_HORN, keyboard, VKEY_J), 0);
}

TEST_F(VInputMapTest, DeadZoneCutsSmallValues)
{
    VInputOptions options;
    options.m_fDeadZone = 0.2f;
    map.MapTrigger(ACTION_STEER_LEFT, keyboard, VKEY_KP_4, options);

    struct Case
    {
        float value;
        float expected;
    };
    // The limit itself passes: 0.19 gives 0 but 0.2 gives 0.2. Values past it are not rescaled, so
    // 0.5 stays 0.5.
    const Case cases[] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.19f, 0.0f},
                          {0.2f, 0.2f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        keyboard.SetControlState(VKEY_KP_4, c.value);
        Frame();
        EXPECT_FLOAT_EQ(map.GetTrigger(ACTION_STEER_LEFT), c.expected);
    }
}

TEST_F(VInputMapTest, OnceOnKeyDownCountsOnlyMovesPastTheDeadZone)
{
    VInputOptions options;
    options.m_bOnceOnKeyDown = true;
    options.m_fDeadZone = 0.5f;
    map.MapTrigger(ACTION_DOORS, keyboard, VKEY_KP_8, options);

    // 0.3 lies inside the dead zone of 0.5 and counts as released. 0.7 crosses it and fires, 0.9
    // is still held, 0.3 rearms the trigger and 0.6 fires again.
    const float values[] = {0.3f, 0.7f, 0.9f, 0.3f, 0.6f};
    const float expected[] = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        keyboard.SetControlState(VKEY_KP_8, values[i]);
        Frame();
        EXPECT_EQ(map.GetTrigger(ACTION_DOORS), expected[i]);
    }
}

TEST_F(VInputMapTest, OutOfRangeIndicesAreHarmless)
{
    const int badTriggers[] = {-1, ACTION_COUNT, 1000};
    for (int trigger : badTriggers) {
        SCOPED_TRACE(trigger);
        EXPECT_EQ(map.MapTrigger(trigger, keyboard, VKEY_A), -1);
        EXPECT_EQ(map.GetTrigger(trigger), 0.0f);
        EXPECT_EQ(map.GetBinding(trigger, 0), nullptr);
        map.UnmapTrigger(trigger);
    }
    EXPECT_EQ(map.MapTrigger(ACTION_HORN, keyboard, -3), -1);
    // VINPUT_CONTROL_COUNT is one past the highest valid code.
    EXPECT_EQ(map.MapTrigger(ACTION_HORN, keyboard, VINPUT_CONTROL_COUNT), -1);
    EXPECT_EQ(map.GetBinding(ACTION_HORN, -1), nullptr);
    EXPECT_EQ(map.GetBinding(ACTION_HORN, 2), nullptr);

    // Negative sizes are taken as 0, which leaves a map where even trigger 0 is out of range.
    const VInputMap empty(-4, -1);
    EXPECT_EQ(empty.GetNumTriggers(), 0);
    EXPECT_EQ(empty.GetNumAlternatives(), 0);
    EXPECT_EQ(empty.GetTrigger(0), 0.0f);
    VInputMap noSlots(3, 0);
    EXPECT_EQ(noSlots.MapTrigger(0, keyboard, VKEY_A), -1);
}

TEST_F(VInputMapTest, AnAxisReadsBothDirections)
{
    ASSERT_EQ(map.MapTriggerAxis(ACTION_STEER_LEFT, mouse, VMOUSE_AXIS_X_POS, VMOUSE_AXIS_X_NEG), 0);
    struct Case
    {
        float motion;
        float expected;
    };
    // The motions do not add up over frames: -3 after 4 reads -3, not 1, and a frame without
    // motion reads 0.
    const Case cases[] = {{4.0f, 4.0f}, {-3.0f, -3.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        mouse.AddMotion(c.motion, 0.0f);
        Frame();
        EXPECT_FLOAT_EQ(map.GetTrigger(ACTION_STEER_LEFT), c.expected);
    }
    EXPECT_EQ(map.MapTriggerAxis(ACTION_STEER_LEFT, mouse, VMOUSE_AXIS_X_POS, VMOUSE_AXIS_X_NEG), 0)
        << "the same pair keeps its slot";
    EXPECT_EQ(map.GetBinding(ACTION_STEER_LEFT, 0)->m_iNegativeCode, VMOUSE_AXIS_X_NEG);
    // An axis needs two valid codes; a bad negative one fails the whole mapping even though the
    // positive one is good.
    EXPECT_EQ(map.MapTriggerAxis(ACTION_STEER_LEFT, mouse, VMOUSE_AXIS_X_POS, -1), -1);
    EXPECT_EQ(map.MapTriggerAxis(ACTION_COUNT, mouse, VMOUSE_AXIS_X_POS, VMOUSE_AXIS_X_NEG), -1);
}

TEST_F(VInputMapTest, AnAxisCutsItsDeadZoneOnBothSidesAndHitsOnceEachWay)
{
    VInputOptions dead;
    dead.m_fDeadZone = 2.0f;
    map.MapTriggerAxis(ACTION_STEER_LEFT, mouse, VMOUSE_AXIS_X_POS, VMOUSE_AXIS_X_NEG, dead);
    VInputOptions hit;
    hit.m_bOnceOnKeyDown = true;
    map.MapTriggerAxis(ACTION_HORN, mouse, VMOUSE_WHEEL_UP, VMOUSE_WHEEL_DOWN, hit);

    // The dead zone of 2 goes by size and not by sign: 1 and -1.5 are cut, while 2.5 and -6 pass
    // at full value.
    const float motions[] = {1.0f, -1.5f, 2.5f, -6.0f};
    const float expected[] = {0.0f, 0.0f, 2.5f, -6.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        mouse.AddMotion(motions[i], 0.0f);
        Frame();
        EXPECT_FLOAT_EQ(map.GetTrigger(ACTION_STEER_LEFT), expected[i]);
    }

    // The second notch up counts as still held and gives 0. After the idle frame, a notch down
    // fires too and reads +1, not -1, so a hit does not tell the direction.
    const float wheel[] = {1.0f, 1.0f, 0.0f, -1.0f};
    const float hits[] = {1.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        mouse.AddWheel(wheel[i]);
        Frame();
        EXPECT_EQ(map.GetTrigger(ACTION_HORN), hits[i]);
    }
}

TEST_F(VInputMapTest, ANegativeAxisValueWinsOverASmallerPositiveOne)
{
    map.MapTrigger(ACTION_STEER_LEFT, keyboard, VKEY_KP_4);
    map.MapTriggerAxis(ACTION_STEER_LEFT, mouse, VMOUSE_AXIS_X_POS, VMOUSE_AXIS_X_NEG);
    // Alternatives are compared by size with the sign left out: 3 beats 0.5, and the result keeps
    // its sign as -3. A plain maximum would give 0.5.
    keyboard.SetControlState(VKEY_KP_4, 0.5f);
    mouse.AddMotion(-3.0f, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(map.GetTrigger(ACTION_STEER_LEFT), -3.0f);
}

TEST(VInputMapSizeTest, ReportsItsSize)
{
    const VInputMap map(119, 16);
    EXPECT_EQ(map.GetNumTriggers(), 119);
    EXPECT_EQ(map.GetNumAlternatives(), 16);
}

} // namespace
