#include "launcher/Launcher.h"

#include "engine/base/VDynamicLibrary.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VSingleInstanceLock.h"
#include "engine/base/VSystemFolders.h"

namespace {

using InitFn = void (*)();
using RunFn = bool (*)();
using DeInitFn = void (*)();

void ReportError(const char* text, const std::string& cause)
{
    VMessageLog::SystemMessage("Launcher: %s", cause.c_str());
    VMessageLog::MessageBox("Error", text, VMessageBoxIcon::Error);
}

} // namespace

int Launcher::Run(const Options& options)
{
    VSingleInstanceLock instance;
    // Another instance runs (or the marker is unusable): leave quietly.
    if (!instance.Acquire(options.instanceName))
        return EXIT_OK;
    VMessageLog::SetLogFile(VSystemFolders::GetProgramFolder() + "/Solvara.log");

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
    while (run()) {
    }
    deinit();
    module.Unload();
    return EXIT_OK;
}
