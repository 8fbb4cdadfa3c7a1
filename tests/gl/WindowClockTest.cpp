// The engine timer while the game has a window: frame times are what the clock measured,
// capped as the game asks, whatever the frame rate; closing the window gives the fixed step
// back. The clock is a fake one, moved by hand. Skipped, saying why, without an X server.
#include "engine/backend/gl/VGLBackend.h"
#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/base/VHighResCounter.h"
#include "engine/base/VTimer.h"
#include "engine/core/VVideo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int64_t kMillisecond = 1000000;

class WindowClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "Window clock tests skipped: no X server (tests/gl/with_display.sh starts one "
                            "with xvfb-run)";
        s_now = 1000 * kMillisecond;
        VHighResCounter::SetSource([] { return s_now; });
        VTimer::Instance().Reset();
        VVideoConfig config;
        config.m_iXRes = 160;
        config.m_iYRes = 120;
        ASSERT_TRUE(m_gl.Init(config));
        if (m_gl.HasFailed())
            GTEST_SKIP() << "Window clock tests skipped: the window did not open here";
    }
    void TearDown() override
    {
        m_gl.DeInit();
        VHighResCounter::SetSource({});
        VTimer::Instance().Reset();
    }

    static float FrameAfter(int64_t milliseconds)
    {
        s_now += milliseconds * kMillisecond;
        VTimer::Instance().Update();
        return VTimer::Instance().GetTimeDifference();
    }

    static inline int64_t s_now = 0;
    VHeadlessBackend m_headless;
    VGLBackend m_gl{m_headless};
};

TEST_F(WindowClockTest, FramesTakeTheClocksTimeUpToTheCap)
{
    VTimer::Instance().SetMaxTimeDifference(0.05f);
    struct Case
    {
        int64_t milliseconds;
        float expected;
    };
    const Case cases[] = {
        {7, 0.007f},  // 150 frames per second
        {16, 0.016f}, // about 60
        {40, 0.04f},  // 25
        {300, 0.05f}, // a stall: capped
        {0, 0.0f},    // a frame that took no measurable time
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FrameAfter(c.milliseconds), c.expected, 1e-6) << c.milliseconds << " ms";
}

TEST_F(WindowClockTest, ClosingTheWindowGivesTheFixedStepBack)
{
    m_gl.DeInit();
    EXPECT_FLOAT_EQ(FrameAfter(300), VTimer::DEFAULT_FIXED_STEP);
}

} // namespace
