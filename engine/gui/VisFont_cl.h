// A font at one pixel size: measures text and prints it as textured glyph quads from one atlas.
// Fonts come from the GUI manager (LoadFont); dialogs, text contexts and the screen lines use them.
// Text is UTF-8; printable ASCII and Latin-1 have glyphs, every other character shows as '?'.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VColorRef.h"
#include "engine/core/VSimpleRenderState.h"

#include <array>
#include <string>

class IVRender2DInterface;
class VTextureObject;

class VisFont_cl : public VRefCounter
{
public:
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTRE = 1;
    static constexpr int ALIGN_RIGHT = 2;
    // Bounds that a hostile face cannot push past: the glyph atlas's width and height, and how
    // far from the pen, in pixel sizes, a glyph may reach on any side before it is cut off.
    static constexpr int MAX_ATLAS_SIZE = 4096;
    static constexpr int MAX_GLYPH_REACH_IN_SIZES = 2;

    // Until InitFromTrueType succeeds the font has fixed metrics: every character is half the
    // size wide, lines are the size high, and printing draws no glyphs.
    VisFont_cl(const char* szName, int iPixelSize);

    // Bakes the glyphs from the contents of a TrueType file with FreeType; false (a file that is
    // no scalable face with a Unicode map) leaves the font as it was.
    bool InitFromTrueType(const std::string& trueType);

    const std::string& GetName() const { return m_sName; }
    int GetPixelSize() const { return m_iPixelSize; }
    // Null while the font has fixed metrics.
    VTextureObject* GetAtlas() const { return m_spAtlas.GetPtr(); }

    // Distance from one line's top to the next line's top, in pixels at scale 1.
    float GetFontHeight() const { return m_fLineHeight; }
    // Widest line by the number of lines times the line height; empty text is 0 by 0.
    void GetTextDimension(const char* szText, float& fWidth, float& fHeight, float fScale = 1.0f) const;
    // How many characters from the start fit into the width; each line starts at the left edge
    // again and a "\n" counts as one character.
    int GetCharacterIndexAtPos(const char* szText, float fWidth, float fScale = 1.0f) const;
    // The text with each line broken at its last space that keeps it within the width; a word
    // wider than the width stands on a line of its own. Lines the text already breaks stay.
    std::string WrapText(const char* szText, float fWidth, float fScale = 1.0f) const;
    // Where the text starts inside an area of that width: 0 for ALIGN_LEFT (and any unknown
    // alignment), centred, or flush right.
    float GetTextPositionOfs(const char* szText, float fAreaWidth, int iAlignment, float fScale = 1.0f) const;
    // y is the top of the first line. Tells the interface of the text, then draws one quad per
    // visible glyph with the atlas; the state should blend by alpha.
    void PrintText(IVRender2DInterface* pRI, float x, float y, const char* szText, VColorRef color,
                   const VSimpleRenderState_t& state, float fScale = 1.0f) const;

private:
    struct Glyph
    {
        float m_fAdvance = 0.0f;
        float m_vBox[4] = {0, 0, 0, 0}; // x1, y1, x2, y2 from the pen on the baseline
        float m_vUV[4] = {0, 0, 0, 0};
    };
    struct PlacedChar
    {
        const Glyph* m_pGlyph; // null for "\n"
        float m_fLeft;
        float m_fRight;
        int m_iLine;
    };
    // Printable ASCII, then Latin-1 from the no-break space on.
    static constexpr char32_t ASCII_FIRST = 32, ASCII_LAST = 126, LATIN1_FIRST = 160, LATIN1_LAST = 255;
    static constexpr int ASCII_COUNT = int(ASCII_LAST - ASCII_FIRST + 1);
    static constexpr int GLYPH_COUNT = ASCII_COUNT + int(LATIN1_LAST - LATIN1_FIRST + 1);
    using GlyphTable = std::array<Glyph, GLYPH_COUNT>;

    static int GlyphSlot(char32_t c);
    static char32_t SlotCodepoint(int iSlot);
    // Hands each character's place to visit, in order, while visit returns true. Nothing is
    // kept, so that measuring and printing allocate nothing in the frame.
    template <typename Visit> void Layout(const char* szText, float fScale, Visit visit) const;
    void DrawGlyph(IVRender2DInterface* pRI, const Glyph& glyph, float x, float y, VColorRef color,
                   const VSimpleRenderState_t& state, float fScale) const;

    std::string m_sName;
    int m_iPixelSize;
    float m_fLineHeight;
    float m_fAscent = 0.0f;
    GlyphTable m_glyphs;
    VSmartPtr<VTextureObject> m_spAtlas;
};
