/*
 * Keeps the raw reading; value changes only in Reset or subclasses.
 */
#include "game/core/input/JoystickControl.h"

void JoystickControl::Reset()
{
    value = 0.0f;
    rawValue = 0;
}

void JoystickControl::Update(int iRaw)
{
    rawValue = iRaw;
}
