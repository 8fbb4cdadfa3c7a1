// Notices that the window's X server has gone. Xlib ends the process from inside whatever
// call found the broken connection; this takes over its handlers so that the call returns
// instead and the game can shut down in order, with a log line saying why.
#pragma once

struct SDL_Window;

class VX11ConnectionWatch
{
public:
    // Watches the window's X connection; nothing for a window on another video system.
    static void Watch(SDL_Window* pWindow);
    // Stays true for the rest of the process once the connection broke.
    static bool IsLost();
};
