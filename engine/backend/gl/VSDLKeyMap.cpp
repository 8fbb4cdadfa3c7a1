/*
 * Turns SDL scancodes and mouse buttons into engine codes. The key runs are expanded once into an
 * array with a slot for each scancode, so that a key lookup is a bounds check and an index, while
 * mouse buttons go through a switch. On both paths a number without a mapping gives VINPUT_NONE.
 */
#include "engine/backend/gl/VSDLKeyMap.h"

#include "engine/base/VInputCodes.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_scancode.h>

#include <array>

namespace {

// Consecutive scancodes that map onto consecutive control codes; a single key is a run of one.
struct KeyRun
{
    // Scancode first + i gets code + i for i from 0 to count - 1. In the F1 run of 12, F3 is i = 2
    // and gets VKEY_F1 + 2.
    SDL_Scancode first;
    int code;
    int count;
};

// SDL places 0 after 9, on the main row and on the keypad, so zero has a run of its own. A run
// longer than one needs both numberings to stay consecutive over its whole length.
constexpr KeyRun kKeyRuns[] = {
    {SDL_SCANCODE_A, VKEY_A, 26},
    {SDL_SCANCODE_1, VKEY_1, 9},
    {SDL_SCANCODE_0, VKEY_0, 1},
    {SDL_SCANCODE_F1, VKEY_F1, 12},
    {SDL_SCANCODE_KP_1, VKEY_KP_1, 9},
    {SDL_SCANCODE_KP_0, VKEY_KP_0, 1},
    {SDL_SCANCODE_KP_PERIOD, VKEY_KP_PERIOD, 1},
    {SDL_SCANCODE_KP_DIVIDE, VKEY_KP_DIVIDE, 1},
    {SDL_SCANCODE_KP_MULTIPLY, VKEY_KP_MULTIPLY, 1},
    {SDL_SCANCODE_KP_MINUS, VKEY_KP_MINUS, 1},
    {SDL_SCANCODE_KP_PLUS, VKEY_KP_PLUS, 1},
    {SDL_SCANCODE_KP_ENTER, VKEY_KP_ENTER, 1},
    {SDL_SCANCODE_NUMLOCKCLEAR, VKEY_NUMLOCK, 1},
    {SDL_SCANCODE_RETURN, VKEY_ENTER, 1},
    {SDL_SCANCODE_ESCAPE, VKEY_ESCAPE, 1},
    {SDL_SCANCODE_BACKSPACE, VKEY_BACKSPACE, 1},
    {SDL_SCANCODE_TAB, VKEY_TAB, 1},
    {SDL_SCANCODE_SPACE, VKEY_SPACE, 1},
    {SDL_SCANCODE_MINUS, VKEY_MINUS, 1},
    {SDL_SCANCODE_EQUALS, VKEY_EQUALS, 1},
    {SDL_SCANCODE_LEFTBRACKET, VKEY_LBRACKET, 1},
    {SDL_SCANCODE_RIGHTBRACKET, VKEY_RBRACKET, 1},
    {SDL_SCANCODE_BACKSLASH, VKEY_BACKSLASH, 1},
    {SDL_SCANCODE_SEMICOLON, VKEY_SEMICOLON, 1},
    {SDL_SCANCODE_APOSTROPHE, VKEY_APOSTROPHE, 1},
    {SDL_SCANCODE_GRAVE, VKEY_GRAVE, 1},
    {SDL_SCANCODE_COMMA, VKEY_COMMA, 1},
    {SDL_SCANCODE_PERIOD, VKEY_PERIOD, 1},
    {SDL_SCANCODE_SLASH, VKEY_SLASH, 1},
    {SDL_SCANCODE_CAPSLOCK, VKEY_CAPSLOCK, 1},
    {SDL_SCANCODE_PRINTSCREEN, VKEY_PRINTSCREEN, 1},
    {SDL_SCANCODE_SCROLLLOCK, VKEY_SCROLLLOCK, 1},
    {SDL_SCANCODE_PAUSE, VKEY_PAUSE, 1},
    {SDL_SCANCODE_INSERT, VKEY_INSERT, 1},
    {SDL_SCANCODE_DELETE, VKEY_DELETE, 1},
    {SDL_SCANCODE_HOME, VKEY_HOME, 1},
    {SDL_SCANCODE_END, VKEY_END, 1},
    {SDL_SCANCODE_PAGEUP, VKEY_PAGEUP, 1},
    {SDL_SCANCODE_PAGEDOWN, VKEY_PAGEDOWN, 1},
    {SDL_SCANCODE_UP, VKEY_UP, 1},
    {SDL_SCANCODE_DOWN, VKEY_DOWN, 1},
    {SDL_SCANCODE_LEFT, VKEY_LEFT, 1},
    {SDL_SCANCODE_RIGHT, VKEY_RIGHT, 1},
    {SDL_SCANCODE_LSHIFT, VKEY_LSHIFT, 1},
    {SDL_SCANCODE_RSHIFT, VKEY_RSHIFT, 1},
    {SDL_SCANCODE_LCTRL, VKEY_LCTRL, 1},
    {SDL_SCANCODE_RCTRL, VKEY_RCTRL, 1},
    {SDL_SCANCODE_LALT, VKEY_LALT, 1},
    {SDL_SCANCODE_RALT, VKEY_RALT, 1},
    {SDL_SCANCODE_LGUI, VKEY_LWIN, 1},
    {SDL_SCANCODE_RGUI, VKEY_RWIN, 1},
    {SDL_SCANCODE_APPLICATION, VKEY_MENU, 1},
};

using KeyTable = std::array<int, SDL_NUM_SCANCODES>;

KeyTable BuildKeyTable()
{
    KeyTable table;
    // A default-initialised std::array of int holds indeterminate values, so the fill must come
    // before the runs; it also gives scancodes outside the runs their answer.
    table.fill(VINPUT_NONE);
    for (const KeyRun& run : kKeyRuns)
        for (int i = 0; i < run.count; ++i)
            table[static_cast<size_t>(run.first + i)] = run.code + i;
    return table;
}

} // namespace

int VSDLKeyMap::KeyCode(int iScancode)
{
    // Built on the first call and kept for the rest of the process; C++ has one thread initialise
    // it while others wait.
    static const KeyTable table = BuildKeyTable();
    // Checked before the cast, which would turn a negative scancode into a huge index.
    if (iScancode < 0 || iScancode >= SDL_NUM_SCANCODES)
        return VINPUT_NONE;
    return table[static_cast<size_t>(iScancode)];
}

int VSDLKeyMap::MouseButtonCode(int iButton)
{
    switch (iButton) {
    case SDL_BUTTON_LEFT:
        return VMOUSE_BUTTON_LEFT;
    case SDL_BUTTON_MIDDLE:
        return VMOUSE_BUTTON_MIDDLE;
    case SDL_BUTTON_RIGHT:
        return VMOUSE_BUTTON_RIGHT;
    // SDL's extra buttons, X1 and X2, end up here too.
    default:
        return VINPUT_NONE;
    }
}
