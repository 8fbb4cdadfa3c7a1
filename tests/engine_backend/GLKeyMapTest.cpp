// SDL's key and mouse-button numbers as the window back-end hands them to the input devices.
#include "engine/backend/gl/VSDLKeyMap.h"
#include "engine/base/VInputCodes.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_scancode.h>

#include <gtest/gtest.h>

namespace {

// One expected translation. The code is a plain number, so a row can name a constant or pin its
// value: F8 appears once as VKEY_F8 and once as 101, and both rows must hold.
struct KeyCase
{
    int scancode; // not SDL_Scancode: the table holds numbers outside that enumeration too
    int code;
};

// Empty on purpose: it only carries the parameter type, so that the mapped and the unmapped list
// below can run the same test body.
class GLKeyMapTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(GLKeyMapTest, ScancodeGivesTheEngineKeyCode)
{
    // The scancode is added to the message because the parameter's position in the list does not
    // tell which key failed.
    EXPECT_EQ(VSDLKeyMap::KeyCode(GetParam().scancode), GetParam().code)
        << "scancode " << GetParam().scancode;
}

// The ends of every run and the keys the game binds by number (Escape 89, Up 90, W 149, F8).
INSTANTIATE_TEST_SUITE_P(
    Keys, GLKeyMapTest,
    ::testing::Values(
        KeyCase{SDL_SCANCODE_A, VKEY_A}, KeyCase{SDL_SCANCODE_W, 149}, KeyCase{SDL_SCANCODE_Z, VKEY_Z},
        KeyCase{SDL_SCANCODE_1, VKEY_1}, KeyCase{SDL_SCANCODE_9, VKEY_9}, KeyCase{SDL_SCANCODE_0, VKEY_0},
        KeyCase{SDL_SCANCODE_F1, VKEY_F1}, KeyCase{SDL_SCANCODE_F8, VKEY_F8}, KeyCase{SDL_SCANCODE_F8, 101},
        KeyCase{SDL_SCANCODE_F12, VKEY_F12}, KeyCase{SDL_SCANCODE_ESCAPE, 89},
        KeyCase{SDL_SCANCODE_RETURN, VKEY_ENTER}, KeyCase{SDL_SCANCODE_SPACE, VKEY_SPACE},
        KeyCase{SDL_SCANCODE_BACKSPACE, VKEY_BACKSPACE}, KeyCase{SDL_SCANCODE_TAB, VKEY_TAB},
        KeyCase{SDL_SCANCODE_UP, 90}, KeyCase{SDL_SCANCODE_DOWN, VKEY_DOWN},
        KeyCase{SDL_SCANCODE_LEFT, VKEY_LEFT}, KeyCase{SDL_SCANCODE_RIGHT, VKEY_RIGHT},
        KeyCase{SDL_SCANCODE_PAGEUP, VKEY_PAGEUP}, KeyCase{SDL_SCANCODE_PAGEDOWN, VKEY_PAGEDOWN},
        KeyCase{SDL_SCANCODE_HOME, VKEY_HOME}, KeyCase{SDL_SCANCODE_END, VKEY_END},
        KeyCase{SDL_SCANCODE_INSERT, VKEY_INSERT}, KeyCase{SDL_SCANCODE_DELETE, VKEY_DELETE},
        KeyCase{SDL_SCANCODE_LSHIFT, VKEY_LSHIFT}, KeyCase{SDL_SCANCODE_RSHIFT, VKEY_RSHIFT},
        KeyCase{SDL_SCANCODE_LCTRL, VKEY_LCTRL}, KeyCase{SDL_SCANCODE_RCTRL, VKEY_RCTRL},
        KeyCase{SDL_SCANCODE_LALT, VKEY_LALT}, KeyCase{SDL_SCANCODE_RALT, VKEY_RALT},
        KeyCase{SDL_SCANCODE_LGUI, VKEY_LWIN}, KeyCase{SDL_SCANCODE_RGUI, VKEY_RWIN},
        KeyCase{SDL_SCANCODE_APPLICATION, VKEY_MENU}, KeyCase{SDL_SCANCODE_CAPSLOCK, VKEY_CAPSLOCK},
        KeyCase{SDL_SCANCODE_KP_0, VKEY_KP_0}, KeyCase{SDL_SCANCODE_KP_1, VKEY_KP_1},
        KeyCase{SDL_SCANCODE_KP_9, VKEY_KP_9}, KeyCase{SDL_SCANCODE_KP_PERIOD, VKEY_KP_PERIOD},
        KeyCase{SDL_SCANCODE_KP_ENTER, VKEY_KP_ENTER}, KeyCase{SDL_SCANCODE_KP_PLUS, VKEY_KP_PLUS},
        KeyCase{SDL_SCANCODE_KP_MINUS, VKEY_KP_MINUS}, KeyCase{SDL_SCANCODE_KP_MULTIPLY, VKEY_KP_MULTIPLY},
        KeyCase{SDL_SCANCODE_KP_DIVIDE, VKEY_KP_DIVIDE}, KeyCase{SDL_SCANCODE_NUMLOCKCLEAR, VKEY_NUMLOCK},
        KeyCase{SDL_SCANCODE_COMMA, VKEY_COMMA}, KeyCase{SDL_SCANCODE_PERIOD, VKEY_PERIOD},
        KeyCase{SDL_SCANCODE_MINUS, VKEY_MINUS}, KeyCase{SDL_SCANCODE_GRAVE, VKEY_GRAVE},
        KeyCase{SDL_SCANCODE_PAUSE, VKEY_PAUSE}, KeyCase{SDL_SCANCODE_PRINTSCREEN, VKEY_PRINTSCREEN}));

// Keys without an engine code, and numbers outside SDL's range, read as nothing.
INSTANTIATE_TEST_SUITE_P(Unmapped, GLKeyMapTest,
                         ::testing::Values(KeyCase{SDL_SCANCODE_UNKNOWN, VINPUT_NONE},
                                           KeyCase{SDL_SCANCODE_F13, VINPUT_NONE},
                                           KeyCase{SDL_SCANCODE_MUTE, VINPUT_NONE}, KeyCase{-1, VINPUT_NONE},
                                           KeyCase{SDL_NUM_SCANCODES, VINPUT_NONE}));

// The lists above check chosen keys; this one walks SDL's whole scancode range, so a key added to
// the map with a code already in use is found without a row of its own.
TEST(GLKeyMap, EveryMappedScancodeLandsOnADistinctKeyboardCode)
{
    // Indexed by engine code, not by scancode, and false until some scancode has claimed the code.
    bool seen[VINPUT_CONTROL_COUNT] = {};
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const int code = VSDLKeyMap::KeyCode(scancode);
        // Many scancodes share VINPUT_NONE, so they are left out before the check for duplicates,
        // which would otherwise report each one after the first.
        if (code == VINPUT_NONE)
            continue;
        // These two end the test at once instead of going on, because the code is used as an index
        // into seen just below and must be within the keyboard's range first.
        ASSERT_GE(code, VINPUT_KEYBOARD_FIRST) << "scancode " << scancode;
        ASSERT_LE(code, VINPUT_KEYBOARD_LAST) << "scancode " << scancode;
        // A duplicate does not end the walk, so one run lists them all. The scancode printed is
        // the later of the two that share the code.
        EXPECT_FALSE(seen[code]) << "code " << code << " given twice, again by scancode " << scancode;
        seen[code] = true;
    }
}

TEST(GLKeyMap, MouseButtonsGiveTheEngineButtonCodes)
{
    // The two extra buttons have no engine code and must read as nothing, not as one of the three
    // known buttons. SDL counts its buttons from 1, so 0 is no button at all.
    const struct
    {
        int button;
        int code;
    } cases[] = {{SDL_BUTTON_LEFT, VMOUSE_BUTTON_LEFT},
                 {SDL_BUTTON_MIDDLE, VMOUSE_BUTTON_MIDDLE},
                 {SDL_BUTTON_RIGHT, VMOUSE_BUTTON_RIGHT},
                 {SDL_BUTTON_X1, VINPUT_NONE},
                 {SDL_BUTTON_X2, VINPUT_NONE},
                 {0, VINPUT_NONE}};
    for (const auto& c : cases)
        EXPECT_EQ(VSDLKeyMap::MouseButtonCode(c.button), c.code) << "button " << c.button;
}

} // namespace
