// Which back-end a run uses: the window one when there is a display to open it on and nobody
// asked for headless. The one place that decides whether there is a display; kept apart from
// the environment so that the rule can be checked alone. The program's start-up installs the
// choice with what it brings of the platform, the tests install headless.
#pragma once

class VBackend;

class VBackendChoice
{
public:
    // "gl" or "headless"; null and empty strings count as unset.
    static const char* Choose(const char* szDisplay, const char* szWaylandDisplay, const char* szVideo);
    // Choose with DISPLAY, WAYLAND_DISPLAY and SOLVARA_VIDEO.
    static const char* FromEnvironment();

    // Installs the chosen back-end ("gl" falls back to headless when its window cannot open) and
    // its message boxes. Both back-ends live as long as the program; installing again is cheap.
    static VBackend& Install(const char* szChoice);
    static VBackend& InstallFromEnvironment();
    // Message boxes alone, for a program that runs no engine frames: on the display with "gl",
    // else only the log line.
    static void InstallMessageBoxes(const char* szChoice);
};
