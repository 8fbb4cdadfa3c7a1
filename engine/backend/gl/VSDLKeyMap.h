// Translates SDL's physical key and mouse-button numbers into the engine's control codes, so
// that a binding follows the key's place on the keyboard whatever the layout prints on it.
#pragma once

class VSDLKeyMap
{
public:
    // The control code of an SDL scancode; VINPUT_NONE for keys the engine has no code for.
    static int KeyCode(int iScancode);
    // The control code of an SDL mouse button (1 left, 2 middle, 3 right); VINPUT_NONE otherwise.
    static int MouseButtonCode(int iButton);
};
