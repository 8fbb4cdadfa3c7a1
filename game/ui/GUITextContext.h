// On-screen text: one line of text in a font, placed, coloured and shown for a while. The
// game's message line is one of these.
#pragma once

#include "engine/gui/IVGUIContext.h"

#include <cstdint>
#include <string>

class GUITextContext : public IVGUIContext
{
public:
    static constexpr int OPTION_HIDE_WHILE_MASKED = 1 << 0;
    static constexpr int OPTION_BOTTOM_BOX = 1 << 1;
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTRE = 1;
    static constexpr int ALIGN_RIGHT = 2;

    GUITextContext();

    void SetActivate(bool bStatus) override;
    void OnPaint(float fTimeDiff) override;
    bool IsFontLoaded() const { return m_bFontLoaded; }
    // Painted this frame (the headless back-end keeps the line as data).
    bool WasPaintedLastFrame() const { return m_bPainted; }

    std::string m_szFontName = "GUI\\Fonts\\Arial_22.fnt";
    std::string m_szText;
    float m_fPosX = 0.0f;
    float m_fPosY = 0.0f;
    float m_fScale = 1.0f;
    uint32_t m_iColor = 0xFFFFFFFF;
    float m_fDuration = -1.0f; // -1 stays
    int m_iOptions = OPTION_HIDE_WHILE_MASKED;
    bool m_bVisible = false;
    float m_fTextWidth = 0.0f;
    int m_iAlignment = ALIGN_LEFT;

private:
    bool IsHidden() const;

    bool m_bFontLoaded = false;
    bool m_bPainted = false;
};
