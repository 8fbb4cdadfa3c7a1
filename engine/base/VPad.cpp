/*
 * Names the device and lets only pad codes through to the live state.
 */
#include "engine/base/VPad.h"

VPad::VPad() : VInputDevice("Pad 0") {}

void VPad::SetControlState(int code, float value)
{
    if (IsPadCode(code))
        WriteLive(code, value);
}
