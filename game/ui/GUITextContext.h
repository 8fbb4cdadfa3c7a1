// On-screen text: lines of text in a font, placed, aligned, coloured and shown for a while. The
// game's message line is one of these.
#pragma once

#include "engine/gui/IVGUIContext.h"

#include <cstdint>
#include <string>
#include <vector>

class IVRender2DInterface;
class VisFont_cl;

class GUITextContext : public IVGUIContext
{
public:
    static constexpr int OPTION_HIDE_WHILE_MASKED = 1 << 0;
    static constexpr int OPTION_BOTTOM_BOX = 1 << 1;
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTRE = 1;
    static constexpr int ALIGN_RIGHT = 2;

    // Line spacing, in font line heights; the bottom box keeps a margin above and below the lines.
    static constexpr float LINE_SPACING = 1.1f;
    static constexpr float BOX_MARGIN = 30.0f;
    static constexpr uint8_t BOX_ALPHA = 200;

    GUITextContext();
    ~GUITextContext() override;

    void SetActivate(bool bStatus) override;
    void OnPaint(float fTimeDiff) override;
    // True only while the context's own font is loaded, not the GUI manager's stand-in.
    bool IsFontLoaded() const { return m_bFontLoaded; }
    VisFont_cl* GetFont() const { return m_spFont.GetPtr(); }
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
    bool CountDownDuration(float fTimeDiff);
    float AreaLeft() const;
    float LineHeight() const;
    void Paint(IVRender2DInterface* pRI) const;
    void PrintLines(IVRender2DInterface* pRI, const std::vector<std::string>& lines, float fLeft,
                    float fWidth, int iAlignment, float fTop) const;

    VSmartPtr<VisFont_cl> m_spFont;
    bool m_bFontLoaded = false;
    bool m_bPainted = false;
};
