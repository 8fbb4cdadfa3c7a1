/*
 * Ties the numeric codes of mouse, keyboard and pad controls to the names shown to the player.
 * Compile-time checks fix the numbers, and the tests then go through VKeyNames both ways: from
 * code to name with GetName() and back with FindCode(). Codes that belong to no control must give
 * null, so the gaps in the numbering are tested as closely as the names.
 */
#include "engine/base/VKeyNames.h"
#include "engine/base/VInputCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Saved bindings and the game's key tables use these numbers, so they may never move.
static_assert(VMOUSE_BUTTON_LEFT == 31 && VMOUSE_BUTTON_MIDDLE == 32 && VMOUSE_BUTTON_RIGHT == 33);
// Code 36, between the wheel and the axes, is left unassigned, and a test below expects it to have
// no name.
static_assert(VMOUSE_WHEEL_UP == 34 && VMOUSE_WHEEL_DOWN == 35);
static_assert(VMOUSE_AXIS_X_POS == 37 && VMOUSE_AXIS_Y_POS == 38 && VMOUSE_AXIS_X_NEG == 39 &&
              VMOUSE_AXIS_Y_NEG == 40);
static_assert(VKEY_LSHIFT == 64 && VKEY_RWIN == 71 && VKEY_MENU == 72 && VKEY_NUMLOCK == 87);
static_assert(VKEY_ESCAPE == 89 && VKEY_UP == 90 && VKEY_DOWN == 91 && VKEY_LEFT == 92 && VKEY_RIGHT == 93);
static_assert(VKEY_F1 == 94 && VKEY_F8 == 101 && VKEY_F12 == 105);
static_assert(VKEY_KP_0 == 106 && VKEY_KP_9 == 115 && VKEY_KP_MULTIPLY == 116 && VKEY_KP_ENTER == 121);
static_assert(VKEY_A == 127 && VKEY_D == 130 && VKEY_E == 131 && VKEY_S == 145 && VKEY_W == 149 &&
              VKEY_Z == 152);
static_assert(VKEY_0 == 153 && VKEY_9 == 162 && VKEY_MINUS == 163 && VKEY_SLASH == 173);
// The keyboard range runs on to 210, well past VKEY_SLASH at 173, and the pad codes follow
// directly at 211.
static_assert(VINPUT_KEYBOARD_FIRST == 64 && VINPUT_KEYBOARD_LAST == 210);
static_assert(VPAD_BUTTON_1 == 211 && VPAD_BUTTON_16 == 226 && VPAD_LEFT_X_POS == 227 &&
              VPAD_TRIGGER_LEFT == 235 && VPAD_DPAD_UP == 237 && VINPUT_PAD_LAST == 240);
// Escape is 89, so the offset has to be 62: 89 - 62 = 27.
static_assert(VKEY_ESCAPE - VINPUT_KEY_EVENT_OFFSET == 27);

TEST(VKeyNamesTest, NamesTheControlsShownToThePlayer)
{
    struct Case
    {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {VMOUSE_BUTTON_LEFT, "Left mouse button"},
        {VMOUSE_BUTTON_RIGHT, "Right mouse button"},
        {VMOUSE_WHEEL_DOWN, "Mouse wheel down"},
        {VMOUSE_AXIS_Y_NEG, "Mouse Y-"},
        {VKEY_LSHIFT, "Left Shift"},
        {VKEY_ESCAPE, "Escape"},
        {VKEY_DELETE, "Delete"},
        {VKEY_F1, "F1"},
        {VKEY_F8, "F8"},
        {VKEY_F12, "F12"},
        {VKEY_KP_0, "Keypad 0"},
        {VKEY_KP_9, "Keypad 9"},
        {VKEY_KP_ENTER, "Keypad Enter"},
        {VKEY_A, "A"},
        {VKEY_W, "W"},
        {VKEY_Z, "Z"},
        {VKEY_0, "0"},
        {VKEY_9, "9"},
        {VKEY_BACKSLASH, "\\"},
        {VKEY_SLASH, "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Must stop the test on null, because EXPECT_STREQ alone would report a mismatch without
        // showing that the code has no name at all.
        ASSERT_NE(VKeyNames::GetName(c.code), nullptr);
        EXPECT_STREQ(VKeyNames::GetName(c.code), c.name);
    }
}

TEST(VKeyNamesTest, NamesThePadControls)
{
    struct Case
    {
        int code;
        const char* name;
    };
    // The sticks are named by the way they are pushed, and a negative Y is up.
    const Case cases[] = {
        {VPAD_BUTTON_1, "Pad button 1"},           {VPAD_BUTTON_16, "Pad button 16"},
        {VPAD_LEFT_X_NEG, "Pad left stick left"},  {VPAD_RIGHT_Y_NEG, "Pad right stick up"},
        {VPAD_TRIGGER_RIGHT, "Pad right trigger"}, {VPAD_DPAD_RIGHT, "Pad right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_NE(VKeyNames::GetName(c.code), nullptr);
        EXPECT_STREQ(VKeyNames::GetName(c.code), c.name);
    }
    // The pad block has no gaps, so every code from first to last needs a name and the one after
    // it has none.
    for (int code = VINPUT_PAD_FIRST; code <= VINPUT_PAD_LAST; ++code)
        EXPECT_NE(VKeyNames::GetName(code), nullptr) << code;
    EXPECT_EQ(VKeyNames::GetName(VINPUT_PAD_LAST + 1), nullptr);
}

TEST(VKeyNamesTest, UnassignedAndOutOfRangeCodesHaveNoName)
{
    // Takes in the gaps between the groups as well as codes outside the table. 174 and 210 lie
    // within the keyboard range and still have no name.
    const int codes[] = {-5,  VINPUT_NONE,          0,     30, 36, 41, 88, 122, 126, 174,
                         210, VINPUT_CONTROL_COUNT, 100000};
    for (int code : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(VKeyNames::GetName(code), nullptr);
    }
}

TEST(VKeyNamesTest, EveryAssignedKeyboardCodeHasAName)
{
    // Walks codes 64 to 173. Comparing the two conditions catches errors both ways: an assigned
    // key without a name, and a name given to one of the gaps at 88 and 122 to 126.
    for (int code = VKEY_LSHIFT; code <= VKEY_SLASH; ++code) {
        const bool unassigned = code == 88 || (code >= 122 && code <= 126);
        SCOPED_TRACE(code);
        EXPECT_EQ(VKeyNames::GetName(code) == nullptr, unassigned);
    }
}

TEST(VKeyNamesTest, EveryNameIsUniqueAndFindsItsCodeInAnyCase)
{
    std::set<std::string> seen;
    for (int code = 0; code < VINPUT_CONTROL_COUNT; ++code) {
        const char* name = VKeyNames::GetName(code);
        if (!name)
            continue;
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name";
        // Names must also differ for the lookup, which ignores case: if two codes had names it
        // takes as equal, it would return the same code for both and one of them would fail here.
        EXPECT_EQ(VKeyNames::FindCode(name), code);
    }
    EXPECT_EQ(VKeyNames::FindCode("page down"), VKEY_PAGEDOWN);
    // An unknown name and a null pointer both give VINPUT_NONE, which itself has no name, so a
    // failed lookup cannot be mistaken for a real control.
    EXPECT_EQ(VKeyNames::FindCode("No such key"), VINPUT_NONE);
    EXPECT_EQ(VKeyNames::FindCode(""), VINPUT_NONE);
    EXPECT_EQ(VKeyNames::FindCode(nullptr), VINPUT_NONE);
}

} // namespace
