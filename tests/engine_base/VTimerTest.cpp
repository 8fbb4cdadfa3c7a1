/*
 * Checks a VTimer frame by frame against a clock that the tests move by hand. The fixture gives
 * VHighResCounter a lambda over s_fakeNow, Advance moves that number, and Update turns either the
 * fixed step or the clock into the frame's time difference. With a fixed step above zero the clock
 * is ignored; with a step of zero the difference is the clock time since the previous Update.
 * GetTime sums the differences after capping and freezing, while GetTickCount runs on through
 * both.
 */
#include "engine/base/VTimer.h"
#include "engine/base/VHighResCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Clock units per millisecond. The counter works in nanoseconds: Advance(20) adds 20,000,000
// units, which the timer reports as 0.02 seconds.
constexpr int64_t kMillisecond = 1000000;
constexpr float kStep = VTimer::DEFAULT_FIXED_STEP;

class VTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starting at one second leaves room to step back: Advance(-300) still gives a positive
        // reading of 700 ms.
        s_fakeNow = 1000 * kMillisecond;
        // The fake source goes in before Reset, so that a clock reading taken there already comes
        // from s_fakeNow.
        VHighResCounter::SetSource([] { return s_fakeNow; });
        timer.Reset();
    }
    // Without this the lambda would stay installed, and later tests in the same program would go
    // on reading s_fakeNow.
    void TearDown() override { VHighResCounter::SetSource({}); }

    static void Advance(int64_t milliseconds) { s_fakeNow += milliseconds * kMillisecond; }
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            timer.Update();
    }

    // Static, so that the lambda in SetUp can read it without a capture. It outlives each fixture,
    // which is why SetUp sets it again.
    static inline int64_t s_fakeNow = 0;
    VTimer timer;
};

TEST_F(VTimerTest, ResetRestoresTheDefaults)
{
    timer.SetFixedStep(0.1f);
    timer.SetMaxTimeDifference(0.05f);
    RunFrames(3);
    // Update consumes this first request and the timer is frozen; the second Freeze then leaves a
    // request pending. Reset has to clear both states.
    timer.Freeze();
    timer.Update();
    timer.Freeze();

    timer.Reset();

    EXPECT_FLOAT_EQ(timer.GetFixedStep(), 1.0f / 60.0f);
    EXPECT_EQ(timer.GetMaxTimeDifference(), 0.0f);
    EXPECT_EQ(timer.GetTimeDifference(), 0.0f);
    EXPECT_FALSE(timer.IsFrozen());
    EXPECT_EQ(timer.GetTime(), 0.0);
    EXPECT_EQ(timer.GetTickCount(), 0.0);
    EXPECT_EQ(timer.GetFrameCount(), 0u);
    // The freeze requested before Reset is gone too.
    timer.Update();
    EXPECT_FALSE(timer.IsFrozen());
    EXPECT_FLOAT_EQ(timer.GetTimeDifference(), kStep);
}

TEST_F(VTimerTest, FixedStepIgnoresTheClock)
{
    // The clock moves 15 seconds in all, yet 60 steps of 1/60 give one second.
    for (int frame = 0; frame < 60; ++frame) {
        Advance(250);
        timer.Update();
        EXPECT_EQ(timer.GetTimeDifference(), kStep);
    }
    // The step has no exact binary form, so the sums get a tolerance; the single difference above
    // is compared exactly.
    EXPECT_NEAR(timer.GetTime(), 1.0, 1e-5);
    EXPECT_NEAR(timer.GetTickCount(), 1.0, 1e-5);
    EXPECT_EQ(timer.GetFrameCount(), 60u);
}

TEST_F(VTimerTest, MaximumCapsTheDifference)
{
    struct Case
    {
        float step;
        float maximum;
        float expected;
    };
    const Case cases[] = {
        {0.1f, 0.05f, 0.05f},  // capped
        {0.02f, 0.05f, 0.02f}, // below the cap
        {0.1f, 0.0f, 0.1f},    // 0: no cap
        {0.1f, -1.0f, 0.1f},   // negative: no cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " max " << c.maximum);
        // Starting afresh makes the totals below those of a single frame. For step 0.1 and maximum
        // 0.05, the difference and the time are 0.05 but the tick count is 0.1.
        timer.Reset();
        timer.SetFixedStep(c.step);
        timer.SetMaxTimeDifference(c.maximum);
        timer.Update();
        EXPECT_FLOAT_EQ(timer.GetTimeDifference(), c.expected);
        EXPECT_NEAR(timer.GetTime(), c.expected, 1e-7);
        // The tick count follows the step, cap or not.
        EXPECT_NEAR(timer.GetTickCount(), c.step, 1e-7);
    }
}

TEST_F(VTimerTest, FreezeHoldsOnlyTheNextFrame)
{
    timer.Update();
    timer.Freeze();
    EXPECT_FALSE(timer.IsFrozen()) << "the freeze applies to the next Update, not the current frame";

    timer.Update();
    EXPECT_TRUE(timer.IsFrozen());
    EXPECT_EQ(timer.GetTimeDifference(), 0.0f);
    // The frozen frame adds nothing to the time, but it still adds a step to the tick count and
    // one to the frame count.
    EXPECT_NEAR(timer.GetTime(), kStep, 1e-7);
    EXPECT_NEAR(timer.GetTickCount(), 2 * kStep, 1e-7);
    EXPECT_EQ(timer.GetFrameCount(), 2u);

    timer.Update();
    EXPECT_FALSE(timer.IsFrozen());
    EXPECT_EQ(timer.GetTimeDifference(), kStep);
}

TEST_F(VTimerTest, PausedGameKeepsTimeStillAndResumesByItself)
{
    timer.Update();
    for (int frame = 0; frame < 10; ++frame) {
        // A request lasts for one Update, so a paused game has to renew it each frame. Nothing has
        // to be called to resume.
        timer.Freeze();
        timer.Update();
        EXPECT_TRUE(timer.IsFrozen());
    }
    EXPECT_NEAR(timer.GetTime(), kStep, 1e-7);
    EXPECT_NEAR(timer.GetTickCount(), 11 * kStep, 1e-6);

    timer.Update();
    EXPECT_FALSE(timer.IsFrozen());
    EXPECT_NEAR(timer.GetTime(), 2 * kStep, 1e-7);
}

TEST_F(VTimerTest, RealTimeMeasuresTheClockBetweenUpdates)
{
    // A step of zero selects real time.
    timer.SetFixedStep(0.0f);
    timer.SetMaxTimeDifference(0.05f);

    Advance(20);
    timer.Update();
    EXPECT_NEAR(timer.GetTimeDifference(), 0.02f, 1e-6);

    Advance(200);
    timer.Update();
    EXPECT_NEAR(timer.GetTimeDifference(), 0.05f, 1e-6) << "a long frame is capped";

    // The time sums the capped differences, 0.02 + 0.05; the tick count takes the whole clock
    // distance, 0.02 + 0.2.
    EXPECT_NEAR(timer.GetTime(), 0.07, 1e-6);
    EXPECT_NEAR(timer.GetTickCount(), 0.22, 1e-6);
    // No Update follows, so the extra 0.01 shows that GetTickCount reads the clock itself in real
    // time.
    Advance(10);
    EXPECT_NEAR(timer.GetTickCount(), 0.23, 1e-6) << "the tick count is a clock, not a frame sum";
}

TEST_F(VTimerTest, RealTimeTickCountRunsWhileFrozen)
{
    timer.SetFixedStep(0.0f);
    timer.Freeze();
    Advance(500);
    timer.Update();

    EXPECT_TRUE(timer.IsFrozen());
    EXPECT_EQ(timer.GetTimeDifference(), 0.0f);
    EXPECT_EQ(timer.GetTime(), 0.0);
    EXPECT_NEAR(timer.GetTickCount(), 0.5, 1e-6);
}

TEST_F(VTimerTest, SwitchingModesKeepsTheTickCountRunning)
{
    RunFrames(3);
    Advance(1000); // spent in fixed mode, where the clock does not count

    // The tick count carries on from the three steps, 0.05, and the second spent before the switch
    // is not added.
    timer.SetFixedStep(0.0f);
    EXPECT_NEAR(timer.GetTickCount(), 3 * kStep, 1e-6);
    Advance(100);
    timer.Update();
    EXPECT_NEAR(timer.GetTimeDifference(), 0.1f, 1e-6) << "the first real frame starts at the switch";
    EXPECT_NEAR(timer.GetTickCount(), 3 * kStep + 0.1, 1e-6);

    // Back in fixed mode the next Update adds the step and ignores the clock again: 0.05 + 0.1 +
    // 0.25 = 0.4.
    timer.SetFixedStep(0.25f);
    Advance(1000);
    timer.Update();
    EXPECT_NEAR(timer.GetTickCount(), 3 * kStep + 0.1 + 0.25, 1e-6);
}

TEST_F(VTimerTest, ClockSteppingBackCountsAsNoTime)
{
    timer.SetFixedStep(0.0f);
    // The clock goes from 1000 to 700 ms. The raw difference of -0.3 must come out as zero, or
    // game time would run backwards.
    Advance(-300);
    timer.Update();

    EXPECT_EQ(timer.GetTimeDifference(), 0.0f);
    EXPECT_EQ(timer.GetTime(), 0.0);
    EXPECT_GE(timer.GetTickCount(), 0.0);
}

TEST_F(VTimerTest, BadSettingsMeanOff)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A plain test for "greater than zero" would turn away -1 and NaN but let infinity through.
    const float badValues[] = {-1.0f, nan, std::numeric_limits<float>::infinity()};
    for (float bad : badValues) {
        SCOPED_TRACE(testing::Message() << "value " << bad);
        timer.Reset();
        timer.SetFixedStep(bad);
        timer.SetMaxTimeDifference(bad);
        EXPECT_EQ(timer.GetFixedStep(), 0.0f) << "real time";
        EXPECT_EQ(timer.GetMaxTimeDifference(), 0.0f) << "no cap";
        // A difference of 0.04 proves both settings at once: it comes from the clock, and no cap
        // cuts it.
        Advance(40);
        timer.Update();
        EXPECT_NEAR(timer.GetTimeDifference(), 0.04f, 1e-6);
        EXPECT_TRUE(std::isfinite(timer.GetTime()));
    }
}

TEST(VTimerInstanceTest, IsOneSharedTimer)
{
    EXPECT_EQ(&VTimer::Instance(), &VTimer::Instance());
}

} // namespace
