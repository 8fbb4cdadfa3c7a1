// The program the player starts: one instance at a time, it loads the game module by name and
// drives its three entry points until the run call says stop.
#pragma once

#include <string>

class Launcher
{
public:
    struct Options
    {
        std::string moduleFile = "Game.vPlugin";
        std::string instanceName = "SolvaraGame";
    };

    enum ExitCode
    {
        EXIT_OK = 0,
        EXIT_NO_MODULE = 1,
        EXIT_BAD_MODULE = 2,
        EXIT_NO_LOCK = 3,
        // 4 is the engine's: the window's display went away (VBackend::EXIT_DISPLAY_LOST).
    };

    static int Run(const Options& options);
};
