// Every test program that runs engine code runs it on the headless back-end, installed before
// the first test as a program's start-up would.
#include "engine/backend/VBackendChoice.h"

namespace {

const bool g_bInstalled = (VBackendChoice::Install("headless"), true);

} // namespace
