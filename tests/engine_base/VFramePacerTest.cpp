// The frame cap on a fake clock: each frame's work moves the clock on, and the pacer's waits
// move it on too instead of sleeping.
#include "engine/base/VFramePacer.h"
#include "engine/base/VHighResCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int64_t kMillisecond = 1000000;

class VFramePacerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VHighResCounter::SetSource([this] { return m_now; });
    }
    void TearDown() override { VHighResCounter::SetSource({}); }

    // Runs one frame per entry of work (in milliseconds), each ended by the pacer; the waits it
    // asked for, in milliseconds.
    std::vector<int64_t> Run(VFramePacer& pacer, const std::vector<int64_t>& work)
    {
        std::vector<int64_t> waits;
        m_pWaits = &waits;
        for (int64_t ms : work) {
            m_now += ms * kMillisecond;
            pacer.EndFrame();
        }
        m_pWaits = nullptr;
        return waits;
    }

    VFramePacer MakePacer()
    {
        return VFramePacer([this](int64_t ns) {
            m_now += ns;
            if (m_pWaits)
                m_pWaits->push_back(ns / kMillisecond);
        });
    }

    int64_t m_now = 1000 * kMillisecond;
    std::vector<int64_t>* m_pWaits = nullptr;
};

TEST_F(VFramePacerTest, EachFrameEndsAPeriodAfterTheOneBefore)
{
    struct Case
    {
        const char* what;
        int rate;
        std::vector<int64_t> work;
        std::vector<int64_t> waits;
    };
    const Case cases[] = {
        {"short frames wait out their period", 50, {5, 5, 5}, {15, 15}},
        {"a late frame shortens the next wait", 50, {5, 30, 5, 5}, {5, 15}},
        {"a stall starts the count afresh", 50, {5, 2000, 5, 5}, {15, 15}},
        {"frames slower than the cap never wait", 50, {30, 30, 30, 30, 30}, {}},
        {"no cap", 0, {1, 1, 1}, {}},
        {"a rate below zero is no cap", -60, {1, 1, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VFramePacer pacer = MakePacer();
        pacer.SetRate(c.rate);
        EXPECT_EQ(Run(pacer, c.work), c.waits);
    }
}

TEST_F(VFramePacerTest, TheRateHoldsOverManyFrames)
{
    VFramePacer pacer = MakePacer();
    pacer.SetRate(60);
    EXPECT_EQ(pacer.GetRate(), 60);
    Run(pacer, {1});
    const int64_t start = m_now;
    Run(pacer, std::vector<int64_t>(600, 3));
    // Ten seconds, give or take what the period's rounding to whole nanoseconds loses.
    EXPECT_NEAR(double(m_now - start), 10000.0 * kMillisecond, 1.0 * kMillisecond);
}

TEST_F(VFramePacerTest, ANewRateStartsTheCountAgain)
{
    VFramePacer pacer = MakePacer();
    pacer.SetRate(50);
    Run(pacer, {5, 5});
    pacer.SetRate(25);
    // The frame right after the change only starts the count; the next waits out 40 ms.
    EXPECT_EQ(Run(pacer, {500, 10}), std::vector<int64_t>{30});
}

} // namespace
