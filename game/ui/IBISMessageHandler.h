// One entry of the IBIS screen's message queue: a catalogue message waiting for its delay, for
// its turn on the screen or for the driver's confirmation.
#pragma once

struct IBISMessage;

struct IBISMessageHandler
{
    static constexpr int STATE_NEW = -1;
    static constexpr int STATE_REPLY = 1; // a reply, still to be shown
    static constexpr int STATE_SHOWN = 0;

    IBISMessage* message = nullptr; // the vehicle manager's record, not owned
    int state = STATE_NEW;
};
