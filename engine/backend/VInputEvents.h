// The key and mouse-button events of a frame, found by comparing the devices' new snapshot
// with the one before, so that every back-end raises them alike and scripted input raises them
// too. A back-end calls it right after the devices advanced.
#pragma once

class VInputEvents
{
public:
    // Key downs and ups in code order (the event carries the code minus
    // VINPUT_KEY_EVENT_OFFSET), then the mouse buttons' (the event carries the button index).
    static void RaiseFrameEvents();
};
