// The engine parts' test programs link the headless back-end alone, without the window one and
// the choice between them, and install it before the first test.
#include "engine/backend/headless/VHeadlessBackend.h"

namespace {

VBackend* Headless()
{
    static VHeadlessBackend s_headless;
    return &s_headless;
}

const bool g_bInstalled = (VBackend::Install(Headless()), true);

} // namespace
