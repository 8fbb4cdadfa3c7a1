// SDL's controller hat as the engine reads it.
#include "engine/backend/gl/VSDLJoystick.h"
#include "engine/base/VJoystick.h"

#include <gtest/gtest.h>

namespace {

TEST(VSDLJoystickTest, HatBitsBecomeAnglesInHundredthsOfADegree)
{
    struct Case
    {
        unsigned char bits;
        int angle;
    };
    const Case cases[] = {
        {0x00, VJoystick::HAT_CENTRED},
        {0x01, 0},
        {0x03, 4500},
        {0x02, 9000},
        {0x06, 13500},
        {0x04, 18000},
        {0x0C, 22500},
        {0x08, 27000},
        {0x09, 31500},
        {0x05, VJoystick::HAT_CENTRED}, // up and down at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.bits));
        EXPECT_EQ(VSDLJoystick::HatAngle(c.bits), c.angle);
    }
}

} // namespace
