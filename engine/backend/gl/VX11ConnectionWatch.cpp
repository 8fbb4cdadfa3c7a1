#include "engine/backend/gl/VX11ConnectionWatch.h"

#include "engine/base/VMessageLog.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <csetjmp>

namespace {

std::atomic<bool> s_bLost{false};
// Where the thread goes on when the connection breaks inside a call run unless lost.
thread_local std::jmp_buf* t_pLeaveCall = nullptr;

// Xlib calls this for every connection of the process, SDL's own second one included, before
// the exit handler, which is set only on the window's connection.
int OnConnectionBroken(Display* pDisplay)
{
    if (!s_bLost.exchange(true))
        VMessageLog::Warning("The display is lost: the X connection to %s broke; the game ends",
                             DisplayString(pDisplay));
    if (t_pLeaveCall)
        std::longjmp(*t_pLeaveCall, 1);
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

// Null for a window on another video system.
Display* X11DisplayOf(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

} // namespace

void VX11ConnectionWatch::Watch(SDL_Window* pWindow)
{
    Display* const pDisplay = X11DisplayOf(pWindow);
    if (!pDisplay)
        return;
    XSetIOErrorHandler(OnConnectionBroken);
    const XErrorHandler previous = XSetErrorHandler(OnRequestFailed);
    if (previous != OnRequestFailed)
        s_previousErrorHandler = previous;
    XSetIOErrorExitHandler(pDisplay, OnConnectionBrokenExit, nullptr);
}

bool VX11ConnectionWatch::Probe(SDL_Window* pWindow)
{
    if (Display* const pDisplay = X11DisplayOf(pWindow))
        RunUnlessLost([pDisplay] { XSync(pDisplay, False); });
    return !IsLost();
}

bool VX11ConnectionWatch::IsLost()
{
    return s_bLost.load();
}

void VX11ConnectionWatch::RunUnlessLost(void (*pRun)(void*), void* pCall)
{
    if (IsLost())
        return;
    std::jmp_buf leave;
    std::jmp_buf* const pOuter = t_pLeaveCall;
    t_pLeaveCall = &leave;
    if (setjmp(leave) == 0)
        pRun(pCall);
    t_pLeaveCall = pOuter;
}
