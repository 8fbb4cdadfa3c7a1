/*
 * Translates engine key codes to dialog codes: consecutive ranges by arithmetic, the remaining
 * keys by a search through a table.
 */
#include "engine/gui/VGUIKeys.h"

#include "engine/base/VInputCodes.h"

namespace {

struct KeyPair
{
    int m_iInput;
    int m_iDialog;
};

// Several inputs may share one dialog code: both Enter keys give 13.
constexpr KeyPair kKeys[] = {
    {VKEY_BACKSPACE, VGUIKeys::BACKSPACE},
    {VKEY_TAB, VGUIKeys::TAB},
    {VKEY_ENTER, VGUIKeys::RETURN},
    {VKEY_KP_ENTER, VGUIKeys::RETURN},
    {VKEY_ESCAPE, VGUIKeys::ESCAPE},
    {VKEY_SPACE, VGUIKeys::SPACE},
    {VKEY_DELETE, VGUIKeys::DEL},
    {VKEY_LEFT, VGUIKeys::LEFT},
    {VKEY_RIGHT, VGUIKeys::RIGHT},
    {VKEY_UP, VGUIKeys::UP},
    {VKEY_DOWN, VGUIKeys::DOWN},
    {VKEY_HOME, VGUIKeys::HOME},
    {VKEY_END, VGUIKeys::END},
    {VKEY_PAGEUP, VGUIKeys::PAGE_UP},
    {VKEY_PAGEDOWN, VGUIKeys::PAGE_DOWN},
};

} // namespace

int VGUIKeys::FromInputCode(int iInputCode)
{
    // Relies on the engine's letter codes being consecutive: VKEY_A + 2 gives 'C'.
    if (iInputCode >= VKEY_A && iInputCode <= VKEY_Z)
        return 'A' + (iInputCode - VKEY_A);
    if (iInputCode >= VKEY_0 && iInputCode <= VKEY_9)
        return '0' + (iInputCode - VKEY_0);
    // F12 lies 11 above F1, so it gives 264 + 11 = 275.
    if (iInputCode >= VKEY_F1 && iInputCode <= VKEY_F12)
        return F1 + (iInputCode - VKEY_F1);
    for (const KeyPair& k : kKeys)
        if (k.m_iInput == iInputCode)
            return k.m_iDialog;
    return NONE;
}
