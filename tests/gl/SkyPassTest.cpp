// The layered sky drawn behind the scene in a hidden window: the day's pictures at noon, the
// overcast pictures over them as their weights grow, darker than the clear sky of the same hour.
// Skipped, saying why, where no display or GL 3.3 context can be had (run under xvfb-run).
#include "engine/backend/gl/VGLSceneRenderer.h"
#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSky_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "gl/HiddenGLContext.h"
#include "gl/ScopedGlowOff.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kWidth = 64, kHeight = 48;
// The camera looks along the horizon at a side face; a pixel near the top of the view sees the
// plain sky above the mark the placeholder pictures carry in their middle.
constexpr int kCentreX = kWidth / 2, kSkyY = 3;
constexpr int kTolerance = 3;

// The layers in the order the weather gives them: day, sunrise, night, sunset, then the rainy
// day, dusk, night and dusk again.
constexpr const char* kLayerPictures[] = {"day",  "sunrise",     "night",      "sunset",
                                          "rain", "rain_sunset", "rain_night", "rain_sunset"};
constexpr int kLayerCount = static_cast<int>(std::size(kLayerPictures));

struct Weights
{
    float sunrise, night, sunset;
};

VSmartPtr<VisSky_cl> MakeSky(const Weights& hour, float fOvercast)
{
    VSmartPtr<VisSky_cl> spSky = new VisSky_cl(kLayerCount);
    for (int l = 0; l < kLayerCount; ++l) {
        const std::string base = std::string("Sky\\") + kLayerPictures[l] + "_";
        spSky->SetLayerCubeMap(l, (base + "right.dds").c_str(), (base + "left.dds").c_str(),
                               (base + "front.dds").c_str(), (base + "back.dds").c_str(),
                               (base + "top.dds").c_str());
    }
    const float rest = std::max(0.0f, 1.0f - (hour.sunrise + hour.sunset + hour.night));
    const float weights[kLayerCount] = {1.0f,
                                        hour.sunrise,
                                        hour.night,
                                        hour.sunset,
                                        rest * fOvercast,
                                        hour.sunrise * fOvercast,
                                        hour.night * fOvercast,
                                        hour.sunset * fOvercast};
    for (int l = 1; l < kLayerCount; ++l)
        spSky->SetLayerWeight(l, weights[l]);
    return spSky;
}

int Brightness(const std::array<uint8_t, 4>& p)
{
    return p[0] + p[1] + p[2];
}

::testing::AssertionResult IsColor(const std::array<uint8_t, 4>& p, int r, int g, int b)
{
    if (std::abs(p[0] - r) <= kTolerance && std::abs(p[1] - g) <= kTolerance &&
        std::abs(p[2] - b) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the pixel is " << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]);
}

class SkyPass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_gl.IsUsable())
            GTEST_SKIP() << "GL sky tests skipped: " << m_gl.GetReason();
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        VGLTextureCache::Instance().Init();
        ASSERT_TRUE(m_renderer.Init());
        m_spContext = new VisRenderContext_cl;
        m_spContext->SetCameraPosition(-500, 0, 0);
    }
    void TearDown() override
    {
        if (!m_gl.IsUsable())
            return;
        VisSky_cl::SetActiveSky(nullptr);
        m_renderer.DeInit();
        VGLTextureCache::Instance().DeInit();
        VTextureManager::Instance().PurgeUnusedTextures();
    }

    std::array<uint8_t, 4> RenderSky(const Weights& hour, float fOvercast)
    {
        VisSky_cl::SetActiveSky(MakeSky(hour, fOvercast).GetPtr());
        m_renderer.Render(*m_spContext, kWidth, kHeight);
        return m_gl.ReadPixel(kCentreX, kSkyY);
    }

    MessageCapture m_log;
    ScopedDataDirectories m_directories;
    HiddenGLContext m_gl{kWidth, kHeight};
    ScopedGlowOff m_noGlow;
    VGLSceneRenderer m_renderer;
    VSmartPtr<VisRenderContext_cl> m_spContext;
};

TEST_F(SkyPass, AtNoonTheClearSkyShowsTheDayPictureAndTheOvercastOneTheRainPicture)
{
    EXPECT_TRUE(IsColor(RenderSky({0, 0, 0}, 0.0f), 110, 160, 220));
    EXPECT_TRUE(IsColor(RenderSky({0, 0, 0}, 1.0f), 110, 115, 125));
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(SkyPass, TheOvercastSkyIsDarkerThanTheClearSkyOfTheSameHour)
{
    const struct
    {
        const char* name;
        Weights hour;
    } hours[] = {{"noon", {0, 0, 0}}, {"dawn", {0.6f, 0.2f, 0}}, {"dusk", {0, 0.1f, 0.7f}}};
    for (const auto& h : hours) {
        SCOPED_TRACE(h.name);
        const int clear = Brightness(RenderSky(h.hour, 0.0f));
        const int halfway = Brightness(RenderSky(h.hour, 0.5f));
        const int overcast = Brightness(RenderSky(h.hour, 1.0f));
        EXPECT_LT(halfway, clear);
        EXPECT_LT(overcast, halfway);
    }
}

TEST_F(SkyPass, TheDuskPictureFadesInOverTheDay)
{
    const int day = Brightness(RenderSky({0, 0, 0}, 0.0f));
    const auto dusk = RenderSky({0, 0, 1.0f}, 0.0f);
    EXPECT_TRUE(IsColor(dusk, 220, 110, 70));
    EXPECT_NE(Brightness(dusk), day);
}

} // namespace
