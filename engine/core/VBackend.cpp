/*
 * Keeps the installed back-end as a plain pointer, neither owned nor deleted here. Install must
 * come before Current, which otherwise ends the program.
 */
#include "engine/core/VBackend.h"

#include "engine/base/VMessageLog.h"

#include <cstdlib>

namespace {

VBackend* g_pInstalled = nullptr;

} // namespace

void VBackend::Install(VBackend* pBackend)
{
    g_pInstalled = pBackend;
}

VBackend* VBackend::GetInstalled()
{
    return g_pInstalled;
}

long VBackend::MaxFramesFromEnvironment()
{
    const char* szMaxFrames = std::getenv("SOLVARA_MAX_FRAMES");
    // Text that does not start with a number also gives 0.
    return szMaxFrames ? std::strtol(szMaxFrames, nullptr, 10) : 0;
}

VBackend& VBackend::Current()
{
    if (!g_pInstalled) {
        VMessageLog::FatalError("No video back-end is installed");
        std::abort(); // nothing can draw or read input without one
    }
    return *g_pInstalled;
}
