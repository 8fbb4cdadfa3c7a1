/*
 * Installs message boxes first, so the launcher's errors can use them.
 */
#include "engine/backend/VBackendChoice.h"
#include "launcher/Launcher.h"

int main()
{
    VBackendChoice::InstallMessageBoxes(VBackendChoice::FromEnvironment());
    return Launcher::Run(Launcher::Options{});
}
