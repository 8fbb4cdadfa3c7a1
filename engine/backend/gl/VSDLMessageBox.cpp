/*
 * Turns the icon into SDL's flag, with information for any icon but error and warning, and shows a
 * box that has no parent window.
 */
#include "engine/backend/gl/VSDLMessageBox.h"

#include <SDL2/SDL_messagebox.h>

namespace {

Uint32 IconFlag(VMessageBoxIcon icon)
{
    switch (icon) {
    case VMessageBoxIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case VMessageBoxIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

} // namespace

void VSDLMessageBox::Show(const std::string& caption, const std::string& text, VMessageBoxIcon icon)
{
    SDL_ShowSimpleMessageBox(IconFlag(icon), caption.c_str(), text.c_str(), nullptr);
}
