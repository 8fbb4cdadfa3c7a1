// The key codes dialogs receive in OnKeyPressed: the characters' codes where there is one
// (Escape 27, Return 13), codes above 255 for the keys without.
#pragma once

class VGUIKeys
{
public:
    static constexpr int NONE = 0;
    static constexpr int BACKSPACE = 8;
    static constexpr int TAB = 9;
    static constexpr int RETURN = 13;
    static constexpr int ESCAPE = 27;
    static constexpr int SPACE = 32;
    static constexpr int DEL = 127;
    static constexpr int LEFT = 256;
    static constexpr int RIGHT = 257;
    static constexpr int UP = 258;
    static constexpr int DOWN = 259;
    static constexpr int HOME = 260;
    static constexpr int END = 261;
    static constexpr int PAGE_UP = 262;
    static constexpr int PAGE_DOWN = 263;
    static constexpr int F1 = 264; // F1 to F12 follow on

    // The dialog code of an engine key code (VInputCodes.h): letters as upper-case characters,
    // digits as digits; NONE for keys dialogs are not told of (modifiers, the pad, the mouse).
    static int FromInputCode(int iInputCode);
};
