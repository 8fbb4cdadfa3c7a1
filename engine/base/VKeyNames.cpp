/*
 * Turns control codes into display names and back through one table with a slot per code. The
 * table is built on first use from two lists, single codes and runs of consecutive codes, and is
 * not changed afterwards. A lookup by code is a plain index, while a lookup by name walks the
 * table from code 0 up. A slot that neither list fills stays empty, and both lookups treat it as
 * having no name.
 */
#include "engine/base/VKeyNames.h"

#include "engine/base/VInputCodes.h"
#include "engine/base/VStringUtil.h"

#include <array>
#include <string>

namespace {

struct NamedCode
{
    int code;
    const char* name;
};

constexpr NamedCode kNamedCodes[] = {
    {VMOUSE_BUTTON_LEFT, "Left mouse button"},
    {VMOUSE_BUTTON_MIDDLE, "Middle mouse button"},
    {VMOUSE_BUTTON_RIGHT, "Right mouse button"},
    {VMOUSE_WHEEL_UP, "Mouse wheel up"},
    {VMOUSE_WHEEL_DOWN, "Mouse wheel down"},
    {VMOUSE_AXIS_X_POS, "Mouse X+"},
    {VMOUSE_AXIS_Y_POS, "Mouse Y+"},
    {VMOUSE_AXIS_X_NEG, "Mouse X-"},
    {VMOUSE_AXIS_Y_NEG, "Mouse Y-"},
    {VKEY_LSHIFT, "Left Shift"},
    {VKEY_RSHIFT, "Right Shift"},
    {VKEY_LCTRL, "Left Ctrl"},
    {VKEY_RCTRL, "Right Ctrl"},
    {VKEY_LALT, "Left Alt"},
    {VKEY_RALT, "Right Alt"},
    {VKEY_LWIN, "Left Windows"},
    {VKEY_RWIN, "Right Windows"},
    {VKEY_MENU, "Menu"},
    {VKEY_BACKSPACE, "Backspace"},
    {VKEY_TAB, "Tab"},
    {VKEY_ENTER, "Enter"},
    {VKEY_PAUSE, "Pause"},
    {VKEY_CAPSLOCK, "Caps Lock"},
    {VKEY_SPACE, "Space"},
    {VKEY_PAGEUP, "Page Up"},
    {VKEY_PAGEDOWN, "Page Down"},
    {VKEY_END, "End"},
    {VKEY_HOME, "Home"},
    {VKEY_INSERT, "Insert"},
    {VKEY_DELETE, "Delete"},
    {VKEY_PRINTSCREEN, "Print Screen"},
    {VKEY_SCROLLLOCK, "Scroll Lock"},
    {VKEY_NUMLOCK, "Num Lock"},
    {VKEY_ESCAPE, "Escape"},
    {VKEY_UP, "Up"},
    {VKEY_DOWN, "Down"},
    {VKEY_LEFT, "Left"},
    {VKEY_RIGHT, "Right"},
    {VKEY_KP_MULTIPLY, "Keypad *"},
    {VKEY_KP_PLUS, "Keypad +"},
    {VKEY_KP_MINUS, "Keypad -"},
    {VKEY_KP_PERIOD, "Keypad ."},
    {VKEY_KP_DIVIDE, "Keypad /"},
    {VKEY_KP_ENTER, "Keypad Enter"},
    {VKEY_MINUS, "-"},
    {VKEY_EQUALS, "="},
    {VKEY_LBRACKET, "["},
    {VKEY_RBRACKET, "]"},
    {VKEY_SEMICOLON, ";"},
    {VKEY_APOSTROPHE, "'"},
    {VKEY_GRAVE, "`"},
    {VKEY_BACKSLASH, "\\"},
    {VKEY_COMMA, ","},
    {VKEY_PERIOD, "."},
    {VKEY_SLASH, "/"},
    {VPAD_LEFT_X_POS, "Pad left stick right"},
    {VPAD_LEFT_X_NEG, "Pad left stick left"},
    {VPAD_LEFT_Y_POS, "Pad left stick down"},
    {VPAD_LEFT_Y_NEG, "Pad left stick up"},
    {VPAD_RIGHT_X_POS, "Pad right stick right"},
    {VPAD_RIGHT_X_NEG, "Pad right stick left"},
    {VPAD_RIGHT_Y_POS, "Pad right stick down"},
    {VPAD_RIGHT_Y_NEG, "Pad right stick up"},
    {VPAD_TRIGGER_LEFT, "Pad left trigger"},
    {VPAD_TRIGGER_RIGHT, "Pad right trigger"},
    {VPAD_DPAD_UP, "Pad up"},
    {VPAD_DPAD_DOWN, "Pad down"},
    {VPAD_DPAD_LEFT, "Pad left"},
    {VPAD_DPAD_RIGHT, "Pad right"},
};

// Runs of codes whose names are a prefix and a counter: "F1".."F12", "Keypad 0".., "A".., "0"..,
// "Pad button 1"..
struct NamedRun
{
    int first;
    int count;
    const char* prefix;
    char firstSymbol; // 0: the names count 1, 2, ...
};

// Each run needs its codes to be consecutive in VInputCodes.h, because the table slot is first
// plus the counter.
constexpr NamedRun kNamedRuns[] = {
    {VKEY_F1, 12, "F", 0},
    {VKEY_KP_0, 10, "Keypad ", '0'},
    {VKEY_A, 26, "", 'A'},
    {VKEY_0, 10, "", '0'},
    {VPAD_BUTTON_1, VPAD_BUTTON_16 - VPAD_BUTTON_1 + 1, "Pad button ", 0},
};

using NameTable = std::array<std::string, VINPUT_CONTROL_COUNT>;

// The index counts from 0 within the run: index 7 of the "F" run gives "F8", and index 3 of the
// "Keypad " run gives '0' + 3, so "Keypad 3".
std::string RunName(const NamedRun& run, int index)
{
    if (run.firstSymbol == 0)
        return run.prefix + std::to_string(index + 1);
    // A char added straight to the const char* prefix would move the pointer, so the symbol is
    // made a string first.
    return run.prefix + std::string(1, static_cast<char>(run.firstSymbol + index));
}

NameTable BuildNameTable()
{
    NameTable table;
    // The index is not range-checked, so each code in both lists must lie between 0 and
    // VINPUT_CONTROL_COUNT - 1. Runs are written second and would replace a single name on the
    // same code.
    for (const NamedCode& entry : kNamedCodes)
        table[static_cast<size_t>(entry.code)] = entry.name;
    for (const NamedRun& run : kNamedRuns) {
        for (int i = 0; i < run.count; ++i)
            table[static_cast<size_t>(run.first + i)] = RunName(run, i);
    }
    return table;
}

const NameTable& Names()
{
    // Built once, on the first call. The strings never change later, so the pointers GetName hands
    // out stay valid between calls.
    static const NameTable table = BuildNameTable();
    return table;
}

} // namespace

const char* VKeyNames::GetName(int code)
{
    if (code < 0 || code >= VINPUT_CONTROL_COUNT)
        return nullptr;
    const std::string& name = Names()[static_cast<size_t>(code)];
    return name.empty() ? nullptr : name.c_str();
}

int VKeyNames::FindCode(const char* szName)
{
    if (!szName)
        return VINPUT_NONE;
    const NameTable& names = Names();
    // Should two names match apart from case, the lowest code wins.
    for (size_t code = 0; code < names.size(); ++code) {
        if (!names[code].empty() && VStringUtil::EqualsNoCase(names[code], szName))
            return static_cast<int>(code);
    }
    return VINPUT_NONE;
}
