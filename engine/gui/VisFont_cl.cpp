#include "engine/gui/VisFont_cl.h"

#include "engine/core/IVRender2DInterface.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr float FIXED_ADVANCE = 0.5f; // of the pixel size, for the font without glyphs
constexpr int GLYPH_PADDING = 1;      // empty texels between glyphs, so filtering never bleeds
constexpr int MIN_ATLAS_WIDTH = 256;
constexpr int ATLAS_WIDTH_IN_SIZES = 12;

struct GlyphBitmap
{
    int m_iGlyph = 0;
    int m_vBox[4] = {0, 0, 0, 0}; // x1, y1, x2, y2 from the pen on the baseline
    int m_iAtlasX = 0;
    int m_iAtlasY = 0;

    int Width() const { return m_vBox[2] - m_vBox[0]; }
    int Height() const { return m_vBox[3] - m_vBox[1]; }
};

uint32_t ReadBigEndian(const unsigned char* p, int iBytes)
{
    uint32_t value = 0;
    for (int i = 0; i < iBytes; ++i)
        value = value << 8 | p[i];
    return value;
}

// stb_truetype trusts every offset in the file: a truncated or damaged file must not get that far.
bool TablesInsideFile(const std::string& file, int iOffset)
{
    constexpr size_t HEADER = 12, RECORD = 16;
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    const size_t size = file.size();
    if (iOffset < 0 || size_t(iOffset) + HEADER > size)
        return false;
    const size_t tables = ReadBigEndian(data + iOffset + 4, 2);
    if (iOffset + HEADER + tables * RECORD > size)
        return false;
    for (size_t i = 0; i < tables; ++i) {
        const unsigned char* record = data + iOffset + HEADER + i * RECORD;
        const size_t start = ReadBigEndian(record + 8, 4), length = ReadBigEndian(record + 12, 4);
        if (start > size || length > size - start)
            return false;
    }
    return true;
}

bool OpenTrueType(const std::string& file, stbtt_fontinfo& info)
{
    constexpr size_t COLLECTION_HEADER = 16;
    if (file.size() < COLLECTION_HEADER)
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    return TablesInsideFile(file, offset) && stbtt_InitFont(&info, data, offset);
}

int AtlasWidth(int iPixelSize)
{
    int width = MIN_ATLAS_WIDTH;
    while (width < iPixelSize * ATLAS_WIDTH_IN_SIZES)
        width *= 2;
    return width;
}

// Rows of glyphs left to right; returns the height the rows need.
int PackInRows(std::vector<GlyphBitmap>& bitmaps, int iWidth)
{
    int x = GLYPH_PADDING, y = GLYPH_PADDING, rowHeight = 0;
    for (GlyphBitmap& bitmap : bitmaps) {
        if (x + bitmap.Width() + GLYPH_PADDING > iWidth) {
            x = GLYPH_PADDING;
            y += rowHeight + GLYPH_PADDING;
            rowHeight = 0;
        }
        bitmap.m_iAtlasX = x;
        bitmap.m_iAtlasY = y;
        x += bitmap.Width() + GLYPH_PADDING;
        rowHeight = std::max(rowHeight, bitmap.Height());
    }
    return y + rowHeight + GLYPH_PADDING;
}

// White texels whose alpha is the glyph coverage.
std::vector<uint8_t> RenderAtlas(const stbtt_fontinfo& info, float fScale,
                                 const std::vector<GlyphBitmap>& bitmaps, int iWidth, int iHeight)
{
    std::vector<unsigned char> coverage(size_t(iWidth) * size_t(iHeight), 0);
    for (const GlyphBitmap& b : bitmaps)
        if (b.Width() > 0 && b.Height() > 0)
            stbtt_MakeGlyphBitmap(&info, coverage.data() + b.m_iAtlasY * iWidth + b.m_iAtlasX, b.Width(),
                                  b.Height(), iWidth, fScale, fScale, b.m_iGlyph);
    std::vector<uint8_t> rgba(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i)
        rgba[i * 4 + 3] = coverage[i];
    return rgba;
}

int ContinuationBytes(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return 0;
}

// One character of UTF-8. A byte that starts no valid sequence stands for itself, so Latin-1
// text still shows its umlauts.
char32_t NextCharacter(const unsigned char*& p)
{
    static constexpr char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    const unsigned char lead = *p++;
    const int extra = ContinuationBytes(lead);
    if (extra == 0)
        return lead;
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return lead;
        c = c << 6 | (p[i] & 0x3F);
    }
    if (c < SMALLEST[extra] || c > 0x10FFFF)
        return lead;
    p += extra;
    return c;
}

} // namespace

VisFont_cl::VisFont_cl(const char* szName, int iPixelSize)
    : m_sName(szName ? szName : ""), m_iPixelSize(iPixelSize), m_fLineHeight(float(iPixelSize))
{
    for (Glyph& glyph : m_glyphs)
        glyph.m_fAdvance = FIXED_ADVANCE * float(iPixelSize);
}

int VisFont_cl::GlyphSlot(char32_t c)
{
    if (c >= ASCII_FIRST && c <= ASCII_LAST)
        return int(c - ASCII_FIRST);
    if (c >= LATIN1_FIRST && c <= LATIN1_LAST)
        return ASCII_COUNT + int(c - LATIN1_FIRST);
    return int('?' - ASCII_FIRST);
}

char32_t VisFont_cl::SlotCodepoint(int iSlot)
{
    return iSlot < ASCII_COUNT ? ASCII_FIRST + char32_t(iSlot) : LATIN1_FIRST + char32_t(iSlot - ASCII_COUNT);
}

bool VisFont_cl::InitFromTrueType(const std::string& trueType)
{
    stbtt_fontinfo info;
    if (!OpenTrueType(trueType, info))
        return false;
    const float scale = stbtt_ScaleForPixelHeight(&info, float(m_iPixelSize));
    std::vector<GlyphBitmap> bitmaps(GLYPH_COUNT);
    for (int slot = 0; slot < GLYPH_COUNT; ++slot) {
        GlyphBitmap& b = bitmaps[slot];
        b.m_iGlyph = stbtt_FindGlyphIndex(&info, int(SlotCodepoint(slot)));
        int advance = 0, leftBearing = 0;
        stbtt_GetGlyphHMetrics(&info, b.m_iGlyph, &advance, &leftBearing);
        stbtt_GetGlyphBitmapBox(&info, b.m_iGlyph, scale, scale, &b.m_vBox[0], &b.m_vBox[1], &b.m_vBox[2],
                                &b.m_vBox[3]);
        m_glyphs[slot].m_fAdvance = float(advance) * scale;
    }
    const int width = AtlasWidth(m_iPixelSize);
    const int height = PackInRows(bitmaps, width);
    const std::vector<uint8_t> pixels = RenderAtlas(info, scale, bitmaps, width, height);
    for (int slot = 0; slot < GLYPH_COUNT; ++slot) {
        const GlyphBitmap& b = bitmaps[slot];
        Glyph& glyph = m_glyphs[slot];
        std::copy(b.m_vBox, b.m_vBox + 4, glyph.m_vBox);
        glyph.m_vUV[0] = float(b.m_iAtlasX) / float(width);
        glyph.m_vUV[1] = float(b.m_iAtlasY) / float(height);
        glyph.m_vUV[2] = float(b.m_iAtlasX + b.Width()) / float(width);
        glyph.m_vUV[3] = float(b.m_iAtlasY + b.Height()) / float(height);
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    m_fAscent = float(ascent) * scale;
    m_fLineHeight = float(ascent - descent + lineGap) * scale;
    m_spAtlas = VTextureManager::Instance().Create2DTexture((m_sName + " glyphs").c_str(), width, height);
    m_spAtlas->UpdatePixels(pixels.data(), pixels.size());
    return true;
}

std::vector<VisFont_cl::PlacedChar> VisFont_cl::Layout(const char* szText, float fScale) const
{
    std::vector<PlacedChar> chars;
    const auto* p = reinterpret_cast<const unsigned char*>(szText ? szText : "");
    float pen = 0.0f;
    int line = 0;
    while (*p) {
        const char32_t c = NextCharacter(p);
        if (c == '\n') {
            chars.push_back({nullptr, pen, pen, line++});
            pen = 0.0f;
            continue;
        }
        const Glyph& glyph = m_glyphs[GlyphSlot(c)];
        const float right = pen + glyph.m_fAdvance * fScale;
        chars.push_back({&glyph, pen, right, line});
        pen = right;
    }
    return chars;
}

void VisFont_cl::GetTextDimension(const char* szText, float& fWidth, float& fHeight, float fScale) const
{
    const std::vector<PlacedChar> chars = Layout(szText, fScale);
    fWidth = 0.0f;
    for (const PlacedChar& c : chars)
        fWidth = std::max(fWidth, c.m_fRight);
    const int lines = chars.empty() ? 0 : chars.back().m_iLine + (chars.back().m_pGlyph ? 1 : 2);
    fHeight = float(lines) * m_fLineHeight * fScale;
}

int VisFont_cl::GetCharacterIndexAtPos(const char* szText, float fWidth, float fScale) const
{
    const std::vector<PlacedChar> chars = Layout(szText, fScale);
    const auto overflow = std::find_if(chars.begin(), chars.end(),
                                       [fWidth](const PlacedChar& c) { return c.m_fRight > fWidth; });
    return int(overflow - chars.begin());
}

float VisFont_cl::GetTextPositionOfs(const char* szText, float fAreaWidth, int iAlignment, float fScale) const
{
    float width = 0.0f, height = 0.0f;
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
    pRI->OnPrintText(szText ? szText : "", x, y, color, fScale);
    if (!m_spAtlas)
        return;
    const float lineHeight = m_fLineHeight * fScale;
    for (const PlacedChar& c : Layout(szText, fScale))
        if (c.m_pGlyph)
            // Whole pixels for the pen and the baseline keep unscaled glyphs sharp.
            DrawGlyph(pRI, *c.m_pGlyph, std::round(x + c.m_fLeft),
                      std::round(y + float(c.m_iLine) * lineHeight + m_fAscent * fScale), color, state,
                      fScale);
}

void VisFont_cl::DrawGlyph(IVRender2DInterface* pRI, const Glyph& glyph, float x, float y, VColorRef color,
                           const VSimpleRenderState_t& state, float fScale) const
{
    const float* box = glyph.m_vBox;
    if (box[2] <= box[0] || box[3] <= box[1])
        return;
    const float* uv = glyph.m_vUV;
    pRI->DrawTexturedQuad(x + box[0] * fScale, y + box[1] * fScale, x + box[2] * fScale, y + box[3] * fScale,
                          m_spAtlas.GetPtr(), uv[0], uv[1], uv[2], uv[3], color, state);
}
