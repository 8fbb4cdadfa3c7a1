// Hands SDL's queued events to the engine's keyboard, mouse and controller once per frame.
// A key pressed and released between two frames still shows as down for one frame: its
// release is held back to the next pump, so a quick tap is never lost at a low frame rate.
// Without the window's focus the mouse moves nothing: the pointer crossing the game on its way
// to another window must not turn the view.
#pragma once

#include <vector>

union SDL_Event;

class VSDLEventPump
{
public:
    // Mouse motion reaches the engine in its own units, not in pixels: the cameras turn by
    // sensitivity (10 by default) degrees per unit, so a unit is a hundredth of a pixel and the
    // default turns the view a tenth of a degree per pixel.
    static constexpr float MOUSE_UNITS_PER_PIXEL = 0.01f;

    struct Result
    {
        bool bQuit = false;
    };

    // Drains the queue; needs SDL's event subsystem.
    Result Pump();
    // Screen pixels per window pixel, for the pointer's position: the screen is the configured
    // size however large the window became.
    void SetPointerScale(float fScaleX, float fScaleY)
    {
        m_fPointerScaleX = fScaleX;
        m_fPointerScaleY = fScaleY;
    }
    // Releases every held key and mouse button, as when the window loses the focus.
    void ReleaseHeldControls();
    // A window opens with the focus; the window events say when it goes and comes back.
    void SetFocused(bool bFocused) { m_bFocused = bFocused; }
    bool IsFocused() const { return m_bFocused; }

private:
    void Handle(const SDL_Event& event, Result& result);
    void SetControl(int code, bool bDown);

    std::vector<int> m_pressedThisPump;
    std::vector<int> m_deferredReleases;
    float m_fPointerScaleX = 1.0f;
    float m_fPointerScaleY = 1.0f;
    bool m_bFocused = true;
};
