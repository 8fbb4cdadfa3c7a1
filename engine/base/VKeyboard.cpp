#include "engine/base/VKeyboard.h"

VKeyboard::VKeyboard() : VInputDevice("Keyboard") {}

void VKeyboard::SetControlState(int code, float value)
{
    if (IsKeyCode(code))
        WriteLive(code, value);
}

void VKeyboard::SetKeyDown(int code, bool down)
{
    SetControlState(code, down ? 1.0f : 0.0f);
}
