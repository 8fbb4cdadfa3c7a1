// SIGTERM and SIGINT as a request to quit: the program's loop asks once per step and ends the
// game in order, as the menu's quit does, instead of the process dying mid-frame. SIGPIPE is
// ignored for the same reason: a write to a display server that went fails instead.
#pragma once

class VQuitSignals
{
public:
    // Takes over both signals, and SIGPIPE, for the rest of the process; forgets a signal
    // received before.
    static void Install();
    // The signal that asked to quit, 0 while none did.
    static int GetReceived();
    // "SIGTERM", "SIGINT" or "" for none.
    static const char* GetReceivedName();
};
