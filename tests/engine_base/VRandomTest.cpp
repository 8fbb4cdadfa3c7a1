/*
 * Pins the random generator to exact sequences, so that a given seed yields the same numbers on
 * every run. The generator's state is shared by all callers, which is why the tests seed it before
 * they draw.
 */
#include "engine/base/VRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reseeds the shared generator, so whatever was drawn before has no effect on the result.
std::vector<int> Draw(unsigned seed, int count)
{
    VRandom::Seed(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(VRandom::Rand());
    return values;
}

TEST(VRandomTest, SeedOneGivesTheClassicSequence)
{
    const std::vector<int> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    EXPECT_EQ(Draw(1, 10), expected);
    EXPECT_EQ(Draw(VRandom::DEFAULT_SEED, 10), expected);
}

TEST(VRandomTest, ASeedRepeatsItsSequence)
{
    EXPECT_EQ(Draw(12345, 5), (std::vector<int>{7584, 19164, 25795, 22125, 5828}));
    EXPECT_EQ(Draw(12345, 100), Draw(12345, 100));
    EXPECT_NE(Draw(12345, 100), Draw(12346, 100));
}

TEST(VRandomTest, StaysInTheCRandRangeAndReachesBothEnds)
{
    EXPECT_EQ(VRandom::MAX, 32767);
    EXPECT_EQ(VRAND_MAX, 32767);
    VRandom::Seed(1);
    bool sawZero = false;
    bool sawMax = false;
    // 100000 draws over 32768 possible values are about three for each. The fixed seed makes the
    // outcome repeatable, not a matter of luck.
    for (int i = 0; i < 100000; ++i) {
        const int value = VRandom::Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, VRandom::MAX);
        sawZero = sawZero || value == 0;
        sawMax = sawMax || value == VRandom::MAX;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawMax);
}

TEST(VRandomTest, RandFloatIsRandOverTheMaximum)
{
    // Replays seed 99, so each float can be checked against the integer drawn at the same place.
    const std::vector<int> ints = Draw(99, 50);
    VRandom::Seed(99);
    for (int value : ints) {
        const float f = VRandom::RandFloat();
        EXPECT_FLOAT_EQ(f, static_cast<float>(value) / 32767.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
}

} // namespace
