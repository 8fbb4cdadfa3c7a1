/*
 * Paints a text of one or more lines over the screen for as long as its duration lasts. OnPaint
 * decides each frame whether the text shows, and Paint splits it into lines and places them either
 * in an area around the position or in a box along the bottom. Activation loads the font that the
 * measuring and printing rely on, so it has to come first.
 */
#include "game/ui/GUITextContext.h"

#include "engine/core/IVRender2DInterface.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisRenderLoopHelper.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VisFont_cl.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/ui/InterfaceManager.h"

#include <algorithm>

namespace {

// Keeps empty lines, so "a\n\nb" gives three entries; a text without a line break gives one.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

GUITextContext::GUITextContext() : IVGUIContext(&VGUIManager::GlobalManager()) {}

GUITextContext::~GUITextContext() = default;

void GUITextContext::SetActivate(bool bStatus)
{
    IVGUIContext::SetActivate(bStatus);
    m_bFontLoaded = false;
    // Deactivating drops the font reference, and the next activation loads it again by name.
    m_spFont = bStatus ? GetManager()->LoadFont(m_szFontName.c_str(), &m_bFontLoaded) : nullptr;
}

bool GUITextContext::IsHidden() const
{
    // These two conditions hide every text; a masked screen hides only those with the option set.
    if (InterfaceManager::IsGUIContextActive() || (g_pGameApp && g_pGameApp->m_spLoadingPicture))
        return true;
    return (m_iOptions & OPTION_HIDE_WHILE_MASKED) && GameManager::Instance().IsScreenMasked();
}

// Whether the text still shows this frame; a duration of -1 never runs out.
bool GUITextContext::CountDownDuration(float fTimeDiff)
{
    if (m_fDuration < 0.0f)
        return true;
    // Clamped at 0 because a negative duration means endless. With 0.05 s left and a frame of 0.1
    // s it becomes 0 and the text is switched off without being painted in that frame.
    m_fDuration = std::max(0.0f, m_fDuration - fTimeDiff);
    if (m_fDuration > 0.0f)
        return true;
    m_bVisible = false;
    return false;
}

void GUITextContext::OnPaint(float fTimeDiff)
{
    m_bPainted = false;
    // The countdown stands last, so the duration does not run while the text is inactive,
    // invisible, empty or hidden.
    if (!IsActive() || !m_bVisible || m_szText.empty() || IsHidden() || !CountDownDuration(fTimeDiff))
        return;
    m_bPainted = true;
    Paint(VisRenderLoopHelper::BeginOverlayRendering());
    VisRenderLoopHelper::EndOverlayRendering();
}

float GUITextContext::AreaLeft() const
{
    // The position is the middle, right or left edge of the text area by alignment: at 500 with a
    // width of 200 the area starts at 400, 300 or 500.
    if (m_iAlignment == ALIGN_CENTRE)
        return m_fPosX - m_fTextWidth * 0.5f;
    if (m_iAlignment == ALIGN_RIGHT)
        return m_fPosX - m_fTextWidth;
    return m_fPosX;
}

float GUITextContext::LineHeight() const
{
    return m_fScale * m_spFont->GetFontHeight() * LINE_SPACING;
}

void GUITextContext::Paint(IVRender2DInterface* pRI) const
{
    const std::vector<std::string> lines = SplitLines(m_szText);
    if (!(m_iOptions & OPTION_BOTTOM_BOX)) {
        PrintLines(pRI, lines, AreaLeft(), m_fTextWidth, m_iAlignment, m_fPosY);
        return;
    }
    // The box spans the screen's bottom; the lines sit centred in it with a margin above and below.
    const float width = float(VVideo::GetConfig().m_iXRes), height = float(VVideo::GetConfig().m_iYRes);
    // For example, three lines of 30 on a height of 1080 with a margin of 10 put the first line at
    // 980 and the top of the box at 970.
    const float top = height - float(lines.size()) * LineHeight() - BOX_MARGIN;
    pRI->DrawSolidQuad(0.0f, top - BOX_MARGIN, width, height, VColorRef(0, 0, 0, BOX_ALPHA),
                       VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha));
    PrintLines(pRI, lines, 0.0f, width, ALIGN_CENTRE, top);
}

void GUITextContext::PrintLines(IVRender2DInterface* pRI, const std::vector<std::string>& lines, float fLeft,
                                float fWidth, int iAlignment, float fTop) const
{
    const VSimpleRenderState_t state = VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha);
    const VColorRef color = VColorRef::FromARGB(m_iColor);
    for (size_t i = 0; i < lines.size(); ++i) {
        const char* szLine = lines[i].c_str();
        // Each line is aligned on its own within the width, so lines of different lengths get
        // different offsets.
        const float x = fLeft + m_spFont->GetTextPositionOfs(szLine, fWidth, iAlignment, m_fScale);
        m_spFont->PrintText(pRI, x, fTop + float(i) * LineHeight(), szLine, color, state, m_fScale);
    }
}
