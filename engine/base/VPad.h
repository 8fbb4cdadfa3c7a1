// The engine's pad 0: buttons, stick halves, triggers and the cross in the pad range of
// VInputCodes.h, as held states or analog values from 0 to 1. The back-end or a test script
// writes it; input maps read it like the keyboard.
#pragma once

#include "engine/base/VInputDevice.h"

class VPad : public VInputDevice
{
public:
    VPad();

    static bool IsPadCode(int code) { return code >= VINPUT_PAD_FIRST && code <= VINPUT_PAD_LAST; }

    // Codes outside the pad range are ignored.
    void SetControlState(int code, float value) override;
};
