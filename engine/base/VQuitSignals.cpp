#include "engine/base/VQuitSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t s_received = 0;

void OnQuitSignal(int signal)
{
    s_received = signal;
}

} // namespace

void VQuitSignals::Install()
{
    s_received = 0;
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // The display server can go at any moment, and the next write to its socket would end the
    // process on the spot; ignored, the write fails, the connection watch notices the loss and
    // the game shuts down in order.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

int VQuitSignals::GetReceived()
{
    return s_received;
}

const char* VQuitSignals::GetReceivedName()
{
    switch (s_received) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    default:
        return "";
    }
}
