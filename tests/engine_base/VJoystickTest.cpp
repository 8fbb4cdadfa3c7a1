/*
 * Drives a joystick through a scripted device, so that no hardware is needed. The fixture attaches
 * the script, opens the device and acquires it; after that, tests post events, poll, and drain the
 * buffer with ReadEvents(). Losing the focus, losing the input, unacquiring and a scripted failure
 * each give their own result, and the tests pin down which of them cost the buffered events.
 */
#include "engine/base/VJoystick.h"

#include <gtest/gtest.h>

namespace {

// These are indices into the list from WheelObjects() and must keep its order, because events and
// range queries name an object by its position there.
enum Object
{
    WHEEL,
    PEDAL,
    SLIDER,
    HORN,
    HAT,
    OBJECT_COUNT
};

std::vector<VJoystickObjectInfo> WheelObjects()
{
    // The numbers are minimum, maximum and dead zone, where -1 stands for no dead zone. The slider
    // is given 500 on purpose: GetDeadZone() must still refuse it, as it is not an axis.
    return {
        {VJoystickObjectType::AxisX, "Wheel", 0, 65535, 2000},
        {VJoystickObjectType::AxisY, "Throttle", -32768, 32767, -1},
        {VJoystickObjectType::Slider, "Clutch", 0, 1023, 500},
        {VJoystickObjectType::Button, "Horn", 0, 0, -1},
        {VJoystickObjectType::Hat, "Hat 1", 0, 0, -1},
    };
}

class VJoystickTest : public ::testing::Test
{
protected:
    // The order matters: Open() fails while no script is attached, and Acquire() fails on a device
    // that is not open.
    void SetUp() override
    {
        joystick.AttachScriptedDevice("Test wheel", WheelObjects());
        ASSERT_TRUE(joystick.Open());
        ASSERT_TRUE(joystick.Acquire());
    }

    // Asks for a full buffer's worth, so one call empties it. The expected result is checked here
    // because a read can return events and still report an overflow.
    std::vector<VJoystickEvent> ReadAll(VJoystick::Result expected = VJoystick::Result::Ok)
    {
        std::vector<VJoystickEvent> events;
        EXPECT_EQ(joystick.ReadEvents(events, VJoystick::BUFFER_SIZE), expected);
        return events;
    }

    VJoystick joystick;
};

TEST(VJoystickOpenTest, NothingToOpenWithoutAScriptOrSystemDevices)
{
    VJoystick joystick;
    EXPECT_FALSE(joystick.HasSystemSource()) << "a headless run never opens hardware";
    EXPECT_FALSE(joystick.Open());
    EXPECT_FALSE(joystick.IsOpen());
    EXPECT_FALSE(joystick.Acquire());
    EXPECT_EQ(joystick.Poll(), VJoystick::Result::Failed);
    // Starts with a stale entry to show that a failed read clears the caller's list instead of
    // leaving old events in it.
    std::vector<VJoystickEvent> events{{0, 1}};
    EXPECT_EQ(joystick.ReadEvents(events, 4), VJoystick::Result::Failed);
    EXPECT_TRUE(events.empty());
}

TEST_F(VJoystickTest, DescribesItsObjectsWithRangesAndDeadZones)
{
    EXPECT_EQ(joystick.GetDeviceName(), "Test wheel");
    ASSERT_EQ(joystick.GetObjects().size(), size_t(OBJECT_COUNT));
    EXPECT_EQ(joystick.GetObjects()[HORN].name, "Horn");

    struct Case
    {
        int object;
        bool hasRange;
        int minimum, maximum;
        bool hasDeadZone;
        int deadZone;
    };
    const Case cases[] = {
        {WHEEL, true, 0, 65535, true, 2000}, {PEDAL, true, -32768, 32767, false, 0},
        {SLIDER, true, 0, 1023, false, 0},   {HORN, false, 0, 0, false, 0},
        {HAT, false, 0, 0, false, 0},        {OBJECT_COUNT, false, 0, 0, false, 0},
        {-1, false, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // 7 matches none of the expected numbers, so an output that was not written shows up as a
        // mismatch.
        int minimum = 7, maximum = 7, deadZone = 7;
        ASSERT_EQ(joystick.GetRange(c.object, minimum, maximum), c.hasRange);
        if (c.hasRange) {
            EXPECT_EQ(minimum, c.minimum);
            EXPECT_EQ(maximum, c.maximum);
        }
        ASSERT_EQ(joystick.GetDeadZone(c.object, deadZone), c.hasDeadZone) << "only axes have dead zones";
        if (c.hasDeadZone) {
            EXPECT_EQ(deadZone, c.deadZone);
        }
    }
}

TEST_F(VJoystickTest, BuffersChangesInOrderUntilRead)
{
    joystick.PostEvent(WHEEL, 40000);
    joystick.PostEvent(HORN, VJoystick::BUTTON_DOWN);
    joystick.PostEvent(OBJECT_COUNT, 1); // no such object
    EXPECT_EQ(joystick.Poll(), VJoystick::Result::Ok);

    std::vector<VJoystickEvent> events;
    // A limit of 1 takes the oldest event and leaves the next one buffered for the following read.
    ASSERT_EQ(joystick.ReadEvents(events, 1), VJoystick::Result::Ok);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].object, WHEEL);
    EXPECT_EQ(events[0].value, 40000);
    events = ReadAll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].object, HORN);
    EXPECT_TRUE(ReadAll().empty());
}

TEST_F(VJoystickTest, AFullBufferKeepsTheNewestAndSaysItOverflowed)
{
    // Posts the values 0 to BUFFER_SIZE + 4. The oldest five, 0 to 4, are pushed out, so the read
    // starts at 5.
    for (int i = 0; i < VJoystick::BUFFER_SIZE + 5; ++i)
        joystick.PostEvent(WHEEL, i);
    const std::vector<VJoystickEvent> events = ReadAll(VJoystick::Result::BufferOverflow);
    ASSERT_EQ(events.size(), size_t(VJoystick::BUFFER_SIZE));
    EXPECT_EQ(events.front().value, 5);
    EXPECT_EQ(events.back().value, VJoystick::BUFFER_SIZE + 4) << "the latest position survives";
    EXPECT_TRUE(ReadAll(VJoystick::Result::Ok).empty()) << "the overflow is reported once";
}

TEST_F(VJoystickTest, LosingTheFocusLosesTheDeviceUntilItIsAcquiredAgain)
{
    joystick.PostEvent(HORN, VJoystick::BUTTON_DOWN);
    // The press posted just before is still unread, and losing the focus throws it away. Getting
    // the focus back is not enough by itself: the device has to be acquired again.
    joystick.SetFocused(false);
    EXPECT_EQ(joystick.Poll(), VJoystick::Result::InputLost);
    EXPECT_TRUE(ReadAll(VJoystick::Result::InputLost).empty());
    EXPECT_FALSE(joystick.Acquire()) << "no foreground, no device";

    joystick.SetFocused(true);
    ASSERT_TRUE(joystick.Acquire());
    EXPECT_EQ(joystick.Poll(), VJoystick::Result::Ok);
    EXPECT_TRUE(ReadAll().empty()) << "what happened before the loss is gone";

    // The input can also go while the window keeps the focus; then Acquire() alone brings it back.
    joystick.LoseInput();
    EXPECT_EQ(joystick.Poll(), VJoystick::Result::InputLost);
    ASSERT_TRUE(joystick.Acquire());
    EXPECT_EQ(joystick.Poll(), VJoystick::Result::Ok);
}

TEST_F(VJoystickTest, AnUnacquiredDeviceBuffersNothing)
{
    joystick.Unacquire();
    joystick.PostEvent(HORN, VJoystick::BUTTON_DOWN);
    EXPECT_EQ(joystick.Poll(), VJoystick::Result::NotAcquired);
    ASSERT_TRUE(joystick.Acquire());
    EXPECT_TRUE(ReadAll().empty());
}

TEST_F(VJoystickTest, AFailingDeviceFailsPollsAndReads)
{
    joystick.PostEvent(HORN, VJoystick::BUTTON_DOWN);
    // Unlike a lost device, a failing one keeps its buffer and stays acquired, so the press can be
    // read once the failure ends.
    joystick.SetScriptedFailure(true);
    EXPECT_EQ(joystick.Poll(), VJoystick::Result::Failed);
    EXPECT_TRUE(ReadAll(VJoystick::Result::Failed).empty());
    joystick.SetScriptedFailure(false);
    EXPECT_EQ(ReadAll().size(), 1u) << "the buffer outlives a failed read";
}

TEST_F(VJoystickTest, DetachingTheScriptClosesTheDevice)
{
    joystick.DetachScriptedDevice();
    EXPECT_FALSE(joystick.IsOpen());
    EXPECT_TRUE(joystick.GetObjects().empty());
    EXPECT_EQ(joystick.Poll(), VJoystick::Result::Failed);
    EXPECT_FALSE(joystick.Open());
}

} // namespace
