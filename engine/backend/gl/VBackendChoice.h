// Which back-end a run uses: the window one when there is a display to open it on and nobody
// asked for headless. Kept apart from the environment so that the rule can be checked alone.
#pragma once

class VBackendChoice
{
public:
    // "gl" or "headless"; null and empty strings count as unset.
    static const char* Choose(const char* szDisplay, const char* szWaylandDisplay, const char* szVideo);
    // Choose with DISPLAY, WAYLAND_DISPLAY and SOLVARA_VIDEO.
    static const char* FromEnvironment();
};
