// Short English names for the control codes of VInputCodes.h, shown to the player in the
// controls menu and used by test scripts that press keys by name.
#pragma once

class VKeyNames
{
public:
    // "Escape", "F8", "A", "Left mouse button"; null for an unassigned or out-of-range code.
    static const char* GetName(int code);
    // The reverse, ignoring case; VINPUT_NONE for an unknown or null name.
    static int FindCode(const char* szName);
};
