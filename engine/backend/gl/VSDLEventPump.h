// Hands SDL's queued events to the engine's keyboard, mouse and controller once per frame.
// A key pressed and released between two frames still shows as down for one frame: its
// release is held back to the next pump, so a quick tap is never lost at a low frame rate.
#pragma once

#include <vector>

union SDL_Event;

class VSDLEventPump
{
public:
    struct Result
    {
        bool bQuit = false;
        bool bFocusGained = false;
        bool bFocusLost = false;
    };

    // Drains the queue; needs SDL's event subsystem.
    Result Pump();
    // Releases every held key and mouse button, as when the window loses the focus.
    void ReleaseHeldControls();

private:
    void Handle(const SDL_Event& event, Result& result);
    void SetControl(int code, bool bDown);

    std::vector<int> m_pressedThisPump;
    std::vector<int> m_deferredReleases;
};
