// The game's on-screen text context: its font through the GUI manager, and the lines it prints
// (position, alignment, scale, the bottom box) as the headless back-end records them.
#include "game/ui/GUITextContext.h"
#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/base/VFileManager.h"
#include "engine/core/VBackend.h"
#include "engine/core/VVideo.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VisFont_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/GameFixture.h"
#include "support/HeadlessDrawing.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture for a context that is built fresh for each test but starts inactive. It holds no font
// until a test calls SetActivate(true), so a test does that before it uses LineHeight or Offset.
// The two-line text, the position and the colour set here are what the expected values in the
// tests are worked out from.
class GUITextContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        // GetConfig hands out the shared configuration itself, so a copy is taken before the
        // resolution is overwritten and TearDown writes it back. The bottom box test counts on
        // exactly 1280 by 1024.
        m_savedVideo = VVideo::GetConfig();
        VVideo::GetConfig().m_iXRes = 1280;
        VVideo::GetConfig().m_iYRes = 1024;
        m_spText = new GUITextContext();
        m_spText->m_szText = "Next stop\nMain station";
        m_spText->m_fPosX = 100.0f;
        m_spText->m_fPosY = 200.0f;
        m_spText->m_iColor = 0xC8102030;
        m_spText->m_bVisible = true;
    }
    void TearDown() override
    {
        // Deactivating first makes the context drop its font before the fixture's members are
        // destroyed. Restoring the configuration and clearing the records keeps this test's state
        // out of the next one.
        m_spText->SetActivate(false);
        VVideo::GetConfig() = m_savedVideo;
        Headless().ClearDrawRecords();
    }

    // What one paint of the context recorded.
    std::vector<VDrawRecord> Paint(float fTimeDiff = 1.0f / 60.0f)
    {
        // Records pile up in the shared back-end, so they are cleared first and the result holds
        // this one paint alone. It is returned by value, so a later Paint does not alter it.
        Headless().ClearDrawRecords();
        m_spText->OnPaint(fTimeDiff);
        return Headless().GetDrawRecords();
    }
    // Keeps the records of one kind in their drawing order. A paint mixes line records with glyph
    // quads and perhaps a box, so counting lines or indexing them needs this filter.
    static std::vector<VDrawRecord> Only(const std::vector<VDrawRecord>& records, VDrawRecord::Kind eKind)
    {
        std::vector<VDrawRecord> kept;
        for (const VDrawRecord& r : records)
            if (r.m_eKind == eKind)
                kept.push_back(r);
        return kept;
    }
    float LineHeight() const
    {
        // Follows the context's current scale, so call it after setting m_fScale. GetFont is null
        // while the context is inactive, which makes activation a precondition.
        return m_spText->m_fScale * m_spText->GetFont()->GetFontHeight() * GUITextContext::LINE_SPACING;
    }
    float Offset(const char* szLine, float fWidth, int iAlignment) const
    {
        return m_spText->GetFont()->GetTextPositionOfs(szLine, fWidth, iAlignment, m_spText->m_fScale);
    }

    ScopedDataDirectories m_directories;
    MessageCapture m_log;
    VVideoConfig m_savedVideo;
    VSmartPtr<GUITextContext> m_spText;
};

TEST_F(GUITextContextTest, ActivationHoldsTheGUIManagersFontAndDeactivationLetsItGo)
{
    m_spText->SetActivate(true);
    EXPECT_TRUE(m_spText->IsFontLoaded());
    VisFont_cl* pFont = m_spText->GetFont();
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(pFont, VGUIManager::GlobalManager().LoadFont("GUI\\Fonts\\Arial_22.fnt"));
    EXPECT_EQ(pFont->GetPixelSize(), 22);
    // Read while the context still has its reference, so the later count must be exactly one
    // lower. pFont is a raw pointer and takes no reference, so reading it after deactivation
    // relies on another holder keeping the font alive.
    const int held = pFont->GetRefCount();
    m_spText->SetActivate(false);
    EXPECT_FALSE(m_spText->IsFontLoaded());
    EXPECT_EQ(m_spText->GetFont(), nullptr);
    EXPECT_EQ(pFont->GetRefCount(), held - 1);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(GUITextContextTest, AFontFileThatDoesNotLoadGivesTheDefaultFontButNotLoaded)
{
    m_spText->m_szFontName = "GUI\\Fonts\\NoSuchFont.fnt";
    m_spText->SetActivate(true);
    // A non-null GetFont does not mean the requested file was loaded; only IsFontLoaded tells the
    // two apart.
    EXPECT_FALSE(m_spText->IsFontLoaded());
    EXPECT_EQ(m_spText->GetFont(), VGUIManager::GlobalManager().GetDefaultFont());
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Font file 'GUI\\Fonts\\NoSuchFont.fnt'"), 1);
    EXPECT_EQ(Only(Paint(), VDrawRecord::Kind::Text).size(), 2u); // still shown, in the stand-in
}

TEST_F(GUITextContextTest, EachLineIsPrintedAtItsAlignedPlaceInTheColourAndScale)
{
    struct Case
    {
        int m_iAlignment;
        float m_fScale;
        float m_fAreaLeft; // x 100, width 400
    };
    // The width extends from x according to the alignment: left starts at 100, centre at 100 - 400
    // / 2 = -100, right at 100 - 400 = -300. The last case shows that scaling the text leaves the
    // area's width alone.
    const Case cases[] = {
        {GUITextContext::ALIGN_LEFT, 1.0f, 100.0f},
        {GUITextContext::ALIGN_CENTRE, 1.0f, -100.0f},
        {GUITextContext::ALIGN_RIGHT, 1.0f, -300.0f},
        {GUITextContext::ALIGN_RIGHT, 2.0f, -300.0f},
    };
    m_spText->SetActivate(true);
    m_spText->m_fTextWidth = 400.0f;
    for (const Case& c : cases) {
        m_spText->m_iAlignment = c.m_iAlignment;
        m_spText->m_fScale = c.m_fScale;
        const std::vector<VDrawRecord> lines = Only(Paint(), VDrawRecord::Kind::Text);
        ASSERT_EQ(lines.size(), 2u);
        const char* texts[] = {"Next stop", "Main station"};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(lines[i].m_sText, texts[i]);
            EXPECT_NEAR(lines[i].m_vPos[0], c.m_fAreaLeft + Offset(texts[i], 400.0f, c.m_iAlignment), 1e-3f);
            EXPECT_NEAR(lines[i].m_vPos[1], 200.0f + float(i) * LineHeight(), 1e-3f);
            // m_iColor keeps alpha in its top byte: 0xC8102030 is red 0x10, green 0x20, blue 0x30,
            // alpha 0xC8.
            EXPECT_EQ(lines[i].m_color, VColorRef(0x10, 0x20, 0x30, 0xC8));
            EXPECT_EQ(lines[i].m_fScale, c.m_fScale);
        }
    }
}

TEST_F(GUITextContextTest, ThePrintedLinesCarryTheirGlyphs)
{
    m_spText->SetActivate(true);
    // Seven UTF-8 bytes that make five characters, hence five glyph quads below. The literal is
    // split because a hex escape takes every hex digit after it and would swallow the "e".
    m_spText->m_szText = "Gr\xC3\xBC\xC3\x9F"
                         "e";
    const std::vector<VDrawRecord> records = Paint();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().m_eKind, VDrawRecord::Kind::Text);
    const std::vector<VDrawRecord> glyphs = Only(records, VDrawRecord::Kind::TexturedQuad);
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(glyphs.front().m_pTexture, m_spText->GetFont()->GetAtlas());
    EXPECT_EQ(glyphs.front().m_state.m_eTransparency, VIS_TransparencyType::Alpha);
}

TEST_F(GUITextContextTest, TheBottomBoxSpansTheScreensFootWithTheLinesCentredInIt)
{
    m_spText->SetActivate(true);
    m_spText->m_iOptions |= GUITextContext::OPTION_BOTTOM_BOX;
    const std::vector<VDrawRecord> records = Paint();
    const std::vector<VDrawRecord> boxes = Only(records, VDrawRecord::Kind::SolidQuad);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(records.front().m_eKind, VDrawRecord::Kind::SolidQuad); // under the text
    // The box is two lines high plus a margin above and below, measured up from the screen's foot.
    // The context's own position of 100, 200 plays no part.
    const float top = 1024.0f - 2.0f * LineHeight() - 2.0f * GUITextContext::BOX_MARGIN;
    EXPECT_NEAR(boxes[0].m_vPos[0], 0.0f, 1e-3f);
    EXPECT_NEAR(boxes[0].m_vPos[1], top, 1e-3f);
    EXPECT_NEAR(boxes[0].m_vPos[2], 1280.0f, 1e-3f);
    EXPECT_NEAR(boxes[0].m_vPos[3], 1024.0f, 1e-3f);
    EXPECT_EQ(boxes[0].m_color, VColorRef(0, 0, 0, GUITextContext::BOX_ALPHA));
    EXPECT_EQ(boxes[0].m_state.m_eTransparency, VIS_TransparencyType::Alpha);
    const std::vector<VDrawRecord> lines = Only(records, VDrawRecord::Kind::Text);
    ASSERT_EQ(lines.size(), 2u);
    const char* texts[] = {"Next stop", "Main station"};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(lines[i].m_vPos[0], Offset(texts[i], 1280.0f, GUITextContext::ALIGN_CENTRE), 1e-3f);
        EXPECT_NEAR(lines[i].m_vPos[1], 1024.0f - float(2 - i) * LineHeight() - GUITextContext::BOX_MARGIN,
                    1e-3f);
    }
}

TEST_F(GUITextContextTest, NothingIsPrintedWhileInactiveHiddenOrEmpty)
{
    const struct
    {
        const char* m_szWhat;
        bool m_bActive;
        bool m_bVisible;
        const char* m_szText;
    } cases[] = {
        {"inactive", false, true, "Next stop"},
        {"not visible", true, false, "Next stop"},
        {"empty", true, true, ""},
    };
    // One context serves all cases, so each pass sets all three conditions again and only one of
    // them blocks the paint.
    for (const auto& c : cases) {
        m_spText->SetActivate(c.m_bActive);
        m_spText->m_bVisible = c.m_bVisible;
        m_spText->m_szText = c.m_szText;
        EXPECT_TRUE(Paint().empty()) << c.m_szWhat;
        EXPECT_FALSE(m_spText->WasPaintedLastFrame()) << c.m_szWhat;
    }
}

TEST_F(GUITextContextTest, ATextWithADurationIsPrintedUntilItRunsOut)
{
    m_spText->SetActivate(true);
    m_spText->m_fDuration = 0.5f;
    // The first paint uses 0.3 of the 0.5 seconds and still prints. The second brings the total to
    // 0.6, so it prints nothing and clears m_bVisible.
    EXPECT_FALSE(Paint(0.3f).empty());
    EXPECT_TRUE(m_spText->WasPaintedLastFrame());
    EXPECT_TRUE(Paint(0.3f).empty());
    EXPECT_FALSE(m_spText->m_bVisible);
    m_spText->m_fDuration = -1.0f;
    // Running out hid the text, so it must be made visible again. A negative duration means no
    // limit: even a 100 second step prints, and the value is not counted down.
    m_spText->m_bVisible = true;
    EXPECT_FALSE(Paint(100.0f).empty());
    EXPECT_EQ(m_spText->m_fDuration, -1.0f);
}

// The running game's message line and the engine's screen lines, as one frame draws them.
class MessageLineOnScreen : public GameFixture
{
protected:
    // Runs the application once and collects the text records in drawing order, so the caller can
    // check the sequence as well as the content.
    static std::vector<std::string> FrameTexts()
    {
        g_pGameApp->Run();
        std::vector<std::string> texts;
        for (const VDrawRecord& r : Headless().GetDrawRecords())
            if (r.m_eKind == VDrawRecord::Kind::Text)
                texts.push_back(r.m_sText);
        return texts;
    }
};

TEST_F(MessageLineOnScreen, TheNextFrameShowsTheMessageThenTheScreenLines)
{
    GameManager::Instance().StartGame();
    GameManager::Instance().ShowMessage("Next stop", 1.0f, true);
    VMessageLog::ScreenLine("Screenshot saved");
    // Compares the whole list, so an extra line of text in the frame or a swapped order fails too.
    EXPECT_EQ(FrameTexts(), (std::vector<std::string>{"Next stop", "Screenshot saved"}));
}

} // namespace
