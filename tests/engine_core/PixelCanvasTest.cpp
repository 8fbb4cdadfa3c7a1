// The CPU canvas: which pixels a quad or triangle covers, how a texture is sampled and tinted, the
// three blendings, primitives outside the canvas, and the texture it hands on.
#include "engine/core/VPixelCanvas.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr VColorRef BLACK(0, 0, 0, 255);
constexpr VColorRef RED(255, 0, 0, 255);
constexpr VColorRef GREEN(0, 255, 0, 255);
constexpr VColorRef BLUE(0, 0, 255, 255);
constexpr VColorRef WHITE(255, 255, 255, 255);

// Sets the transparency alone; the other fields keep what the default constructor gives them.
VSimpleRenderState_t Blending(VIS_TransparencyType eType)
{
    VSimpleRenderState_t state;
    state.m_eTransparency = eType;
    return state;
}

// Which pixels of a row are of the colour, as a string of '#' and '.'.
std::string Row(const VPixelCanvas& canvas, int y, VColorRef color)
{
    // One character per pixel from left to right, so a failed comparison prints the coverage of
    // the whole row.
    std::string row;
    for (int x = 0; x < canvas.GetWidth(); ++x)
        row += canvas.GetPixel(x, y) == color ? '#' : '.';
    return row;
}

// Four texels side by side: red, green, blue, white.
VSmartPtr<VTextureObject> Stripes()
{
    VSmartPtr<VTextureObject> spTexture = VTextureManager::Instance().Create2DTexture("<stripes>", 4, 1);
    // Four bytes a texel in the order red, green, blue, alpha: 4 x 1 x 4 = 16 bytes, which fill
    // the texture exactly.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    spTexture->UpdatePixels(pixels, sizeof(pixels));
    return spTexture;
}

TEST(PixelCanvasTest, AQuadCoversThePixelsWhoseCentresItHoldsAndNothingOutsideTheCanvas)
{
    // Pixel x has its centre at x + 0.5. From 2.4 to 5.4 the quad holds the centres 2.5, 3.5 and
    // 4.5, so pixels 2 to 4; from 2.6 to 5.6 it holds 3.5 to 5.5, so pixels 3 to 5. Edges given in
    // reverse (5, 2) cover the same as (2, 5), and a quad without width (3, 3) covers nothing.
    const struct
    {
        float x1, x2;
        const char* row;
    } cases[] = {
        {0, 8, "########"},  {2, 5, "..###..."},   {2.4f, 5.4f, "..###..."}, {2.6f, 5.6f, "...###.."},
        {5, 2, "..###..."},  {-10, 3, "###....."}, {6, 100, "......##"},     {3, 3, "........"},
        {9, 12, "........"}, {-5, -1, "........"},
    };
    for (const auto& c : cases) {
        VPixelCanvas canvas(8, 2);
        canvas.Clear(BLACK);
        canvas.DrawSolidQuad(c.x1, 0, c.x2, 1, RED, VSimpleRenderState_t());
        EXPECT_EQ(Row(canvas, 0, RED), c.row) << c.x1 << " to " << c.x2;
        EXPECT_EQ(Row(canvas, 1, RED), "........") << "the row below the quad";
    }
}

TEST(PixelCanvasTest, ATextureIsSampledAtTheNearestTexelAcrossItsCoordinatesAndTintedByTheColour)
{
    const VSmartPtr<VTextureObject> spStripes = Stripes();
    // Four pixels across u 0 to 1 sample at 0.125, 0.375, 0.625 and 0.875, one in each texel.
    // Across 0 to 0.5 they sample at 0.0625, 0.1875, 0.3125 and 0.4375, twice in red and twice in
    // green. The tint multiplies by channel, so a red tint turns green and blue texels black.
    const struct
    {
        float u1, u2;
        VColorRef tint;
        VColorRef expected[4];
    } cases[] = {
        {0, 1, WHITE, {RED, GREEN, BLUE, WHITE}},
        {1, 0, WHITE, {WHITE, BLUE, GREEN, RED}},
        {0, 0.5f, WHITE, {RED, RED, GREEN, GREEN}},
        {0,
         1,
         VColorRef(255, 0, 0, 128),
         {VColorRef(255, 0, 0, 128), BLACK, BLACK, VColorRef(255, 0, 0, 128)}},
    };
    for (const auto& c : cases) {
        VPixelCanvas canvas(4, 1);
        canvas.Clear(BLACK);
        canvas.DrawTexturedQuad(0, 0, 4, 1, spStripes.GetPtr(), c.u1, 0, c.u2, 1, c.tint,
                                VSimpleRenderState_t());
        for (int x = 0; x < 4; ++x) {
            const VColorRef got = canvas.GetPixel(x, 0);
            const VColorRef want = c.expected[x];
            // The mask drops the alpha byte, so the BLACK entries of the tinted case say nothing
            // about the alpha left on the canvas.
            EXPECT_EQ(got.ToARGB() & 0xFFFFFF, want.ToARGB() & 0xFFFFFF)
                << "u " << c.u1 << " to " << c.u2 << " x " << x;
        }
    }
}

TEST(PixelCanvasTest, TheBlendingsMixOverwriteOrAddToWhatIsThere)
{
    // Each source is drawn over (200, 100, 0, 255). At alpha 128 the source weighs 128/255: red
    // becomes 200 x 127/255, rounded to 100, and blue 128, while the canvas keeps its alpha of
    // 255. None writes the source's alpha too. Additive clamps: 200 + 100 and 100 + 200 both stop
    // at 255.
    const struct
    {
        VIS_TransparencyType eType;
        VColorRef src;
        VColorRef expected;
    } cases[] = {
        {VIS_TransparencyType::None, VColorRef(0, 0, 255, 128), VColorRef(0, 0, 255, 128)},
        {VIS_TransparencyType::Alpha, VColorRef(0, 0, 255, 255), BLUE},
        {VIS_TransparencyType::Alpha, VColorRef(0, 0, 255, 0), VColorRef(200, 100, 0, 255)},
        {VIS_TransparencyType::Alpha, VColorRef(0, 0, 255, 128), VColorRef(100, 50, 128, 255)},
        {VIS_TransparencyType::Additive, VColorRef(100, 200, 50, 255), VColorRef(255, 255, 50, 255)},
    };
    for (const auto& c : cases) {
        VPixelCanvas canvas(1, 1);
        canvas.Clear(VColorRef(200, 100, 0, 255));
        canvas.DrawSolidQuad(0, 0, 1, 1, c.src, Blending(c.eType));
        EXPECT_EQ(canvas.GetPixel(0, 0), c.expected) << int(c.eType) << " alpha " << int(c.src.a);
    }
}

TEST(PixelCanvasTest, ATextureWithoutPixelsCountsAsWhite)
{
    const VSmartPtr<VTextureObject> spTarget =
        VTextureManager::Instance().CreateRenderableTexture("<target>", 4, 4);
    const VSmartPtr<VTextureObject> spEmpty = VTextureManager::Instance().Create2DTexture("<empty>", 0, 0);
    // Three ways of having no pixels: a render target, a texture of size zero and no texture at
    // all. White times the green tint leaves green. The cast gives the braced list one element
    // type, which a bare nullptr would prevent.
    for (VTextureObject* pTexture :
         {spTarget.GetPtr(), spEmpty.GetPtr(), static_cast<VTextureObject*>(nullptr)}) {
        VPixelCanvas canvas(2, 1);
        canvas.Clear(BLACK);
        canvas.DrawTexturedQuad(0, 0, 2, 1, pTexture, 0, 0, 1, 1, GREEN, VSimpleRenderState_t());
        EXPECT_EQ(Row(canvas, 0, GREEN), "##");
    }
}

TEST(PixelCanvasTest, ATriangleCoversItsInsideInEitherWindingWithItsVertexColours)
{
    for (bool bReversed : {false, true}) {
        VPixelCanvas canvas(4, 4);
        canvas.Clear(BLACK);
        Overlay2DVertex_t v[3];
        // The slanted edge is x + y = 4. In row 0 the last centre (3.5, 0.5) lies exactly on it
        // and still counts; in row 1 the centre (2.5, 1.5) is the last one covered. Storing corner
        // i at index 2 - i swaps the first and last vertex, which reverses the winding.
        const float corners[3][2] = {{0, 0}, {4, 0}, {0, 4}};
        for (int i = 0; i < 3; ++i) {
            v[bReversed ? 2 - i : i].m_vScreenPos[0] = corners[i][0];
            v[bReversed ? 2 - i : i].m_vScreenPos[1] = corners[i][1];
            v[bReversed ? 2 - i : i].m_color = RED;
        }
        canvas.DrawTriangle(nullptr, v, VSimpleRenderState_t());
        EXPECT_EQ(Row(canvas, 0, RED), "####") << bReversed;
        EXPECT_EQ(Row(canvas, 1, RED), "###.") << bReversed;
        EXPECT_EQ(Row(canvas, 3, RED), "#...") << bReversed;
    }
}

TEST(PixelCanvasTest, TheTextureItMakesHoldsThePictureAndANegativeSizeIsEmpty)
{
    VPixelCanvas canvas(3, 2);
    canvas.Clear(BLUE);
    const VSmartPtr<VTextureObject> spTexture = canvas.CreateTexture("<painted>");
    EXPECT_EQ(spTexture->GetKind(), VTextureObject::Kind::Memory);
    EXPECT_EQ(spTexture->GetWidth(), 3);
    EXPECT_EQ(spTexture->GetHeight(), 2);
    EXPECT_EQ(spTexture->GetPixels(), canvas.GetPixels());
    EXPECT_EQ(spTexture->GetRevision(), 1u);

    // The negative width becomes 0, so there is no pixel storage. Clearing and drawing must cope
    // with that, and reading outside the canvas gives transparent black.
    VPixelCanvas empty(-4, 2);
    EXPECT_EQ(empty.GetWidth(), 0);
    empty.Clear(RED);
    empty.DrawSolidQuad(0, 0, 4, 4, RED, VSimpleRenderState_t());
    EXPECT_TRUE(empty.GetPixels().empty());
    EXPECT_EQ(empty.GetPixel(0, 0), VColorRef(0, 0, 0, 0));
}

} // namespace
