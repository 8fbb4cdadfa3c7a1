// Notices that the window's X server has gone. Xlib ends the process from inside whatever
// call found the broken connection; this takes over its handlers so that the call returns
// instead, or is left where a call must not go on, and the game can shut down in order, with a
// log line saying why.
#pragma once

struct SDL_Window;

class VX11ConnectionWatch
{
public:
    // Watches the window's X connection; nothing for a window on another video system.
    static void Watch(SDL_Window* pWindow);
    // Stays true for the rest of the process once the connection broke.
    static bool IsLost();
    // Waits for an answer from the window's server, so that a server gone unnoticed is noticed
    // before calls that take its answers for granted; false once the connection is lost.
    static bool Probe(SDL_Window* pWindow);

    // Runs the call unless the connection is lost. Should it break inside, the call is left where
    // Xlib found the break instead of returning into it: SDL then waits for the server's answer for
    // ever, and on its second connection Xlib still calls exit(). Only for calls into SDL or Xlib that
    // hold nothing of ours.
    template <class Call> static void RunUnlessLost(Call call)
    {
        RunUnlessLost([](void* pCall) { (*static_cast<Call*>(pCall))(); }, &call);
    }

private:
    static void RunUnlessLost(void (*pRun)(void*), void* pCall);
};
