/*
 * Reads 1 while any bit of mask is set in the raw state, otherwise 0.
 */
#include "game/core/input/ButtonControl.h"

void ButtonControl::Update(int iRaw)
{
    JoystickControl::Update(iRaw);
    value = (iRaw & mask) != 0 ? 1.0f : 0.0f;
}
