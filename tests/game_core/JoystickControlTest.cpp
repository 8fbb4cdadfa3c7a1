/*
 * Drives the input controls with raw device readings and checks the scaled numbers that come out.
 * The ranged controls are given their limits through Configure before the first Update, while
 * buttons and hats take Update straight after construction. Update stores its result in public
 * fields, which the tests read directly. Most tests walk a table of raw readings, with
 * SCOPED_TRACE naming the failing row.
 */
#include "game/core/input/ButtonControl.h"
#include "game/core/input/DirectionalControl.h"
#include "game/core/input/LinearAxisControl.h"
#include "game/core/input/RotationAxisControl.h"
#include "game/core/input/SliderControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct RawCase
{
    int raw;
    float expected;
};

TEST(LinearAxisControlTest, AFullRangeWithAFivePercentThreshold)
{
    LinearAxisControl axis(LinearAxisControl::AXIS_X);
    axis.Configure(0, 65535, 0.05f);
    EXPECT_FLOAT_EQ(axis.centre, 32767.5f);
    // The threshold is a fraction of the whole range, not of one side: 0.05 * 65535 = 3276.75 on
    // each side of the centre.
    EXPECT_FLOAT_EQ(axis.deadBand, 3276.75f);
    EXPECT_FLOAT_EQ(axis.positiveRange, 32767.5f);
    EXPECT_FLOAT_EQ(axis.negativeRange, -32767.5f);

    // Scaling starts at the edge of the dead band, so there is no jump on leaving it. For 50790
    // the offset from centre is 18022.5; less 3276.75 that is 14745.75, and divided by the
    // remaining 29490.75 it gives about 0.5.
    const RawCase cases[] = {
        {32767, 0.0f}, {32768, 0.0f}, {36044, 0.0f}, {29491, 0.0f}, // within 3276.75 of the centre
        {65535, 1.0f}, {0, -1.0f},    {50790, 0.5f}, {14745, -0.5f},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.raw);
        axis.Update(c.raw);
        EXPECT_NEAR(axis.value, c.expected, 1e-4f);
        EXPECT_EQ(axis.rawValue, c.raw);
    }
    // Checked apart from the table because the result, 0.75 / 29490.75 or about 0.000025, is
    // smaller than the 1e-4 tolerance and would also pass as zero there.
    axis.Update(36045);
    EXPECT_GT(axis.value, 0.0f) << "just past the dead band";
}

TEST(LinearAxisControlTest, APedalReadsOneAtRestAndZeroAtFullTravelOverAnyRange)
{
    struct Case
    {
        int minimum, maximum, raw;
        float pedal;
    };
    // The pedal value is 1 - (raw - minimum) / (maximum - minimum) and ignores the dead band: 511
    // of 1023 lies almost at the centre yet reads about 0.5005.
    const Case cases[] = {
        {0, 65535, 0, 1.0f},
        {0, 65535, 65535, 0.0f},
        {0, 1023, 511, 1.0f - 511.0f / 1023},
        {-32768, 32767, -32768, 1.0f},
        {-32768, 32767, 32767, 0.0f},
        {-32768, 32767, 0, 32767.0f / 65535},
        {-32768, 32767, 99999, 0.0f}, // out of range stays within [0, 1]
        {5, 5, 5, 0.0f},              // no travel at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " raw " << c.raw);
        RotationAxisControl axis(LinearAxisControl::AXIS_Z);
        axis.Configure(c.minimum, c.maximum, 0.05f);
        axis.Update(c.raw);
        EXPECT_NEAR(axis.pedalValue, c.pedal, 1e-5f);
        // Reset leaves the pedal at 0, the full-travel reading, and not at the 1 that a resting
        // pedal gives after an Update.
        axis.Reset();
        EXPECT_EQ(axis.pedalValue, 0.0f);
        EXPECT_EQ(axis.value, 0.0f);
    }
}

// At 0.5 the dead band would cover the full half range on either side, leaving nothing to divide
// by when the scale is worked out. The ends must still reach 1 and -1, while 40000, which is
// 7232.5 off centre, stays at zero.
TEST(LinearAxisControlTest, AThresholdOfHalfOrMoreStillScalesFinitely)
{
    for (float threshold : {0.5f, 0.75f, 1.0f, 12.0f}) {
        SCOPED_TRACE(threshold);
        LinearAxisControl axis(LinearAxisControl::AXIS_X);
        axis.Configure(0, 65535, threshold);
        EXPECT_TRUE(std::isfinite(axis.scale));
        EXPECT_GT(axis.scale, 0.0f);
        axis.Update(65535);
        EXPECT_NEAR(axis.value, 1.0f, 1e-4f) << "full lock is still full lock";
        axis.Update(0);
        EXPECT_NEAR(axis.value, -1.0f, 1e-4f);
        axis.Update(40000);
        EXPECT_EQ(axis.value, 0.0f);
    }
}

TEST(LinearAxisControlTest, ANegativeThresholdMeansNoDeadBandAndAnEmptyRangeReadsZero)
{
    LinearAxisControl axis(LinearAxisControl::AXIS_Y);
    axis.Configure(-100, 100, -0.3f);
    EXPECT_EQ(axis.deadBand, 0.0f);
    axis.Update(50);
    EXPECT_FLOAT_EQ(axis.value, 0.5f);

    LinearAxisControl empty(LinearAxisControl::AXIS_Y);
    // With minimum equal to maximum there is no span to scale over, so even a reading far outside
    // the range must give zero and the scale must stay finite.
    empty.Configure(0, 0, 0.05f);
    empty.Update(0);
    EXPECT_EQ(empty.value, 0.0f);
    empty.Update(1000);
    EXPECT_EQ(empty.value, 0.0f);
    EXPECT_TRUE(std::isfinite(empty.scale));
}

TEST(LinearAxisControlTest, RotationAxesAreAxesOfTheirOwnType)
{
    LinearAxisControl linear(LinearAxisControl::AXIS_X);
    RotationAxisControl rotation(LinearAxisControl::AXIS_Z);
    EXPECT_EQ(linear.typeTag, JoystickControl::TYPE_LINEAR_AXIS);
    EXPECT_EQ(rotation.typeTag, JoystickControl::TYPE_ROTATION_AXIS);
    // Rotation axes share the axis ids of LinearAxisControl, so the id alone does not tell the two
    // kinds apart; typeTag does.
    EXPECT_EQ(rotation.axisId, LinearAxisControl::AXIS_Z);
    EXPECT_TRUE(linear.IsAxis());
    EXPECT_TRUE(rotation.IsAxis());
    EXPECT_FALSE(SliderControl().IsAxis());
    EXPECT_FALSE(ButtonControl().IsAxis());
    EXPECT_FALSE(DirectionalControl().IsAxis());
}

TEST(SliderControlTest, ReadsZeroOverTheLowestSixteenthThenRisesToOne)
{
    SliderControl slider;
    slider.Configure(0, 65535);
    // One sixteenth of the range: 65535 / 16 = 4095.9375. As an example above it, 34815 gives
    // 30719.0625 / 61439.0625, about 0.5.
    EXPECT_FLOAT_EQ(slider.lowerDeadBand, 4095.9375f);
    const RawCase cases[] = {{0, 0.0f}, {4095, 0.0f}, {65535, 1.0f}, {70000, 1.0f}, {34815, 0.5f}};
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.raw);
        slider.Update(c.raw);
        EXPECT_NEAR(slider.value, c.expected, 1e-4f);
    }
    // The first whole step past the edge yields only about 0.000001, hence a strict comparison
    // with zero instead of a tolerance.
    slider.Update(4096);
    EXPECT_GT(slider.value, 0.0f);
}

TEST(SliderControlTest, ARangeBelowZeroAlsoEndsAtOne)
{
    SliderControl slider;
    slider.Configure(-32768, 32767);
    // lowerDeadBand is a position on the raw scale, not a width: -32768 + 4095.9375 = -28672.0625.
    EXPECT_FLOAT_EQ(slider.lowerDeadBand, -28672.0625f);
    const RawCase cases[] = {{-32768, 0.0f}, {-28673, 0.0f}, {32767, 1.0f}};
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.raw);
        slider.Update(c.raw);
        EXPECT_NEAR(slider.value, c.expected, 1e-4f);
    }
}

TEST(ButtonControlTest, HeldWhileTheDownBitIsSet)
{
    ButtonControl button;
    // Only bit 0x80 counts: 0x7F sets every lower bit and still reads as released.
    const RawCase cases[] = {{0x80, 1.0f}, {0, 0.0f}, {0xFF, 1.0f}, {0x7F, 0.0f}};
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.raw);
        button.Update(c.raw);
        EXPECT_EQ(button.value, c.expected);
    }
    button.Update(0x80);
    button.Reset();
    EXPECT_EQ(button.value, 0.0f);
    EXPECT_EQ(button.rawValue, 0);
}

TEST(DirectionalControlTest, ACentredHatReadsZeroAndEveryPushedDirectionMore)
{
    DirectionalControl hat;
    // Centred is decided by the low 16 bits being 0xFFFF, which holds for -1 and 0x1FFFF too.
    // Since 0 is a real direction, it is reported as 36000 so that a value above zero always means
    // the hat is pushed.
    const RawCase cases[] = {
        {0xFFFF, 0.0f},    {-1, 0.0f}, // centred, however the high bits look
        {0x1FFFF, 0.0f},   {9000, 9000.0f}, {18000, 18000.0f},
        {31500, 31500.0f}, {0, 36000.0f}, // straight up is a full turn, not "off"
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.raw);
        hat.Update(c.raw);
        EXPECT_EQ(hat.value, c.expected);
    }
}

} // namespace
