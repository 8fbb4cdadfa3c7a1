// What a GUI context knows of its user, the mouse: where the cursor is, in the context's
// client pixels, and which buttons are held.
#pragma once

class VWindowBase;

struct VGUIUserInfo_t
{
    // Bits of the button mask, as a click event carries them.
    static constexpr int BUTTON_LEFT = 1;
    static constexpr int BUTTON_RIGHT = 2;
    static constexpr int BUTTON_MIDDLE = 4;

    float m_fMouseX = 0.0f;
    float m_fMouseY = 0.0f;
    int m_iButtonMask = 0;
    int m_iLastButtonMask = 0; // the mask of the tick before
};
