#include "launcher/Launcher.h"

#include "engine/base/VDynamicLibrary.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VQuitSignals.h"
#include "engine/base/VSingleInstanceLock.h"
#include "engine/base/VSystemFolders.h"

namespace {

using InitFn = void (*)();
using RunFn = bool (*)();
using DeInitFn = void (*)();

std::string LogFile()
{
    return VSystemFolders::GetProgramFolder() + "/Solvara.log";
}

void ReportError(const char* text, const std::string& cause)
{
    VMessageLog::SystemMessage("Launcher: %s", cause.c_str());
    VMessageLog::MessageBox("Error", text, VMessageBoxIcon::Error);
}

} // namespace

int Launcher::Run(const Options& options)
{
    VQuitSignals::Install();
    VSingleInstanceLock instance;
    switch (instance.Acquire(options.instanceName)) {
    case VSingleInstanceLock::Result::HeldElsewhere:
        // No window comes, and the player who started it again is to know why: on the terminal,
        // and in the running game's log, added at its end.
        VMessageLog::SetLogFile(LogFile(), true);
        VMessageLog::SystemMessage("Launcher: the game is already running; only one copy runs at a time");
        VMessageLog::SetLogFile({});
        return EXIT_OK;
    case VSingleInstanceLock::Result::Failed:
        // Without the lock nothing keeps a second copy out, and the player needs to know why
        // the game does not start.
        VMessageLog::SystemMessage("Launcher: the single-instance lock cannot be made: %s",
                                   instance.GetLastError().c_str());
        return EXIT_NO_LOCK;
    case VSingleInstanceLock::Result::Acquired:
        break;
    }
    VMessageLog::SetLogFile(LogFile());

    VDynamicLibrary module;
    if (!module.Load(options.moduleFile)) {
        ReportError("Unable to load game module!", module.GetLastError());
        return EXIT_NO_MODULE;
    }
    auto init = reinterpret_cast<InitFn>(module.GetSymbol("InitGameModule"));
    auto deinit = reinterpret_cast<DeInitFn>(module.GetSymbol("DeInitGameModule"));
    auto run = reinterpret_cast<RunFn>(module.GetSymbol("RunGameModule"));
    if (!init || !deinit || !run) {
        ReportError("Unable to initialize game module!",
                    "an entry point is missing in " + options.moduleFile);
        module.Unload();
        return EXIT_BAD_MODULE;
    }

    init();
    // A signal between two steps ends the game as the menu's quit does.
    while (!VQuitSignals::GetReceived() && run()) {
    }
    deinit();
    if (VQuitSignals::GetReceived())
        VMessageLog::SystemMessage("Launcher: the game was shut down on %s", VQuitSignals::GetReceivedName());
    module.Unload();
    return EXIT_OK;
}
