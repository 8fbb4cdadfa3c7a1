#include "engine/backend/gl/VX11ConnectionWatch.h"

#include "engine/base/VMessageLog.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace {

std::atomic<bool> s_bLost{false};

int OnConnectionBroken(Display* pDisplay)
{
    if (!s_bLost.exchange(true))
        VMessageLog::Warning("The display is lost: the X connection to %s broke; the game ends",
                             DisplayString(pDisplay));
    return 0;
}

// Returning here is what keeps Xlib from calling exit(); later calls on the connection fail.
void OnConnectionBrokenExit(Display*, void*) {}

XErrorHandler s_previousErrorHandler = nullptr;

// Calls that fail on the broken connection report errors as well, and Xlib's default answer
// to an error is exit() too; until then errors go where they went before.
int OnRequestFailed(Display* pDisplay, XErrorEvent* pError)
{
    if (s_bLost || !s_previousErrorHandler)
        return 0;
    return s_previousErrorHandler(pDisplay, pError);
}

} // namespace

void VX11ConnectionWatch::Watch(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XSetIOErrorHandler(OnConnectionBroken);
    const XErrorHandler previous = XSetErrorHandler(OnRequestFailed);
    if (previous != OnRequestFailed)
        s_previousErrorHandler = previous;
    XSetIOErrorExitHandler(info.info.x11.display, OnConnectionBrokenExit, nullptr);
}

bool VX11ConnectionWatch::IsLost()
{
    return s_bLost.load();
}
