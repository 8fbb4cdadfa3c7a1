/*
 * Checks the nanosecond counter on its real clock and on a source supplied by a test.
 */
#include "engine/base/VHighResCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(VHighResCounterTest, CountsNanosecondsOfAMonotonicClock)
{
    EXPECT_EQ(VHighResCounter::GetFrequency(), 1000000000);
    const int64_t first = VHighResCounter::GetCounter();
    const int64_t second = VHighResCounter::GetCounter();
    EXPECT_GT(first, 0);
    EXPECT_GE(second, first);
}

TEST(VHighResCounterTest, ATestSourceDrivesItUntilCleared)
{
    int64_t fakeNow = 42;
    VHighResCounter::SetSource([&fakeNow] { return fakeNow; });
    EXPECT_EQ(VHighResCounter::GetCounter(), 42);
    fakeNow = 7000;
    EXPECT_EQ(VHighResCounter::GetCounter(), 7000);

    // The source is shared by the whole process and the lambda refers to a local variable, so it
    // must be cleared before this test returns.
    VHighResCounter::SetSource({});
    const int64_t real = VHighResCounter::GetCounter();
    EXPECT_NE(real, 7000);
    EXPECT_GE(VHighResCounter::GetCounter(), real);
}

} // namespace
