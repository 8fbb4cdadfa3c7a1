/*
 * Starts SDL's video, reads the display's current, desktop and listed modes into the caller's
 * structure, and stops video again.
 */
#include "engine/backend/gl/VSDLDisplay.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace {

constexpr int kDisplay = 0;
constexpr int kBitsPerPixel = 32;

VVideoMode ToMode(const SDL_DisplayMode& mode)
{
    return {mode.w, mode.h, kBitsPerPixel};
}

std::vector<VVideoMode> ListModes()
{
    std::vector<VVideoMode> modes;
    SDL_DisplayMode mode;
    for (int i = 0; i < SDL_GetNumDisplayModes(kDisplay); ++i)
        if (SDL_GetDisplayMode(kDisplay, i, &mode) == 0)
            modes.push_back(ToMode(mode));
    // SDL lists each size once per refresh rate and pixel format.
    const auto bySize = [](const VVideoMode& a, const VVideoMode& b) {
        return a.m_iXRes != b.m_iXRes ? a.m_iXRes < b.m_iXRes : a.m_iYRes < b.m_iYRes;
    };
    std::sort(modes.begin(), modes.end(), bySize);
    // unique only drops neighbours, hence the sort before it: 1920x1080 at 60 Hz and at 144 Hz
    // become one entry.
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

bool QueryStarted(VDisplayInfo& info)
{
    SDL_DisplayMode current, desktop;
    // Both modes are read before info is touched, so a failure leaves the caller's data as it was.
    if (SDL_GetCurrentDisplayMode(kDisplay, &current) != 0 ||
        SDL_GetDesktopDisplayMode(kDisplay, &desktop) != 0)
        return false;
    info.modes = ListModes();
    info.current = ToMode(current);
    info.desktop = ToMode(desktop);
    return true;
}

} // namespace

bool VSDLDisplay::Query(VDisplayInfo& info)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const bool bOk = QueryStarted(info);
    // SDL counts the starts of a subsystem, so video that was already running for a window keeps
    // running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return bOk;
}
