// One message of the IBIS catalogue (Strings\IBIS\Messages.xml) that driver and dispatcher
// exchange. The vehicle manager owns the records; the IBIS screen runs their delays and queue.
#pragma once

#include <string>

struct IBISMessageHandler;

struct IBISMessage
{
    int code = 0;
    std::string message; // upper case, as the device shows it
    std::string sound;
    bool mustConfirm = false;
    int receiveCode = 0; // the answer's code
    bool delayed = false;
    float delayTimer = 0.0f;                      // seconds; -1 once elapsed
    IBISMessageHandler* pendingHandler = nullptr; // the screen's queue entry, not owned
    bool playerMessage = false;                   // else the dispatcher's
};
