/*
 * Checks the length and speed conversions in each direction and as a round trip, over tables that
 * include zero and negative values.
 */
#include "engine/base/VUnits.h"

#include <gtest/gtest.h>

namespace {

TEST(VUnits, LengthsAndSpeedsConvertBothWays)
{
    const struct
    {
        // One metre is 100 centimetres, so 2500 gives 25, and the sign is kept.
        float fCentimetres, fMetres;
    } lengths[] = {{0.0f, 0.0f}, {100.0f, 1.0f}, {2500.0f, 25.0f}, {-35.0f, -0.35f}, {1.0e6f, 1.0e4f}};
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.fCentimetres);
        EXPECT_FLOAT_EQ(VUnits::ToMetres(c.fCentimetres), c.fMetres);
        EXPECT_FLOAT_EQ(VUnits::ToCentimetres(c.fMetres), c.fCentimetres);
        EXPECT_FLOAT_EQ(VUnits::ToCentimetres(VUnits::ToMetres(c.fCentimetres)), c.fCentimetres);
    }
    const struct
    {
        // The factor is 3.6: 50 km/h divided by 3.6 is 13.888889 m/s, rounded to a float.
        float fKmh, fMetresPerSecond;
    } speeds[] = {{0.0f, 0.0f}, {36.0f, 10.0f}, {50.0f, 13.888889f}, {80.0f, 22.222222f}, {-18.0f, -5.0f}};
    for (const auto& c : speeds) {
        SCOPED_TRACE(c.fKmh);
        EXPECT_FLOAT_EQ(VUnits::KmhToMetresPerSecond(c.fKmh), c.fMetresPerSecond);
        EXPECT_FLOAT_EQ(VUnits::MetresPerSecondToKmh(c.fMetresPerSecond), c.fKmh);
        EXPECT_FLOAT_EQ(VUnits::MetresPerSecondToKmh(VUnits::KmhToMetresPerSecond(c.fKmh)), c.fKmh);
    }
}

} // namespace
