// Fonts from .fnt files: metrics against the numbers FreeType reads from the DejaVu faces, printing
// as recorded glyph quads, the fallbacks for bad files, the cache, and the engine's screen lines.
#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/backend/headless/VRecordingRender2D.h"
#include "engine/base/VFileManager.h"
#include "engine/base/VTimer.h"
#include "engine/core/VBackend.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisRenderLoopHelper.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/gui/IVGUIContext.h"
#include "engine/gui/VFontManager.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VScreenLines.h"
#include "engine/gui/VisFont_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/HeadlessDrawing.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string SYSTEM_FONTS = VFontManager::SYSTEM_FONT_FOLDER;
const std::string FONT_FIXTURES = std::string(SOLVARA_FIXTURES) + "/fonts";

// Reads in binary so that the font's bytes arrive unchanged. A file that cannot be opened gives an
// empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    // Creates the folders first, so a name like "Faces/Local.fnt" works in an empty directory. The
    // stream is a temporary and closes at the end of its statement, so the file is complete when
    // the function returns.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The numbers a face gives at a pixel size, from its font units as FreeType reads them: the
// pixel size spans the ascender to the descender, a line is the ascender to the descender plus
// the line gap, and advances are unhinted.
class ReferenceFace
{
public:
    // The named file has to be in the system font folder; the Fonts fixture skips its tests when
    // either DejaVu face is missing.
    ReferenceFace(const std::string& file, int iPixelSize)
    {
        FT_Init_FreeType(&m_library);
        FT_New_Face(m_library, (SYSTEM_FONTS + "/" + file).c_str(), 0, &m_face);
        // The descender is negative, so subtracting it adds its depth. A face from 800 down to
        // -200 at 22 pixels gives 22 / 1000 = 0.022 pixels per unit.
        m_fScale = float(iPixelSize) / float(m_face->ascender - m_face->descender);
    }
    ~ReferenceFace()
    {
        // The face goes before the library it was opened from, because closing the library would
        // free the face as well.
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    // A copy would share both FreeType handles and free them a second time.
    ReferenceFace(const ReferenceFace&) = delete;
    ReferenceFace& operator=(const ReferenceFace&) = delete;

    float LineHeight() const { return float(m_face->height) * m_fScale; }
    float Advance(char32_t c) const
    {
        FT_Fixed advance = 0;
        // With FT_LOAD_NO_SCALE the advance comes back in whole font units and not as a 16.16
        // fixed-point pixel value, so multiplying by the scale is all that is needed.
        FT_Get_Advance(m_face, FT_Get_Char_Index(m_face, c), FT_LOAD_NO_SCALE, &advance);
        return float(advance) * m_fScale;
    }
    // A plain sum of the advances without kerning, so the fonts under test are expected to place
    // their characters the same way.
    float Width(const std::u32string& text) const
    {
        float width = 0.0f;
        for (char32_t c : text)
            width += Advance(c);
        return width;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    float m_fScale = 0.0f;
};

float Width(const VisFont_cl& font, const char* szText, float fScale = 1.0f)
{
    float width = 0.0f, height = 0.0f;
    font.GetTextDimension(szText, width, height, fScale);
    return width;
}

// Prints into a recorder of its own, away from the back-end's list, so the result holds just this
// one call. The colour is the one the printing tests compare with.
std::vector<VDrawRecord> Print(const VisFont_cl& font, float x, float y, const char* szText,
                               float fScale = 1.0f)
{
    std::vector<VDrawRecord> records;
    VRecordingRender2D recorder(records);
    font.PrintText(&recorder, x, y, szText, VColorRef(10, 20, 30, 200),
                   VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha), fScale);
    return records;
}

long CountKind(const std::vector<VDrawRecord>& records, VDrawRecord::Kind eKind)
{
    return std::count_if(records.begin(), records.end(),
                         [eKind](const VDrawRecord& r) { return r.m_eKind == eKind; });
}

// Fonts from the fixture folder and the sample data set's default font, in a manager of the test's own.
class Fonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected numbers come from these two faces, so without them there is nothing to
        // compare with. GTEST_SKIP leaves SetUp, and the test's body is not run.
        if (!std::filesystem::exists(SYSTEM_FONTS + "/DejaVuSans.ttf") ||
            !std::filesystem::exists(SYSTEM_FONTS + "/DejaVuSans-Bold.ttf"))
            GTEST_SKIP() << "the DejaVu fonts (fonts-dejavu-core) are not installed in " << SYSTEM_FONTS;
        VFileManager::Instance().AddDataDirectory(FONT_FIXTURES);
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    }

    // LoadFont gives the default font when a file fails, so the reference is usable even when the
    // expectation here does not hold. The font belongs to m_fonts, and purging may drop it unless
    // the test holds it in a smart pointer.
    VisFont_cl& Load(const char* szFile)
    {
        bool bLoaded = false;
        VisFont_cl* pFont = m_fonts.LoadFont(szFile, &bLoaded);
        EXPECT_TRUE(bLoaded) << szFile;
        return *pFont;
    }

    ScopedDataDirectories m_directories;
    VFontManager m_fonts;
};

// One .fnt file, together with the TrueType file and pixel size its numbers must agree with.
struct FaceCase
{
    const char* m_szFnt;
    const char* m_szTrueType;
    int m_iSize;
};

class FontMetrics : public Fonts, public ::testing::WithParamInterface<FaceCase>
{
};

TEST_P(FontMetrics, LineHeightAndExtentAreTheFacesOwnNumbers)
{
    const FaceCase& face = GetParam();
    const ReferenceFace reference(face.m_szTrueType, face.m_iSize);
    const VisFont_cl& font = Load(face.m_szFnt);
    EXPECT_EQ(font.GetPixelSize(), face.m_iSize);
    EXPECT_NEAR(font.GetFontHeight(), reference.LineHeight(), 1e-4f);
    // Both extents must grow in proportion to the scale, so they are measured at 1, 2 and 0.5
    // against the same reference.
    for (float scale : {1.0f, 2.0f, 0.5f}) {
        float width = 0.0f, height = 0.0f;
        font.GetTextDimension("Hello", width, height, scale);
        EXPECT_NEAR(width, reference.Width(U"Hello") * scale, 1e-3f) << scale;
        EXPECT_NEAR(height, reference.LineHeight() * scale, 1e-3f) << scale;
    }
}

// Two fonts come from the fixtures and two from the sample data. The Arial ones are expected to
// measure like the DejaVu faces.
INSTANTIATE_TEST_SUITE_P(Faces, FontMetrics,
                         ::testing::Values(FaceCase{"Sans22.fnt", "DejaVuSans.ttf", 22},
                                           FaceCase{"Bold16.fnt", "DejaVuSans-Bold.ttf", 16},
                                           FaceCase{"GUI\\Fonts\\Arial_32.fnt", "DejaVuSans.ttf", 32},
                                           FaceCase{"GUI\\Fonts\\Arial_18_Bold.fnt", "DejaVuSans-Bold.ttf",
                                                    18}));

// Square.ttf (make_damaged_fonts.py): 1000 units from ascender 800 to descender -200, no line
// gap; "H" is a square from (50, 0) to (550, 700) advancing 600, every other character is the
// empty glyph 0 advancing 500. At 22 pixels a unit is 0.022 pixels.
TEST_F(Fonts, AFaceMeasuresAndDrawsByItsOwnFontUnits)
{
    // The height is 1000 units times 0.022, which is 22 pixels, since there is no line gap to add.
    const VisFont_cl& font = Load("Square.fnt");
    EXPECT_NEAR(font.GetFontHeight(), 22.0f, 1e-4f);
    // "H" is 600 * 0.022 = 13.2 and "x" is 500 * 0.022 = 11; "HxH" is the sum 13.2 + 11 + 13.2 =
    // 37.4.
    const struct
    {
        const char* m_szText;
        float m_fWidth;
    } widths[] = {{"H", 13.2f}, {"x", 11.0f}, {"HxH", 37.4f}};
    for (const auto& c : widths)
        EXPECT_NEAR(Width(font, c.m_szText), c.m_fWidth, 1e-4f) << c.m_szText;

    // The "x" draws nothing but still moves the pen 11 pixels to the right, which is the 11 in the
    // expected corners below.
    const std::vector<VDrawRecord> records = Print(font, 0.0f, 0.0f, "xH");
    ASSERT_EQ(records.size(), 2u); // the text, then the square; glyph 0 has no outline
    const VDrawRecord& quad = records[1];
    // The square spans 1.1 to 12.1 pixels right of the pen and 15.4 up from the baseline, which
    // lies at the rounded ascender (17.6); its box takes the whole pixels around that.
    const float expected[4] = {11.0f + 1.0f, 18.0f - 16.0f, 11.0f + 13.0f, 18.0f};
    // The corners come to (12, 2) and (24, 18). They are compared exactly, because the quad lies
    // on whole pixels.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quad.m_vPos[i], expected[i]) << i;
    const VTextureObject* pAtlas = font.GetAtlas();
    // Texture coordinates run from 0 to 1, so times the atlas size they give texels. Adding 0.5
    // before the cut to int rounds to the nearest one instead of down.
    const int x = int(quad.m_vTexCoord[0] * float(pAtlas->GetWidth()) + 0.5f);
    const int y = int(quad.m_vTexCoord[1] * float(pAtlas->GetHeight()) + 0.5f);
    // Takes offsets from the glyph's top left texel. A texel is four bytes, and the fourth is its
    // alpha.
    const auto alpha = [pAtlas, x, y](int dx, int dy) {
        return pAtlas->GetPixels()[(size_t(y + dy) * size_t(pAtlas->GetWidth()) + size_t(x + dx)) * 4 + 3];
    };
    // Coverage is the share of each texel inside the square: whole inside, nine tenths in the
    // left column, one tenth in the right one, four tenths in the top row.
    EXPECT_EQ(alpha(5, 8), 255);
    // The left column covers 1 to 2 and the square starts at 1.1, so 0.9 of it is inside. The
    // right one covers 12 to 13 and the square ends at 12.1. The top row covers 15 to 16 and the
    // square ends at 15.4. The tolerance allows for the rasteriser's rounding.
    EXPECT_NEAR(alpha(0, 8), 0.9f * 255.0f, 3.0f);
    EXPECT_NEAR(alpha(11, 8), 0.1f * 255.0f, 3.0f);
    EXPECT_NEAR(alpha(5, 0), 0.4f * 255.0f, 3.0f);
}

TEST_F(Fonts, MultiLineTextIsItsWidestLineByItsLineCount)
{
    const ReferenceFace reference("DejaVuSans.ttf", 22);
    const VisFont_cl& font = Load("Sans22.fnt");
    struct Case
    {
        const char* m_szText;
        float m_fWidth;
        int m_iLines;
    };
    // Each line break opens another line even when nothing follows it, so "Hello\nHi\n" counts
    // three lines and "\n" two. Empty text has no line and therefore no height.
    const Case cases[] = {
        {"", 0.0f, 0},
        {"Hi\nHello", reference.Width(U"Hello"), 2},
        {"Hello\nHi\n", reference.Width(U"Hello"), 3},
        {"\n", 0.0f, 2},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the function writes both results even for empty text, where 0
        // is expected.
        float width = -1.0f, height = -1.0f;
        font.GetTextDimension(c.m_szText, width, height);
        EXPECT_NEAR(width, c.m_fWidth, 1e-3f) << c.m_szText;
        EXPECT_NEAR(height, float(c.m_iLines) * font.GetFontHeight(), 1e-3f) << c.m_szText;
    }
}

TEST_F(Fonts, Utf8CharactersMeasureAsOneGlyphAndStrayBytesAsLatin1)
{
    const ReferenceFace reference("DejaVuSans.ttf", 22);
    const VisFont_cl& font = Load("Sans22.fnt");
    // m_shown is the row of glyphs the bytes should turn into, with '?' for a character the font
    // has no glyph for.
    struct Case
    {
        const char* m_szText;
        std::u32string m_shown;
    };
    // The literal for "Grüße" is split before its last e, because a hexadecimal escape takes in
    // every hex digit that follows and would read \x9Fe as one character.
    const Case cases[] = {
        {"\xC3\x84", U"\u00C4"}, // Ä
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         U"Gr\u00FC\u00DFe"},     // Grüße
        {"\xE4", U"\u00E4"},      // Latin-1 ä, not UTF-8
        {"\xE2\x82\xAC", U"?"},   // € has no glyph here
        {"\xC3", U"\u00C3"},      // a sequence cut short
        {"\xC0\x81", U"\u00C0?"}, // an overlong 'A' is two stray bytes
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Width(font, c.m_szText), reference.Width(c.m_shown), 1e-3f) << c.m_szText;
        // The width is larger than any of these texts, so the index is the number of characters
        // and not of bytes: "Grüße" has seven bytes but gives 5.
        EXPECT_EQ(font.GetCharacterIndexAtPos(c.m_szText, 1e6f), int(c.m_shown.size())) << c.m_szText;
    }
}

TEST_F(Fonts, CharacterIndexAtPosCountsTheCharactersThatFit)
{
    const VisFont_cl& font = Load("Sans22.fnt");
    // The exact width of three characters, used as the boundary: at this width the third still
    // fits, and 0.01 pixels less leaves two.
    const float hel = Width(font, "Hel");
    struct Case
    {
        const char* m_szText;
        float m_fWidth;
        float m_fScale;
        int m_iExpected;
    };
    // For "Hel\nHello" the count goes through the whole text: three characters on the first line,
    // one for the line break and three on the second make 7. At scale 2 it takes twice the width
    // to reach the same index.
    const Case cases[] = {
        {"Hello", 0.0f, 1.0f, 0},
        {"Hello", -5.0f, 1.0f, 0},
        {"Hello", hel, 1.0f, 3},
        {"Hello", hel - 0.01f, 1.0f, 2},
        {"Hello", 1e6f, 1.0f, 5},
        {"Hello", 2.0f * hel, 2.0f, 3},
        {"", 100.0f, 1.0f, 0},
        {"Hel\nHello", hel, 1.0f, 7}, // every line starts at the left edge again
        {"\xC3\xBC\xC3\xBC", Width(font, "\xC3\xBC"), 1.0f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(font.GetCharacterIndexAtPos(c.m_szText, c.m_fWidth, c.m_fScale), c.m_iExpected)
            << c.m_szText << " in " << c.m_fWidth;
}

TEST_F(Fonts, WrapTextBreaksAtTheLastSpaceThatKeepsEachLineInsideTheWidth)
{
    // Built from a name and a size alone, the font has fixed metrics with each character half the
    // size wide, so the widths below can be counted by hand.
    const VisFont_cl font("fixed", 20); // every character 10 pixels wide
    struct Case
    {
        const char* m_szText;
        float m_fWidth;
        const char* m_szExpected;
    };
    // "aaa bbb" is 70 pixels wide: it fits in 75 and in 70, but at 69 the break moves one word
    // forward. The break takes the place of the space, so no line ends or starts with a blank.
    const Case cases[] = {
        {"aaa bbb ccc", 75.0f, "aaa bbb\nccc"},
        {"aaa bbb ccc", 70.0f, "aaa bbb\nccc"}, // a line exactly as wide fits
        {"aaa bbb ccc", 69.0f, "aaa\nbbb\nccc"},
        {"aaa bbb ccc", 1000.0f, "aaa bbb ccc"},
        {"aaaaaaaa bb", 50.0f, "aaaaaaaa\nbb"},   // a word wider than the width has its own line
        {"aa\nbb cc dd", 50.0f, "aa\nbb cc\ndd"}, // its own breaks stay
        {"", 50.0f, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(font.WrapText(c.m_szText, c.m_fWidth), c.m_szExpected)
            << c.m_szText << " in " << c.m_fWidth;
}

TEST_F(Fonts, TextPositionOfsPlacesTheTextInsideTheArea)
{
    const VisFont_cl& font = Load("Sans22.fnt");
    const float width = Width(font, "Hello");
    struct Case
    {
        int m_iAlignment;
        float m_fScale;
        float m_fExpected;
    };
    // The area is 300 wide and the offset is what the scaled text leaves free: none of it for
    // left, half for centre, all for right. A value that is no known alignment, here 7, is treated
    // as left.
    const Case cases[] = {
        {VisFont_cl::ALIGN_LEFT, 1.0f, 0.0f},
        {VisFont_cl::ALIGN_CENTRE, 1.0f, (300.0f - width) / 2.0f},
        {VisFont_cl::ALIGN_RIGHT, 1.0f, 300.0f - width},
        {VisFont_cl::ALIGN_RIGHT, 2.0f, 300.0f - 2.0f * width},
        {7, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(font.GetTextPositionOfs("Hello", 300.0f, c.m_iAlignment, c.m_fScale), c.m_fExpected,
                    1e-3f)
            << c.m_iAlignment << " at " << c.m_fScale;
    // With several lines the widest one counts, so the offset is the same as for "Hello" alone.
    EXPECT_NEAR(font.GetTextPositionOfs("Hi\nHello", 300.0f, VisFont_cl::ALIGN_RIGHT), 300.0f - width, 1e-3f);
}

TEST_F(Fonts, PrintTextTellsTheTextThenDrawsOneAtlasQuadPerVisibleGlyphInsideTheExtent)
{
    const VisFont_cl& font = Load("Sans22.fnt");
    for (float scale : {1.0f, 2.0f}) {
        const std::vector<VDrawRecord> records = Print(font, 40.0f, 30.0f, "Hello W\xC3\xB6rld", scale);
        ASSERT_FALSE(records.empty());
        const VDrawRecord& text = records.front();
        EXPECT_EQ(text.m_eKind, VDrawRecord::Kind::Text);
        // The text record keeps the bytes as they were passed in, the two-byte ö included.
        EXPECT_EQ(text.m_sText, "Hello W\xC3\xB6rld");
        EXPECT_EQ(text.m_vPos[0], 40.0f);
        EXPECT_EQ(text.m_vPos[1], 30.0f);
        EXPECT_EQ(text.m_color, VColorRef(10, 20, 30, 200));
        EXPECT_EQ(text.m_fScale, scale);
        EXPECT_EQ(CountKind(records, VDrawRecord::Kind::Text), 1);
        // "Hello Wörld" has eleven characters, and all but the blank draw a quad.
        EXPECT_EQ(CountKind(records, VDrawRecord::Kind::TexturedQuad), 10); // the blank draws nothing
        float width = 0.0f, height = 0.0f;
        font.GetTextDimension("Hello W\xC3\xB6rld", width, height, scale);
        // Starts at 1 because record 0 is the text itself, which has no texture.
        for (size_t i = 1; i < records.size(); ++i) {
            const VDrawRecord& quad = records[i];
            EXPECT_EQ(quad.m_pTexture, font.GetAtlas());
            EXPECT_EQ(quad.m_color, VColorRef(10, 20, 30, 200));
            EXPECT_EQ(quad.m_state.m_eTransparency, VIS_TransparencyType::Alpha);
            EXPECT_LT(quad.m_vPos[0], quad.m_vPos[2]);
            EXPECT_LT(quad.m_vPos[1], quad.m_vPos[3]);
            // Pen and baseline are rounded to whole pixels, so allow one.
            EXPECT_GE(quad.m_vPos[0], 40.0f - 1.0f);
            // The extent is taken at the same scale as the printing, so at scale 2 the quads may
            // reach twice as far.
            EXPECT_LE(quad.m_vPos[2], 40.0f + width + 1.0f);
            EXPECT_GE(quad.m_vPos[1], 30.0f - 1.0f);
            EXPECT_LE(quad.m_vPos[3], 30.0f + height + 1.0f);
        }
    }
}

TEST_F(Fonts, PrintTextStartsEachLineAtTheLeftOneLineHeightLower)
{
    const VisFont_cl& font = Load("Sans22.fnt");
    const std::vector<VDrawRecord> records = Print(font, 0.0f, 0.0f, "T\nT");
    // The text, then one quad for each T; the line break adds no record.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].m_vPos[0], records[2].m_vPos[0]);
    // The tolerance of one pixel is for the baseline, which is rounded to whole pixels on each
    // line.
    EXPECT_NEAR(records[2].m_vPos[1] - records[1].m_vPos[1], font.GetFontHeight(), 1.0f);
}

TEST_F(Fonts, AQuadsTexelsAreItsGlyphInWhiteWithCoverageAsAlpha)
{
    const VisFont_cl& font = Load("Sans22.fnt");
    const VTextureObject* pAtlas = font.GetAtlas();
    ASSERT_NE(pAtlas, nullptr);
    ASSERT_TRUE(pAtlas->IsLoaded());
    const std::vector<uint8_t>& pixels = pAtlas->GetPixels();
    ASSERT_EQ(pixels.size(), size_t(pAtlas->GetWidth()) * size_t(pAtlas->GetHeight()) * 4);
    // White also where nothing is covered, so tinting gives the plain text colour and blending at
    // a glyph's edge brings in no other colour.
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_TRUE(pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255) << i;
    // Record 0 is the text, so 1 is the glyph. at() throws if the quad is missing instead of
    // reading past the end.
    const VDrawRecord quad = Print(font, 0.0f, 0.0f, "H").at(1);
    const int x1 = int(quad.m_vTexCoord[0] * float(pAtlas->GetWidth()) + 0.5f);
    const int x2 = int(quad.m_vTexCoord[2] * float(pAtlas->GetWidth()) + 0.5f);
    const int y1 = int(quad.m_vTexCoord[1] * float(pAtlas->GetHeight()) + 0.5f);
    const int y2 = int(quad.m_vTexCoord[3] * float(pAtlas->GetHeight()) + 0.5f);
    // At scale 1 the glyph is drawn with one texel for each pixel, so its size in the atlas equals
    // its size on the screen.
    EXPECT_EQ(x2 - x1, int(quad.m_vPos[2] - quad.m_vPos[0]));
    EXPECT_EQ(y2 - y1, int(quad.m_vPos[3] - quad.m_vPos[1]));
    int covered = 0;
    // Counts the texels that are more than half covered; the comparison adds 1 or 0.
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            covered += pixels[(size_t(y) * size_t(pAtlas->GetWidth()) + size_t(x)) * 4 + 3] > 128;
    // An H is mostly its two stems and bar: a good part of its box, never all of it.
    EXPECT_GT(covered, (x2 - x1) * (y2 - y1) / 4);
    EXPECT_LT(covered, (x2 - x1) * (y2 - y1));
}

TEST_F(Fonts, PrintingWithoutAnInterfaceDoesNothing)
{
    // There is nothing to draw into, so the call has to return without touching the null
    // interface.
    Load("Sans22.fnt").PrintText(nullptr, 0.0f, 0.0f, "Hello", VColorRef(), VSimpleRenderState_t());
    // Null text is accepted as well and leaves a single record.
    EXPECT_EQ(Print(Load("Sans22.fnt"), 0.0f, 0.0f, nullptr).size(), 1u);
}

TEST_F(Fonts, BadFilesGiveTheDefaultFontAndOneWarningNamingTheFile)
{
    TempDir dir;
    // The first 4000 bytes of a real face: the file starts out right but its data breaks off.
    WriteAll(dir / "Truncated.ttf", ReadAll(SYSTEM_FONTS + "/DejaVuSans.ttf").substr(0, 4000));
    WriteAll(dir / "Truncated.fnt", "<font truetype=\"Truncated.ttf\" size=\"22\" />");
    VFileManager::Instance().AddDataDirectory(dir.Path());
    // Fetched before the captures begin, so that loading the default font cannot add a message to
    // the counts below.
    VisFont_cl* pDefault = m_fonts.GetDefaultFont();
    ASSERT_NE(pDefault->GetAtlas(), nullptr);
    EXPECT_EQ(pDefault->GetPixelSize(), 16);
    for (const char* szFile : {"NoSuchFile.fnt", "Empty.fnt", "NotXml.fnt", "WrongRoot.fnt", "NoTrueType.fnt",
                               "WordSize.fnt", "ZeroSize.fnt", "HugeSize.fnt", "MissingTrueType.fnt",
                               "NotAFont.fnt", "Truncated.fnt", "DamagedCmap.fnt", ""}) {
        // A new capture for each file, so one warning is expected per name and not in all.
        MessageCapture log;
        // Starts as true, so the check below passes only if LoadFont really writes false.
        bool bLoaded = true;
        EXPECT_EQ(m_fonts.LoadFont(szFile, &bLoaded), pDefault) << szFile;
        EXPECT_FALSE(bLoaded) << szFile;
        // An assertion and not an expectation, because the next statement takes the first message
        // and needs there to be one.
        ASSERT_EQ(log.Count(VMessageLevel::Warning), 1) << szFile;
        EXPECT_NE(log.All().front().text.find(std::string("'") + szFile + "'"), std::string::npos)
            << log.All().front().text;
    }
}

TEST_F(Fonts, HostileFacesGiveAFontWhoseGlyphsStayInsideTheAtlas)
{
    // A glyph far wider than any atlas, and glyph locations past the end of the glyph data.
    for (const char* szFile : {"Square.fnt", "HugeGlyph.fnt", "DamagedLoca.fnt"}) {
        SCOPED_TRACE(szFile);
        MessageCapture log;
        // Unlike the files in the test before, these still count as loaded, and without a warning:
        // the damage is in single glyphs, not in the face as a whole.
        const VisFont_cl& font = Load(szFile);
        EXPECT_EQ(log.Count(VMessageLevel::Warning), 0);
        const VTextureObject* pAtlas = font.GetAtlas();
        ASSERT_NE(pAtlas, nullptr);
        EXPECT_LE(pAtlas->GetWidth(), VisFont_cl::MAX_ATLAS_SIZE);
        EXPECT_LE(pAtlas->GetHeight(), VisFont_cl::MAX_ATLAS_SIZE);
        // A glyph may reach a limited number of font sizes from the pen. Counting that reach to
        // both sides gives twice as much as the widest or tallest box allowed.
        const float largest = 2.0f * float(VisFont_cl::MAX_GLYPH_REACH_IN_SIZES * font.GetPixelSize());
        for (const VDrawRecord& quad : Print(font, 0.0f, 0.0f, "HxH")) {
            if (quad.m_eKind != VDrawRecord::Kind::TexturedQuad)
                continue;
            // A coordinate outside 0 to 1 would mean a glyph box that lies partly outside the
            // atlas.
            for (float uv : quad.m_vTexCoord) {
                EXPECT_GE(uv, 0.0f);
                EXPECT_LE(uv, 1.0f);
            }
            EXPECT_LE(quad.m_vPos[2] - quad.m_vPos[0], largest);
            EXPECT_LE(quad.m_vPos[3] - quad.m_vPos[1], largest);
        }
    }
}

TEST_F(Fonts, WithoutTheDefaultFontTheBuiltInOneHasFixedMetricsAndDrawsNoGlyphs)
{
    // SetUp has added the directories but nothing has been loaded yet, so neither the file nor the
    // default font can be found now.
    VFileManager::Instance().RemoveAllDataDirectories();
    MessageCapture log;
    VisFont_cl* pFont = m_fonts.LoadFont("Sans22.fnt");
    EXPECT_EQ(log.Count(VMessageLevel::Warning), 2); // the file, then the default font
    EXPECT_EQ(pFont, m_fonts.GetDefaultFont());
    EXPECT_EQ(pFont->GetAtlas(), nullptr);
    EXPECT_EQ(pFont->GetFontHeight(), float(VFontManager::BUILT_IN_FONT_SIZE));
    // Each character is half the font's size wide, so three make 1.5 sizes and, in the next check,
    // exactly two fit into one size.
    EXPECT_EQ(Width(*pFont, "abc"), 1.5f * float(VFontManager::BUILT_IN_FONT_SIZE));
    EXPECT_EQ(pFont->GetCharacterIndexAtPos("abc", float(VFontManager::BUILT_IN_FONT_SIZE)), 2);
    const std::vector<VDrawRecord> records = Print(*pFont, 5.0f, 6.0f, "abc");
    // With no atlas there are no quads, but the text is still recorded, so tests can read what was
    // printed without any font file.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].m_eKind, VDrawRecord::Kind::Text);
    EXPECT_EQ(records[0].m_sText, "abc");
}

TEST_F(Fonts, TheCacheKnowsAFileByNameIgnoringCaseAndSeparators)
{
    VisFont_cl& font = Load("Sans22.fnt");
    EXPECT_EQ(&Load("SANS22.FNT"), &font);
    // Case and the kind of slash both differ, and still the same font object comes back.
    EXPECT_EQ(&Load("GUI\\Fonts\\Arial_22.fnt"), &Load("gui/fonts/arial_22.FNT"));
    EXPECT_NE(&Load("GUI\\Fonts\\Arial_22.fnt"), &font);
    // Two files were asked for under several spellings, and the cache must hold one entry for
    // each.
    EXPECT_EQ(m_fonts.GetCachedFontCount(), 2);
}

TEST_F(Fonts, AFileThatGaveNoFontIsReportedOnceUntilPurged)
{
    MessageCapture log;
    m_fonts.LoadFont("NoSuchFile.fnt");
    // Another spelling of the same name. The failure is remembered like a loaded font would be, so
    // there is no new warning.
    m_fonts.LoadFont("nosuchfile.fnt");
    EXPECT_EQ(log.CountStartingWith(VMessageLevel::Warning, "Font file 'NoSuchFile.fnt'"), 1);
    // Purging also forgets the names that failed, so the next request tries the file again and
    // reports it again.
    m_fonts.PurgeUnusedFonts();
    m_fonts.LoadFont("NoSuchFile.fnt");
    EXPECT_EQ(log.CountStartingWith(VMessageLevel::Warning, "Font file 'NoSuchFile.fnt'"), 2);
}

TEST_F(Fonts, PurgingKeepsTheFontsSomeoneHoldsAndTheDefault)
{
    // This reference keeps the font through the purge. "Bold16.fnt" is held by nobody but the
    // manager and is dropped.
    VSmartPtr<VisFont_cl> spHeld = &Load("Sans22.fnt");
    Load("Bold16.fnt");
    VisFont_cl* pDefault = m_fonts.GetDefaultFont();
    m_fonts.PurgeUnusedFonts();
    // The held font and the default one remain.
    EXPECT_EQ(m_fonts.GetCachedFontCount(), 2);
    EXPECT_EQ(&Load("Sans22.fnt"), spHeld.GetPtr());
    EXPECT_EQ(m_fonts.GetDefaultFont(), pDefault);
}

TEST_F(Fonts, TheTrueTypeFileBesideTheFntOrInTheDataComesBeforeTheSystemOne)
{
    // A bold face saved under the plain face's name shows which file was read.
    const std::string bold = ReadAll(SYSTEM_FONTS + "/DejaVuSans-Bold.ttf");
    // The two faces differ in width, so the width of "Hello" tells whether the bold copy was read
    // or the system's plain face.
    const float boldWidth = ReferenceFace("DejaVuSans-Bold.ttf", 22).Width(U"Hello");
    // The first place is the .fnt file's own folder, the second the top of the data directory.
    for (const char* szPlace : {"Faces/DejaVuSans.ttf", "DejaVuSans.ttf"}) {
        TempDir dir;
        WriteAll(dir / szPlace, bold);
        WriteAll(dir / "Faces/Local.fnt", "<font truetype=\"DejaVuSans.ttf\" size=\"22\" />");
        ScopedDataDirectories directories;
        VFileManager::Instance().AddDataDirectory(dir.Path());
        // A manager of its own for each pass: the .fnt has the same name both times, and a shared
        // cache would answer the second pass with the first pass's font.
        VFontManager fonts;
        bool bLoaded = false;
        const VisFont_cl* pFont = fonts.LoadFont("Faces\\Local.fnt", &bLoaded);
        EXPECT_TRUE(bLoaded) << szPlace;
        EXPECT_NEAR(Width(*pFont, "Hello"), boldWidth, 1e-3f) << szPlace;
    }
}

TEST_F(Fonts, TheGUIManagerLoadsAndSharesFonts)
{
    VGUIManager& manager = VGUIManager::GlobalManager();
    // Held in a smart pointer, so the font has to survive CleanupResources() and come back as the
    // same object.
    VSmartPtr<VisFont_cl> spFont = manager.LoadFont("GUI\\Fonts\\Arial_16_Bold.fnt");
    EXPECT_EQ(manager.LoadFont("gui\\fonts\\ARIAL_16_BOLD.fnt"), spFont.GetPtr());
    EXPECT_NEAR(spFont->GetFontHeight(), ReferenceFace("DejaVuSans-Bold.ttf", 16).LineHeight(), 1e-4f);
    manager.CleanupResources();
    EXPECT_EQ(manager.LoadFont("GUI\\Fonts\\Arial_16_Bold.fnt"), spFont.GetPtr());
}

// Screen lines without a window: VScreenLines alone, then through the engine's frame.
class ScreenLines : public Fonts
{
protected:
    // Ages the lines by fTimeDiff seconds and gives what was drawn in this one call, so a test can
    // let time pass without the engine's timer.
    std::vector<VDrawRecord> Paint(float fTimeDiff)
    {
        std::vector<VDrawRecord> records;
        VRecordingRender2D recorder(records);
        m_lines.Paint(&recorder, *m_fonts.GetDefaultFont(), fTimeDiff);
        return records;
    }
    // Leaves out the glyph quads and keeps the texts in the order they were drawn.
    static std::vector<std::string> Texts(const std::vector<VDrawRecord>& records)
    {
        std::vector<std::string> texts;
        for (const VDrawRecord& r : records)
            if (r.m_eKind == VDrawRecord::Kind::Text)
                texts.push_back(r.m_sText);
        return texts;
    }

    VScreenLines m_lines;
};

TEST_F(ScreenLines, ALineShowsAtTheTopLeftUntilItsTimeIsUp)
{
    m_lines.Add("Screenshot saved");
    const std::vector<VDrawRecord> first = Paint(1.0f);
    ASSERT_EQ(Texts(first), std::vector<std::string>{"Screenshot saved"});
    EXPECT_EQ(first[0].m_vPos[0], VScreenLines::MARGIN);
    EXPECT_EQ(first[0].m_vPos[1], VScreenLines::MARGIN);
    EXPECT_GT(CountKind(first, VDrawRecord::Kind::TexturedQuad), 0);
    // One second has already passed, so this brings the line to half a second before its end. The
    // next 0.5 uses up the rest exactly, and the line must be gone in that same call.
    EXPECT_EQ(Texts(Paint(VScreenLines::LINE_SECONDS - 1.5f)).size(), 1u);
    EXPECT_TRUE(Texts(Paint(0.5f)).empty());
    EXPECT_TRUE(m_lines.IsEmpty());
}

TEST_F(ScreenLines, OnlyTheNewestLinesAreKeptOneBelowTheOther)
{
    for (int i = 0; i < VScreenLines::MAX_LINES + 2; ++i)
        m_lines.Add("line " + std::to_string(i));
    // No time passes here, so lines can be missing only because of the limit on their number.
    const std::vector<VDrawRecord> records = Paint(0.0f);
    const std::vector<std::string> texts = Texts(records);
    ASSERT_EQ(int(texts.size()), VScreenLines::MAX_LINES);
    EXPECT_EQ(texts.front(), "line 2");
    EXPECT_EQ(texts.back(), "line " + std::to_string(VScreenLines::MAX_LINES + 1));
    std::vector<float> tops;
    for (const VDrawRecord& r : records)
        if (r.m_eKind == VDrawRecord::Kind::Text)
            tops.push_back(r.m_vPos[1]);
    for (size_t i = 1; i < tops.size(); ++i)
        EXPECT_NEAR(tops[i] - tops[i - 1], m_fonts.GetDefaultFont()->GetFontHeight(), 1e-3f);
}

TEST_F(ScreenLines, TheLogsScreenLinesAreTakenOnlyWhileListening)
{
    // Takes up the messages this test sends to the log.
    MessageCapture quiet;
    VMessageLog::ScreenLine("before");
    m_lines.StartListening();
    VMessageLog::ScreenLine("Screenshot could not be saved! Write protection?");
    // Ordinary messages go through the same log, but they must not appear on the screen.
    VMessageLog::Warning("not a screen line");
    m_lines.StopListening();
    VMessageLog::ScreenLine("after");
    EXPECT_EQ(m_lines.GetLines(),
              std::vector<std::string>{"Screenshot could not be saved! Write protection?"});
}

// A GUI context that prints one word every frame.
class WordContext : public IVGUIContext
{
public:
    WordContext() : IVGUIContext(&VGUIManager::GlobalManager()) {}
    void OnPaint(float) override
    {
        // BeginOverlayRendering() gives the interface to draw with, and each call is paired with
        // EndOverlayRendering().
        GetManager()->GetDefaultFont()->PrintText(VisRenderLoopHelper::BeginOverlayRendering(), 0.0f, 0.0f,
                                                  "context", VColorRef(), VSimpleRenderState_t());
        VisRenderLoopHelper::EndOverlayRendering();
    }
};

TEST_F(ScreenLines, TheEnginesFrameRecordsThemAsTextAfterTheContexts)
{
    MessageCapture quiet;
    VTimer::Instance().Reset();
    VisionApp_cl app;
    ASSERT_TRUE(app.InitEngine());
    VGUIManager& manager = VGUIManager::GlobalManager();
    // The GUI manager is set up after the engine and before a context is added to it.
    manager.OneTimeInit();
    // Handed over to the manager; the test keeps no pointer to it and does not delete it.
    manager.AddContext(new WordContext);
    VHeadlessBackend& headless = Headless();
    VMessageLog::ScreenLine("Screenshot saved");
    app.Run();
    // The order is what counts: a line drawn after the contexts lies on top of them.
    EXPECT_EQ(Texts(headless.GetDrawRecords()), (std::vector<std::string>{"context", "Screenshot saved"}));
    // One frame more than the whole steps in a line's lifetime, so its time is up whatever the
    // rounding of the division.
    const int frames = int(VScreenLines::LINE_SECONDS / VTimer::DEFAULT_FIXED_STEP) + 1;
    for (int i = 0; i < frames; ++i)
        app.Run();
    // The word appears once although many frames have run, so the list holds the last frame alone.
    // The context still paints after the line has gone.
    EXPECT_EQ(Texts(headless.GetDrawRecords()), std::vector<std::string>{"context"});
    // Taken down in the reverse order of the set-up: the GUI first, then the engine it draws
    // through.
    manager.OneTimeDeInit();
    app.DeInitEngine();
}

} // namespace
