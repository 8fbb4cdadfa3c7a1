/*
 * Turns a hat's raw angle into a value, with separate cases for centred and straight up.
 */
#include "game/core/input/DirectionalControl.h"

void DirectionalControl::Update(int iRaw)
{
    JoystickControl::Update(iRaw);
    // Masked, so 65535 and -1 both count as centred.
    if ((iRaw & CENTRED_MASK) == CENTRED_MASK)
        value = 0.0f;
    else if (iRaw == 0)
        value = FULL_TURN / float(divisor);
    else
        value = float(iRaw) / float(divisor);
}
