// The destination display: the picture's width from the record's ratio, the scale switch and the
// cut of long texts, where the line number and the text are painted into the picture over the
// surface's own texture (read back from the texture's pixels), the glow map and glow strength of a
// glowing surface, and a record that leaves out its shape or its cut.
#include "VehicleComponentTestSupport.h"

#include "engine/core/VCompiledEffect.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VShaderLibraryManager.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisSurface_cl.h"
#include "game/vehicles/components/VehicleMatrixDisplayComponent.h"

#include <climits>

namespace {

using Display = VehicleMatrixDisplayComponent;

constexpr uint32_t AMBER = 0xFFFFA000;
constexpr uint8_t PAINT[4] = {0, 0, 80, 255}; // the surface's own texture: dark blue

// The columns of a texture's pixels that differ from the colour, as first and last; -1, -1 for none.
struct Columns
{
    int first = -1;
    int last = -1;
    int Centre() const { return (first + last) / 2; }
};

Columns LitColumns(const VTextureObject& texture, const uint8_t background[3], int iFrom = 0,
                   int iTo = INT_MAX)
{
    Columns columns;
    const std::vector<uint8_t>& pixels = texture.GetPixels();
    for (int x = iFrom; x < std::min(iTo, texture.GetWidth()); ++x)
        for (int y = 0; y < texture.GetHeight(); ++y) {
            const uint8_t* p = &pixels[(size_t(y) * size_t(texture.GetWidth()) + size_t(x)) * 4];
            if (p[0] == background[0] && p[1] == background[1] && p[2] == background[2])
                continue;
            columns.first = columns.first < 0 ? x : columns.first;
            columns.last = x;
            break;
        }
    return columns;
}

class VehicleMatrixDisplayComponentTest : public ::testing::Test, public VehicleComponentScene
{
protected:
    VehicleMatrixDisplayComponentTest()
    {
        m_record.name = "BODY"; // the fixture bus's body surface, found in any case
        m_record.colour = AMBER;
        m_record.numWidth = 128;
        m_spPaint = VTextureManager::Instance().Create2DTexture("<paint>", 1, 1);
        m_spPaint->UpdatePixels(PAINT, sizeof(PAINT));
    }

    // The bus's body surface with its own texture, then the display on it, set up.
    std::unique_ptr<Display> MakeDisplay(VCompiledTechnique* pTechnique = nullptr)
    {
        VehicleEntity& bus = MakeBus({});
        VisSurface_cl& body = *bus.GetSurfaces()[0];
        body.SetBaseTexture(m_spPaint.GetPtr());
        body.SetTechnique(pTechnique);
        auto pDisplay = std::make_unique<Display>(&bus, &m_record);
        pDisplay->Init();
        return pDisplay;
    }

    VehicleMatrixDisplayData m_record;
    VSmartPtr<VTextureObject> m_spPaint;
};

TEST_F(VehicleMatrixDisplayComponentTest, ThePictureIs128HighAndAsWideAsTheRatioSays)
{
    const struct
    {
        float ratio;
        int width;
    } cases[] = {{4.0f, 512}, {1.0f, 128}, {2.3f, 294}, {6.25f, 800}, {0.001f, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Display::WidthFor(c.ratio), c.width) << c.ratio;
        m_record.ratio = c.ratio;
        const auto pDisplay = MakeDisplay();
        pDisplay->SetText(5, "Hauptbahnhof");
        ASSERT_NE(pDisplay->GetPicture(), nullptr);
        EXPECT_EQ(pDisplay->GetPicture()->GetWidth(), c.width) << c.ratio;
        EXPECT_EQ(pDisplay->GetPicture()->GetHeight(), Display::HEIGHT);
        EXPECT_EQ(pDisplay->GetSurface()->GetBaseTexture(), pDisplay->GetPicture());
        VisEntityManager::Instance().RemoveAll();
    }
}

TEST_F(VehicleMatrixDisplayComponentTest, ALongTextSwitchesToTheSecondScaleAndATooLongOneIsCut)
{
    VehicleMatrixDisplayFields record;
    record.textScale1 = 1.5f;
    record.textScale2 = 0.75f;
    record.textLength1 = 10;
    record.textLength2 = 14;
    const struct
    {
        const char* text;
        float scale;
        const char* shown;
    } cases[] = {
        {"", 1.5f, ""},
        {"Zoo", 1.5f, "Zoo"},
        {"Marktplatz", 1.5f, "Marktplatz"},             // textLength1 characters
        {"Marktplatz 2", 0.75f, "Marktplatz 2"},        // more
        {"Westfriedhof 12", 0.75f, "Westfriedhof 1"},   // cut after textLength2
        {"Schloßstraße", 0.75f, "Schloßstraße"},        // twelve characters, fourteen bytes
        {"Brückenstraße Süd", 0.75f, "Brückenstraße "}, // cut by characters, never inside one
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Display::ScaleFor(record, c.text), c.scale) << c.text;
        EXPECT_EQ(Display::Shown(record, c.text), c.shown) << c.text;
    }
}

TEST_F(VehicleMatrixDisplayComponentTest, TheNumberAndTheTextArePaintedWhereTheRecordPutsThem)
{
    const struct
    {
        const char* name;
        bool lineNumber, lineText;
        int line;
        int numberCentre; // of the lit columns left of numWidth, -1 for none there
        int textCentre;   // of the lit columns right of it, -1 for none there
    } cases[] = {
        {"both", true, true, 12, 64, 320},      // the text centred in the width beside the number
        {"line 0", true, true, 0, -1, 320},     // no number
        {"text only", false, true, 7, -1, 256}, // centred in the whole width
    };
    for (const auto& c : cases) {
        m_record.lineNumber = c.lineNumber;
        m_record.lineText = c.lineText;
        const auto pDisplay = MakeDisplay();
        pDisplay->SetText(c.line, "WWWW");
        const VTextureObject& picture = *pDisplay->GetPicture();
        ASSERT_EQ(picture.GetWidth(), 512) << c.name;
        const Columns number = LitColumns(picture, PAINT, 0, 128);
        const Columns text = LitColumns(picture, PAINT, 128);
        if (c.numberCentre < 0)
            EXPECT_EQ(number.first, -1) << c.name;
        else
            EXPECT_NEAR(number.Centre(), c.numberCentre, 2) << c.name;
        if (c.textCentre < 0)
            EXPECT_EQ(text.first, -1) << c.name;
        else
            EXPECT_NEAR(text.Centre(), c.textCentre, 2) << c.name;
        VisEntityManager::Instance().RemoveAll();
    }
    // Without the text the number stands in the middle of the whole picture.
    m_record.lineNumber = true;
    m_record.lineText = false;
    const auto pDisplay = MakeDisplay();
    pDisplay->SetText(7, "WWWW");
    EXPECT_NEAR(LitColumns(*pDisplay->GetPicture(), PAINT).Centre(), 256, 2);
}

TEST_F(VehicleMatrixDisplayComponentTest, TheTextIsPaintedInTheDisplayColourOverTheSurfacesOwnTexture)
{
    m_record.textScale1 = 3.0f; // glyphs with insides
    const auto pDisplay = MakeDisplay();
    pDisplay->SetText(0, "WWWW");
    const VTextureObject& picture = *pDisplay->GetPicture();
    const std::vector<uint8_t>& pixels = picture.GetPixels();
    int iPaint = 0, iAmber = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        iPaint += pixels[i] == PAINT[0] && pixels[i + 1] == PAINT[1] && pixels[i + 2] == PAINT[2];
        iAmber += pixels[i] == 0xFF && pixels[i + 1] == 0xA0 && pixels[i + 2] == 0;
    }
    EXPECT_GT(iPaint, int(pixels.size() / 4) / 2) << "the surface's texture around the text";
    EXPECT_GT(iAmber, 50) << "the glyphs' insides in the display colour";
    EXPECT_EQ(pDisplay->GetGlowMap(), nullptr) << "a surface that does not glow gets the picture only";
    EXPECT_EQ(pDisplay->GetGlowTechnique(), nullptr);
    EXPECT_EQ(pDisplay->GetSurface()->GetTechnique(), nullptr);
    EXPECT_EQ(pDisplay->m_sText, "WWWW");

    // A new text paints a new picture.
    pDisplay->SetText(0, "");
    EXPECT_NE(pDisplay->GetPicture(), &picture);
    EXPECT_EQ(LitColumns(*pDisplay->GetPicture(), PAINT).first, -1);
}

TEST_F(VehicleMatrixDisplayComponentTest, AGlowingSurfaceGetsItsGlowMapOnBlackAndFullGlowStrength)
{
    for (const char* szEffect : {"DeferredGlow_Qorvell", "deferredglow_QORVELL"}) {
        VSmartPtr<VCompiledTechnique> spOwn =
            new VCompiledTechnique(VShaderLibraryManager::Instance().CreateEffect(szEffect));
        const auto pDisplay = MakeDisplay(spOwn.GetPtr());
        VCompiledTechnique* pGlow = pDisplay->GetGlowTechnique();
        ASSERT_NE(pGlow, nullptr) << szEffect;
        EXPECT_EQ(pDisplay->GetSurface()->GetTechnique(), pGlow);
        EXPECT_STREQ(pGlow->GetSourceEffectName(), Display::GLOW_EFFECT);
        EXPECT_EQ(pGlow->GetSourceEffect()->GetFlags(), Display::GLOW_EFFECT_FLAGS);
        EXPECT_TRUE(VShaderLibraryManager::Instance().IsLibraryLoaded(Display::GLOW_LIBRARY));
        for (int i = 0; i < pGlow->GetPassCount(); ++i)
            for (int iStage : {VCompiledShaderPass::STAGE_VERTEX, VCompiledShaderPass::STAGE_PIXEL}) {
                float value[4] = {-1, -1, -1, -1};
                ASSERT_TRUE(pGlow->GetPass(i)->GetConstantTable(iStage).GetValue("glowstrength", value));
                EXPECT_EQ(value[0], 1.0f) << szEffect;
                EXPECT_EQ(value[1], 0.0f) << szEffect;
            }

        pDisplay->SetText(3, "Ring");
        const VTextureObject* pGlowMap = pDisplay->GetGlowMap();
        ASSERT_NE(pGlowMap, nullptr) << szEffect;
        EXPECT_EQ(pGlowMap->GetName(), "matrixdisplayglow");
        EXPECT_EQ(pDisplay->GetPicture()->GetName(), "matrixdisplay");
        EXPECT_EQ(pGlowMap->GetWidth(), 512);
        for (int i = 0; i < pGlow->GetPassCount(); ++i)
            EXPECT_EQ(pGlow->GetPass(i)->GetSamplerTexture(Display::GLOW_MAP_SAMPLER), pGlowMap);
        constexpr uint8_t BLACK[3] = {0, 0, 0};
        const Columns glow = LitColumns(*pGlowMap, BLACK);
        const Columns picture = LitColumns(*pDisplay->GetPicture(), PAINT);
        EXPECT_NE(glow.first, -1) << "the text glows";
        EXPECT_EQ(glow.first, picture.first) << "where the picture shows it";
        EXPECT_EQ(glow.last, picture.last);
        EXPECT_EQ(pGlowMap->GetPixels()[3], 0xFF) << "opaque black around it";
        VisEntityManager::Instance().RemoveAll();
    }
}

TEST_F(VehicleMatrixDisplayComponentTest, WithoutItsSurfaceTheDisplayPaintsNothingAndKeepsTheText)
{
    m_record.name = "display_side"; // not a surface of the fixture bus
    const auto pDisplay = MakeDisplay();
    pDisplay->SetText(4, "Ostbahnhof");
    EXPECT_EQ(pDisplay->GetSurface(), nullptr);
    EXPECT_EQ(pDisplay->GetPicture(), nullptr);
    EXPECT_EQ(pDisplay->m_iLine, 4);
    EXPECT_EQ(pDisplay->m_sText, "Ostbahnhof");
    Display bare(nullptr, nullptr);
    bare.Init();
    bare.SetText(1, nullptr);
    EXPECT_EQ(bare.m_sText, "");
}

TEST_F(VehicleMatrixDisplayComponentTest, ARecordWithoutRatioAndTextLength2ShowsTheWholeTextOnAPicture)
{
    VehicleMatrixDisplayData record; // as a file leaves them out
    record.name = "body";
    record.colour = AMBER;
    m_record = record;
    const auto pDisplay = MakeDisplay();
    pDisplay->SetText(0, "Am Stadtpark");
    ASSERT_NE(pDisplay->GetPicture(), nullptr);
    EXPECT_GT(pDisplay->GetPicture()->GetWidth(), 0);
    EXPECT_NE(LitColumns(*pDisplay->GetPicture(), PAINT).first, -1) << "the text shows";
    EXPECT_EQ(Display::Shown(record, "Am Stadtpark"), "Am Stadtpark");
}

} // namespace
