/*
 * Bakes the glyphs of a TrueType face into one RGBA atlas, then measures, wraps and prints UTF-8
 * text from the resulting table. Baking runs in a fixed order: measure the boxes and advances,
 * pack the boxes into rows, render the coverage, and then store boxes and texture coordinates,
 * which depend on the packed height. Layout is the one walk over a text; measuring, hit testing
 * and printing all pass it a visitor, so they agree on where a character stands. Wrapping and
 * alignment build on the measured width. Without an atlas the same walk works on fixed metrics and
 * no quads are drawn.
 */
#include "engine/gui/VisFont_cl.h"

#include "engine/core/IVRender2DInterface.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/gui/VUtf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr float FIXED_ADVANCE = 0.5f; // of the pixel size, for the font without glyphs
constexpr int GLYPH_PADDING = 1;      // empty texels between glyphs, so filtering never bleeds
constexpr int MIN_ATLAS_WIDTH = 256;
constexpr int ATLAS_WIDTH_IN_SIZES = 12;
constexpr float FT_UNIT = 64.0f; // FreeType's 26.6 pixels

struct GlyphBitmap
{
    FT_UInt m_iGlyph = 0;
    int m_vBox[4] = {0, 0, 0, 0}; // x1, y1, x2, y2 from the pen on the baseline
    int m_iAtlasX = 0;
    int m_iAtlasY = 0;

    int Width() const { return m_vBox[2] - m_vBox[0]; }
    int Height() const { return m_vBox[3] - m_vBox[1]; }
    // An empty box makes Width and Height 0, which RenderAtlas and DrawGlyph both skip. The
    // advance is kept elsewhere, so a cleared glyph still takes its space in a line.
    void Clear() { std::fill(m_vBox, m_vBox + 4, 0); }
};

// One face read from memory, with the library that reads it; both go when it does.
class TrueTypeFace
{
public:
    explicit TrueTypeFace(const std::string& file)
    {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return;
        }
        // FreeType reads from the caller's bytes without copying them, so the string must outlive
        // this object. A failed open leaves the face null, which IsUsable reports.
        if (FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(file.data()), FT_Long(file.size()),
                               0, &m_face) != 0)
            m_face = nullptr;
    }
    ~TrueTypeFace()
    {
        // The face goes first: closing the library also frees the faces it still holds, so the
        // other order would touch a freed face.
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    TrueTypeFace(const TrueTypeFace&) = delete;
    TrueTypeFace& operator=(const TrueTypeFace&) = delete;

    // Outlines and a Unicode map are what text needs; a face without them draws nothing useful.
    bool IsUsable() const
    {
        // The ascender test also protects ScaleForPixelHeight, which divides by the difference.
        return m_face && FT_IS_SCALABLE(m_face) && m_face->charmap &&
               m_face->charmap->encoding == FT_ENCODING_UNICODE && m_face->ascender > m_face->descender;
    }
    // Pixels per font unit: the pixel size spans the ascender to the descender.
    float ScaleForPixelHeight(int iPixelSize) const
    {
        // With ascender 1900, descender -500 and a size of 24, the scale is 24 / 2400 = 0.01
        // pixels per unit.
        return float(iPixelSize) / float(m_face->ascender - m_face->descender);
    }
    FT_Face Get() const { return m_face; }
    FT_Library Library() const { return m_library; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// The result is in font units, so the caller multiplies it by the scale. A failed lookup gives 0,
// and the character then takes no width.
float UnscaledAdvance(FT_Face face, FT_UInt iGlyph)
{
    FT_Fixed advance = 0;
    return FT_Get_Advance(face, iGlyph, FT_LOAD_NO_SCALE, &advance) == 0 ? float(advance) : 0.0f;
}

// The glyph's outline in 26.6 pixels at the scale, or null when it has none. Scaling the font
// units ourselves keeps outlines and advances on one scale, whatever sizes the face prefers.
FT_Outline* ScaledOutline(FT_Face face, FT_UInt iGlyph, float fScale)
{
    // The outline belongs to the face's single glyph slot. It must be used before another glyph is
    // loaded, and it is not the caller's to free.
    if (FT_Load_Glyph(face, iGlyph, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return nullptr;
    // The matrix is 16.16 fixed point and includes the 64 of the 26.6 format. At scale 0.01, a
    // coordinate of 1000 units becomes about 640, which is 10 pixels.
    const auto fixed = FT_Fixed(std::lround(double(fScale) * FT_UNIT * 65536.0));
    FT_Matrix matrix = {fixed, 0, 0, fixed};
    FT_Outline_Transform(&face->glyph->outline, &matrix);
    return &face->glyph->outline;
}

// Whole pixels around the outline, y down, and never beyond the largest box a glyph may have.
void PixelBox(const FT_Outline& outline, int iLimit, int box[4])
{
    FT_BBox bounds;
    // The control box also spans off-curve points, so it may be larger than the ink but does not
    // cut into it.
    FT_Outline_Get_CBox(&outline, &bounds);
    // Clamping happens in double, before the cast, so a huge coordinate cannot overflow the int.
    const auto clamp = [iLimit](double v) { return int(std::clamp(v, -double(iLimit), double(iLimit))); };
    box[0] = clamp(std::floor(double(bounds.xMin) / FT_UNIT));
    // FreeType's y points up and the box's y points down, so the top comes from yMax. With yMax
    // 640 and yMin -130 the box runs from -10 to 3.
    box[1] = clamp(-std::ceil(double(bounds.yMax) / FT_UNIT));
    box[2] = clamp(std::ceil(double(bounds.xMax) / FT_UNIT));
    box[3] = clamp(-std::floor(double(bounds.yMin) / FT_UNIT));
}

// Each glyph's box at most this far from the pen on any side, and never wider than the atlas.
int GlyphLimit(int iPixelSize, int iAtlasWidth)
{
    // The second bound makes a glyph of twice the limit fit an empty row with its padding. At size
    // 32 and width 512 the limit is min(64, 255) = 64; at width 4096 the atlas bound takes over
    // from size 1024 on.
    return std::min(VisFont_cl::MAX_GLYPH_REACH_IN_SIZES * iPixelSize, (iAtlasWidth - 2 * GLYPH_PADDING) / 2);
}

int AtlasWidth(int iPixelSize)
{
    // Doubling keeps the width a power of two. Size 32 asks for 384 and gets 512; from 256 the
    // doubling lands exactly on 4096, where it stops.
    int width = MIN_ATLAS_WIDTH;
    while (width < iPixelSize * ATLAS_WIDTH_IN_SIZES && width < VisFont_cl::MAX_ATLAS_SIZE)
        width *= 2;
    return width;
}

// Rows of glyphs left to right; returns the height the rows need. A glyph that would take the
// atlas past its largest height is left out and draws nothing.
int PackInRows(std::vector<GlyphBitmap>& bitmaps, int iWidth)
{
    int x = GLYPH_PADDING, y = GLYPH_PADDING, rowHeight = 0;
    for (GlyphBitmap& bitmap : bitmaps) {
        // The right-hand padding counts too: at width 256 with x at 240, a glyph 20 wide needs 261
        // and opens a new row. The row height restarts with it, as a row is as tall as its tallest
        // glyph.
        if (x + bitmap.Width() + GLYPH_PADDING > iWidth) {
            x = GLYPH_PADDING;
            y += rowHeight + GLYPH_PADDING;
            rowHeight = 0;
        }
        // Clearing comes before x and the row height are advanced, so a glyph left out adds no
        // height to the atlas.
        if (y + bitmap.Height() + GLYPH_PADDING > VisFont_cl::MAX_ATLAS_SIZE)
            bitmap.Clear();
        bitmap.m_iAtlasX = x;
        bitmap.m_iAtlasY = y;
        x += bitmap.Width() + GLYPH_PADDING;
        rowHeight = std::max(rowHeight, bitmap.Height());
    }
    return y + rowHeight + GLYPH_PADDING;
}

// Coverage of the glyph written straight into its place in the atlas; FreeType clips to the
// target, so nothing outside the glyph's box is touched.
void RenderGlyph(const TrueTypeFace& face, float fScale, const GlyphBitmap& b, std::vector<uint8_t>& coverage,
                 int iAtlasWidth)
{
    // The outline is loaded and scaled again, because later loads have replaced the one that was
    // measured.
    FT_Outline* pOutline = ScaledOutline(face.Get(), b.m_iGlyph, fScale);
    if (!pOutline)
        return;
    // Moves the box's lower left corner to FreeType's origin. A box bottom of 3 lifts the outline
    // by 3 pixels, so its descender lands inside the bitmap.
    FT_Outline_Translate(pOutline, FT_Pos(-b.m_vBox[0] * 64), FT_Pos(b.m_vBox[3] * 64));
    FT_Bitmap target;
    FT_Bitmap_Init(&target);
    target.width = unsigned(b.Width());
    target.rows = unsigned(b.Height());
    // The pitch is a whole atlas row, so successive glyph rows land below each other in the atlas.
    // Being positive, it also means the top row comes first.
    target.pitch = iAtlasWidth;
    target.buffer = coverage.data() + size_t(b.m_iAtlasY) * size_t(iAtlasWidth) + size_t(b.m_iAtlasX);
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    target.num_grays = 256;
    FT_Outline_Get_Bitmap(face.Library(), pOutline, &target);
}

// White texels whose alpha is the glyph coverage.
std::vector<uint8_t> RenderAtlas(const TrueTypeFace& face, float fScale,
                                 const std::vector<GlyphBitmap>& bitmaps, int iWidth, int iHeight)
{
    std::vector<uint8_t> coverage(size_t(iWidth) * size_t(iHeight), 0);
    for (const GlyphBitmap& b : bitmaps)
        if (b.Width() > 0 && b.Height() > 0)
            RenderGlyph(face, fScale, b, coverage, iWidth);
    // Colour stays white even where alpha is 0, so filtering at a glyph's edge changes alpha alone
    // and leaves no dark fringe.
    std::vector<uint8_t> rgba(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i)
        rgba[i * 4 + 3] = coverage[i];
    return rgba;
}

} // namespace

VisFont_cl::VisFont_cl(const char* szName, int iPixelSize)
    : m_sName(szName ? szName : ""), m_iPixelSize(iPixelSize), m_fLineHeight(float(iPixelSize))
{
    // At size 20 the text "abc" thus measures 30 by 20 before any face is loaded.
    for (Glyph& glyph : m_glyphs)
        glyph.m_fAdvance = FIXED_ADVANCE * float(iPixelSize);
}

int VisFont_cl::GlyphSlot(char32_t c)
{
    // The result is always a valid index into the 191 glyphs: 'A' (65) is slot 33 and U+00E9 (233)
    // is 95 + 73 = 168. Tabs and other control characters end up at '?', slot 31; Layout handles
    // "\n" before it asks.
    if (c >= ASCII_FIRST && c <= ASCII_LAST)
        return int(c - ASCII_FIRST);
    if (c >= LATIN1_FIRST && c <= LATIN1_LAST)
        return ASCII_COUNT + int(c - LATIN1_FIRST);
    return int('?' - ASCII_FIRST);
}

char32_t VisFont_cl::SlotCodepoint(int iSlot)
{
    // The inverse of GlyphSlot for slots below GLYPH_COUNT: slot 95 is the first Latin-1 one and
    // gives 160.
    return iSlot < ASCII_COUNT ? ASCII_FIRST + char32_t(iSlot) : LATIN1_FIRST + char32_t(iSlot - ASCII_COUNT);
}

bool VisFont_cl::InitFromTrueType(const std::string& trueType)
{
    const TrueTypeFace face(trueType);
    // Returns before any member is written, which is what keeps the old metrics intact on failure.
    if (!face.IsUsable())
        return false;
    const float scale = face.ScaleForPixelHeight(m_iPixelSize);
    const int width = AtlasWidth(m_iPixelSize);
    const int limit = GlyphLimit(m_iPixelSize, width);
    std::vector<GlyphBitmap> bitmaps(GLYPH_COUNT);
    for (int slot = 0; slot < GLYPH_COUNT; ++slot) {
        GlyphBitmap& b = bitmaps[slot];
        // A character the face lacks yields index 0, so the face's own missing-glyph shape is
        // baked for it.
        b.m_iGlyph = FT_Get_Char_Index(face.Get(), FT_ULong(SlotCodepoint(slot)));
        // The box is taken at once, before the advance lookup can reuse the glyph slot.
        if (const FT_Outline* pOutline = ScaledOutline(face.Get(), b.m_iGlyph, scale))
            PixelBox(*pOutline, limit, b.m_vBox);
        m_glyphs[slot].m_fAdvance = UnscaledAdvance(face.Get(), b.m_iGlyph) * scale;
    }
    const int height = PackInRows(bitmaps, width);
    const std::vector<uint8_t> pixels = RenderAtlas(face, scale, bitmaps, width, height);
    // Boxes are copied only after packing, since packing may have cleared some of them.
    for (int slot = 0; slot < GLYPH_COUNT; ++slot) {
        const GlyphBitmap& b = bitmaps[slot];
        Glyph& glyph = m_glyphs[slot];
        std::copy(b.m_vBox, b.m_vBox + 4, glyph.m_vBox);
        // Coordinates run between texel edges: a glyph 16 wide at x 64 in an atlas 256 wide spans
        // 0.25 to 0.3125.
        glyph.m_vUV[0] = float(b.m_iAtlasX) / float(width);
        glyph.m_vUV[1] = float(b.m_iAtlasY) / float(height);
        glyph.m_vUV[2] = float(b.m_iAtlasX + b.Width()) / float(width);
        glyph.m_vUV[3] = float(b.m_iAtlasY + b.Height()) / float(height);
    }
    const FT_Face metrics = face.Get();
    m_fAscent = float(metrics->ascender) * scale;
    // The face's own line distance may exceed the pixel size: a height of 2700 at scale 0.01 gives
    // 27 for a size of 24.
    m_fLineHeight = float(metrics->height) * scale;
    m_spAtlas = VTextureManager::Instance().Create2DTexture((m_sName + " glyphs").c_str(), width, height);
    m_spAtlas->UpdatePixels(pixels.data(), pixels.size());
    return true;
}

template <typename Visit> void VisFont_cl::Layout(const char* szText, float fScale, Visit visit) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(szText ? szText : "");
    float pen = 0.0f;
    int line = 0;
    while (*p) {
        const char32_t c = VUtf8::NextCharacter(p);
        // A "\n" keeps this initial place: no width, at the end of the line it closes, and still
        // with that line's number.
        PlacedChar placed{nullptr, pen, pen, line};
        if (c == '\n') {
            pen = 0.0f;
            ++line;
        } else {
            placed.m_pGlyph = &m_glyphs[GlyphSlot(c)];
            placed.m_fRight = pen = pen + placed.m_pGlyph->m_fAdvance * fScale;
        }
        if (!visit(placed))
            return;
    }
}

void VisFont_cl::GetTextDimension(const char* szText, float& fWidth, float& fHeight, float fScale) const
{
    // "ab\nc" gives 2 lines and the width of its wider one. For empty text the visitor never runs,
    // so both results stay 0.
    fWidth = 0.0f;
    int lines = 0;
    Layout(szText, fScale, [&fWidth, &lines](const PlacedChar& c) {
        fWidth = std::max(fWidth, c.m_fRight);
        // A text that ends in "\n" has an empty line after it.
        lines = c.m_iLine + (c.m_pGlyph ? 1 : 2);
        return true;
    });
    fHeight = float(lines) * m_fLineHeight * fScale;
}

int VisFont_cl::GetCharacterIndexAtPos(const char* szText, float fWidth, float fScale) const
{
    int index = 0;
    Layout(szText, fScale, [fWidth, &index](const PlacedChar& c) {
        // With advances of 10 and a width of 25 the right edges are 10, 20 and 30, so the answer
        // is 2. It counts characters and not bytes, so it is no offset into UTF-8 text.
        if (c.m_fRight > fWidth)
            return false;
        ++index;
        return true;
    });
    return index;
}

std::string VisFont_cl::WrapText(const char* szText, float fWidth, float fScale) const
{
    const std::string text = szText ? szText : "";
    std::string wrapped, line;
    const auto widthOf = [this, fScale](const std::string& candidate) {
        float width = 0.0f, height = 0.0f;
        GetTextDimension(candidate.c_str(), width, height, fScale);
        return width;
    };
    size_t at = 0;
    for (;;) {
        // Both separators are single ASCII bytes, which never occur inside a longer UTF-8
        // sequence, so cutting here splits no character.
        const size_t end = text.find_first_of(" \n", at);
        const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::string longer = line.empty() ? word : line + ' ' + word;
        // An exact fit stays on the line. With advances of 10 and a width of 50, "ab cd ef"
        // becomes "ab cd" and "ef". The test for an empty line lets an overlong word stand alone
        // without a blank line before it.
        if (!line.empty() && widthOf(longer) > fWidth) {
            wrapped += line + '\n';
            line = word;
        } else {
            line = longer;
        }
        if (end == std::string::npos)
            break;
        if (text[end] == '\n') {
            wrapped += line + '\n';
            line.clear();
        }
        at = end + 1;
    }
    return wrapped + line;
}

float VisFont_cl::GetTextPositionOfs(const char* szText, float fAreaWidth, int iAlignment, float fScale) const
{
    float width = 0.0f, height = 0.0f;
    // The width is that of the widest line, so text of several lines shifts as one block. In an
    // area of 100, text 40 wide starts at 30 centred and at 60 flush right; text wider than the
    // area gets a negative offset.
    GetTextDimension(szText, width, height, fScale);
    if (iAlignment == ALIGN_CENTRE)
        return (fAreaWidth - width) * 0.5f;
    if (iAlignment == ALIGN_RIGHT)
        return fAreaWidth - width;
    return 0.0f;
}

void VisFont_cl::PrintText(IVRender2DInterface* pRI, float x, float y, const char* szText, VColorRef color,
                           const VSimpleRenderState_t& state, float fScale) const
{
    if (!pRI)
        return;
    // Comes before the atlas check, so the interface hears of the text even when no glyph can be
    // drawn.
    pRI->OnPrintText(szText ? szText : "", x, y, color, fScale);
    if (!m_spAtlas)
        return;
    const float lineHeight = m_fLineHeight * fScale;
    // Rounding applies to the final position and not to the pen, so errors do not add up along a
    // line. With y 100, line height 27 and ascent 19, the second baseline is at 146.
    Layout(szText, fScale, [&](const PlacedChar& c) {
        if (c.m_pGlyph)
            // Whole pixels for the pen and the baseline keep unscaled glyphs sharp.
            DrawGlyph(pRI, *c.m_pGlyph, std::round(x + c.m_fLeft),
                      std::round(y + float(c.m_iLine) * lineHeight + m_fAscent * fScale), color, state,
                      fScale);
        return true;
    });
}

void VisFont_cl::DrawGlyph(IVRender2DInterface* pRI, const Glyph& glyph, float x, float y, VColorRef color,
                           const VSimpleRenderState_t& state, float fScale) const
{
    const float* box = glyph.m_vBox;
    // Spaces and glyphs that were left out of the atlas have empty boxes and need no quad.
    if (box[2] <= box[0] || box[3] <= box[1])
        return;
    const float* uv = glyph.m_vUV;
    pRI->DrawTexturedQuad(x + box[0] * fScale, y + box[1] * fScale, x + box[2] * fScale, y + box[3] * fScale,
                          m_spAtlas.GetPtr(), uv[0], uv[1], uv[2], uv[3], color, state);
}
