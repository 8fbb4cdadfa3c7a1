// The window back-end drawing for real in a small window: screen masks in their order, colour
// and blending, pictures the right way up, 2-D drawing into a render target and back, textures
// that change, and screenshots of the last presented frame. Skipped, saying why, without an X
// server.
#include "engine/backend/gl/VGLBackend.h"
#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/backend/gl/VSDLDisplay.h"
#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/core/IVRender2DInterface.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "gl/ScreenPicture.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};

// A mask with a higher iOrder lies further back: 20 is behind 10, and 0 is in front of both.
// PresentScreenMasks is not handed the masks, so a test keeps the returned pointer until the frame
// has been drawn.
VSmartPtr<VisScreenMask_cl> Mask(const char* szTexture, float x, float y, float w, float h, VColorRef color,
                                 int iOrder, VIS_TransparencyType transparency = VIS_TransparencyType::None)
{
    VSmartPtr<VisScreenMask_cl> mask = new VisScreenMask_cl(szTexture);
    mask->SetPos(x, y);
    mask->SetTargetSize(w, h);
    mask->SetColor(color);
    mask->SetOrder(iOrder);
    mask->SetTransparency(transparency);
    return mask;
}

class GLBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A DISPLAY that is set but empty counts as no X server.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP()
                << "GL back-end tests skipped: no X server (tests/gl/with_display.sh starts one with "
                   "xvfb-run)";
        VVideoConfig config;
        config.m_iXRes = kWidth;
        config.m_iYRes = kHeight;
        config.m_szWindowTitle = "Solvara back-end test";
        ASSERT_TRUE(m_gl.Init(config));
        // Init can return true although no window opened, so the failure has to be asked for
        // separately. Without this check the tests would fail on such a machine instead of being
        // skipped.
        if (m_gl.HasFailed())
            GTEST_SKIP() << "GL back-end tests skipped: the window did not open here";
    }
    // GoogleTest calls TearDown even after SetUp has skipped, so DeInit must also cope with a
    // back-end whose Init never ran.
    void TearDown() override { m_gl.DeInit(); }

    // JPEG is lossy even at quality 100, so the tests compare colours with Near and sample well
    // inside each coloured area. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    ScreenPicture Screenshot()
    {
        ScreenPicture picture;
        const std::string path = m_folder / "shot.jpg";
        EXPECT_TRUE(m_gl.SaveScreenshot(path, 100));
        EXPECT_TRUE(picture.Load(path)) << path;
        return picture;
    }

    // A picture file of two rows of texels in the test's data folder: red above green.
    std::string WriteRedOverGreen()
    {
        const unsigned char rgba[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
        // The last argument is the length of a row in bytes: 2 texels of 4 bytes each.
        stbi_write_png((m_folder / "RedOverGreen.png").c_str(), 2, 2, 4, rgba, 8);
        VFileManager::Instance().AddDataDirectory(m_folder.Path());
        // The name says .dds while the file on disk is a .png, so the tests using it also rely on
        // the engine finding the one under the name of the other.
        return "RedOverGreen.dds";
    }

    // The order of these members matters: m_gl is built from m_headless and so must come after it,
    // and since members are destroyed in reverse, it is also gone first.
    VHeadlessBackend m_headless;
    VGLBackend m_gl{m_headless};
    TempDir m_folder;
    ScopedDataDirectories m_dataDirectories;
};

TEST_F(GLBackendTest, TheWindowHasTheConfiguredTitleAndSize)
{
    SDL_Window* pWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(pWindow), "Solvara back-end test");
    int w = 0, h = 0;
    SDL_GetWindowSize(pWindow, &w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
}

TEST_F(GLBackendTest, MasksLieBackToFrontInTheirColourAndBlending)
{
    // The masks are made from back to front, with falling order numbers, and overlap in vertical
    // bands: red covers x 0 to 160, blue 80 to 240 and black 240 to 320, the last only down to y
    // 120.
    const auto back =
        Mask(VisScreenMask_cl::PLAIN_WHITE, 0, 0, kWidth, kHeight, VColorRef(255, 255, 255), 20);
    const auto red = Mask(VisScreenMask_cl::PLAIN_WHITE, 0, 0, 160, kHeight, VColorRef(255, 0, 0), 10);
    const auto blue = Mask(VisScreenMask_cl::PLAIN_WHITE, 80, 0, 160, kHeight, VColorRef(0, 0, 255, 128), 5,
                           VIS_TransparencyType::Alpha);
    // Plain black ignores the colour but keeps its alpha.
    const auto black = Mask(VisScreenMask_cl::PLAIN_BLACK, 240, 0, 80, 120, VColorRef(255, 255, 255), 1);
    // Order 0 puts this green mask in front of everything over the whole window, so if hiding it
    // failed, every sampled point would be green.
    const auto hidden = Mask(VisScreenMask_cl::PLAIN_WHITE, 0, 0, kWidth, kHeight, VColorRef(0, 255, 0), 0);
    hidden->SetVisible(false);
    m_gl.PresentScreenMasks();

    const ScreenPicture shot = Screenshot();
    // An alpha of 128 is 128/255, about half. Over red this leaves 255 - 128 = 127 of the red and
    // adds 128 of blue; over white, red and green fall to 127 while blue stays at 255.
    const struct
    {
        int x, y;
        Rgb expected;
    } points[] = {
        {40, 120, kRed},                // red alone
        {120, 120, Rgb{127, 0, 128}},   // half blue over red
        {200, 120, Rgb{127, 127, 255}}, // half blue over white
        {280, 60, kBlack},              // plain black
        {280, 180, kWhite},             // the white back
    };
    for (const auto& p : points)
        EXPECT_TRUE(Near(shot.At(p.x, p.y), p.expected))
            << "at " << p.x << ", " << p.y << ": " << shot.At(p.x, p.y) << " instead of " << p.expected;
}

TEST_F(GLBackendTest, APictureMaskIsTheRightWayUpAndTinted)
{
    const std::string file = WriteRedOverGreen();
    const auto picture = Mask(file.c_str(), 0, 0, kWidth, kHeight, VColorRef(255, 255, 255), 1);
    // The tint multiplies the picture's colours, so black turns the left 80 columns black. If the
    // tint were ignored, the sample at (40, 20) would be red.
    const auto tinted = Mask(file.c_str(), 0, 0, 80, kHeight, VColorRef(0, 0, 0), 0);
    m_gl.PresentScreenMasks();

    const ScreenPicture shot = Screenshot();
    // Stretched over 240 rows, the two texel rows have their centres at 60 and 180. Rows 20 and
    // 220 stay clear of the stretch between them, where filtering may mix red and green.
    EXPECT_TRUE(Near(shot.At(200, 20), kRed)) << shot.At(200, 20);
    EXPECT_TRUE(Near(shot.At(200, 220), kGreen)) << shot.At(200, 220);
    EXPECT_TRUE(Near(shot.At(40, 20), kBlack)) << shot.At(40, 20);
}

TEST_F(GLBackendTest, AMaskWhosePictureIsMissingIsItsPlainColour)
{
    MessageCapture messages;
    // The mask's own blue is expected to fill the window, so a missing picture must neither hide
    // the mask nor replace its colour.
    const auto missing = Mask("NoSuchPicture.dds", 0, 0, kWidth, kHeight, VColorRef(0, 0, 255), 0);
    m_gl.PresentScreenMasks();
    EXPECT_TRUE(Near(Screenshot().At(160, 120), kBlue));
}

TEST_F(GLBackendTest, DrawingIntoARenderTargetShowsTheRightWayUpOnTheScreen)
{
    VSmartPtr<VTextureObject> target = VTextureManager::Instance().CreateRenderableTexture("Target", 64, 64);
    VSmartPtr<VisRenderContext_cl> context = new VisRenderContext_cl;
    context->SetRenderTarget(0, target.GetPtr());
    const VSimpleRenderState_t opaque;

    // The picture is deliberately uneven, so that a flip shows: red in rows 0 to 32, the blue of
    // the clear from 32 to 48, green from 48 to 64. The quads are given by two corners, not by a
    // corner and a size.
    m_gl.ClearTarget(*context, VColorRef(0, 0, 255), 1.0f, 0);
    IVRender2DInterface* pTarget = m_gl.BeginOverlay(*context);
    pTarget->DrawSolidQuad(0, 0, 64, 32, VColorRef(255, 0, 0), opaque);
    pTarget->DrawSolidQuad(0, 48, 64, 64, VColorRef(0, 255, 0), opaque);
    m_gl.EndOverlay();

    m_gl.ClearTarget(VisRenderContext_cl::GetMainRenderContext(), VColorRef(0, 0, 0), 1.0f, 0);
    IVRender2DInterface* pScreen = m_gl.BeginOverlay(VisRenderContext_cl::GetMainRenderContext());
    // The target's 64 rows are stretched to 240, a factor of 3.75, so red ends at screen row 120
    // and blue at 180. The samples at 40, 150 and 220 fall in red, blue and green; upside down,
    // the first would be green.
    pScreen->DrawTexturedQuad(0, 0, kWidth, kHeight, target.GetPtr(), 0, 0, 1, 1, VColorRef(255, 255, 255),
                              opaque);
    m_gl.EndOverlay();
    m_gl.Present();

    const ScreenPicture shot = Screenshot();
    EXPECT_TRUE(Near(shot.At(160, 40), kRed)) << shot.At(160, 40);
    EXPECT_TRUE(Near(shot.At(160, 150), kBlue)) << "the target's clear colour: " << shot.At(160, 150);
    EXPECT_TRUE(Near(shot.At(160, 220), kGreen)) << shot.At(160, 220);
}

// The renderer node's final target stands for the screen: post-processing draws over the scene.
TEST_F(GLBackendTest, DrawingIntoATargetThatStandsForTheScreenDrawsOnTheScreen)
{
    VSmartPtr<VTextureObject> target = VTextureManager::Instance().CreateRenderableTexture("Final", 64, 64);
    target->AddFlags(VTextureObject::FLAG_SCREEN);
    VSmartPtr<VisRenderContext_cl> context = new VisRenderContext_cl;
    context->SetRenderTarget(0, target.GetPtr());
    // The screen is cleared to black first, so blue can only come from the clear through the
    // flagged target. Nothing here draws that target onto the screen.
    m_gl.ClearTarget(VisRenderContext_cl::GetMainRenderContext(), VColorRef(0, 0, 0), 1.0f, 0);
    m_gl.ClearTarget(*context, VColorRef(0, 0, 255), 1.0f, 0);
    m_gl.Present();
    const ScreenPicture shot = Screenshot();
    EXPECT_TRUE(Near(shot.At(160, 120), kBlue)) << shot.At(160, 120);
}

TEST_F(GLBackendTest, ATextureIsUploadedAgainWhenItsPixelsChangeAndFreedWhenItGoes)
{
    VSmartPtr<VTextureObject> texture = VTextureManager::Instance().Create2DTexture("Changing", 1, 1);
    // Captures the texture by reference, so the lambda holds no reference count of its own and
    // cannot keep the texture alive when it is released below.
    const auto draw = [&] {
        IVRender2DInterface* pScreen = m_gl.BeginOverlay(VisRenderContext_cl::GetMainRenderContext());
        pScreen->DrawTexturedQuad(0, 0, kWidth, kHeight, texture.GetPtr(), 0, 0, 1, 1,
                                  VColorRef(255, 255, 255), VSimpleRenderState_t());
        m_gl.EndOverlay();
        m_gl.Present();
        return Screenshot().At(160, 120);
    };
    const uint8_t red[] = {255, 0, 0, 255}, green[] = {0, 255, 0, 255};
    texture->UpdatePixels(red, sizeof(red));
    EXPECT_TRUE(Near(draw(), kRed));
    // The same texture object gets new pixels after it has been drawn once. A cache that kept its
    // first upload would show red again.
    texture->UpdatePixels(green, sizeof(green));
    EXPECT_TRUE(Near(draw(), kGreen));

    // Counted after the draws, when the texture is certainly uploaded. Dropping the last reference
    // must then lower the count at once, with no frame in between.
    const int count = VGLTextureCache::Instance().GetTextureCount();
    texture = nullptr;
    EXPECT_EQ(VGLTextureCache::Instance().GetTextureCount(), count - 1);
}

TEST_F(GLBackendTest, AScreenshotShowsTheLastPresentedFrameNotTheOneBeingDrawn)
{
    m_gl.ClearTarget(VisRenderContext_cl::GetMainRenderContext(), VColorRef(255, 0, 0), 1.0f, 0);
    m_gl.Present();
    // Green is drawn but never presented, so a screenshot that read the frame in progress would
    // come out green.
    m_gl.ClearTarget(VisRenderContext_cl::GetMainRenderContext(), VColorRef(0, 255, 0), 1.0f, 0);

    const ScreenPicture shot = Screenshot();
    EXPECT_EQ(shot.Width(), kWidth);
    EXPECT_EQ(shot.Height(), kHeight);
    EXPECT_GE(shot.ShareNear(kRed), 0.99);
}

TEST_F(GLBackendTest, AScreenshotFailsBeforeAnyFrameAndWhereItCannotBeWritten)
{
    // The fixture opens a new window for each test and SetUp presents nothing, so there is no
    // frame to save yet.
    EXPECT_FALSE(m_gl.SaveScreenshot(m_folder / "early.jpg", 90));
    m_gl.Present();
    // A missing folder is not created: the call has to report failure. The save after it shows
    // that the failure does not spoil later screenshots.
    EXPECT_FALSE(m_gl.SaveScreenshot(m_folder / "no/such/folder/shot.jpg", 90));
    EXPECT_TRUE(m_gl.SaveScreenshot(m_folder / "shot.jpg", 90));
}

TEST_F(GLBackendTest, TheFrameLimitAsksToQuitAfterThatManyPresentedFrames)
{
    // SetUp has already started the back-end without a limit, so it is closed and started again
    // with the variable set.
    m_gl.DeInit();
    setenv("SOLVARA_MAX_FRAMES", "3", 1);
    VVideoConfig config;
    config.m_iXRes = kWidth;
    config.m_iYRes = kHeight;
    ASSERT_TRUE(m_gl.Init(config));
    // Removed straight after Init, which means the limit must have been read by then, and the
    // back-ends of later tests in this process run without it.
    unsetenv("SOLVARA_MAX_FRAMES");
    for (int frame = 1; frame <= 3; ++frame) {
        // Checked before each of the three frames and once after the last, so both quitting a
        // frame early and quitting a frame late would fail.
        EXPECT_FALSE(m_gl.IsQuitRequested()) << "before frame " << frame;
        m_gl.BeginFrame();
        m_gl.Present();
    }
    EXPECT_TRUE(m_gl.IsQuitRequested());
}

TEST_F(GLBackendTest, WhereTheSwapCannotWaitForTheRetraceTheLogSaysFramesAreCappedOnce)
{
    // The run without vertical sync comes first because the skip below ends the whole test; this
    // way it is checked on every driver.
    for (const bool bWait : {false, true}) {
        SCOPED_TRACE(bWait ? "vertical sync asked for" : "vertical sync off");
        m_gl.DeInit();
        // Begins before Init and is new in each round, so it takes in messages from both the start
        // and the frames, and the counts of the two rounds do not mix.
        MessageCapture log;
        VVideoConfig config;
        config.m_iXRes = kWidth;
        config.m_iYRes = kHeight;
        config.m_bWaitVRetrace = bWait;
        ASSERT_TRUE(m_gl.Init(config));
        // SDL reports 0 when swaps do not wait. Any other value means the driver accepted the
        // request, and no cap is needed.
        if (bWait && SDL_GL_GetSwapInterval() != 0)
            GTEST_SKIP() << "this driver waits for the vertical retrace: there is nothing to cap";
        // Three frames are drawn so that a message repeated in every frame would be counted three
        // times rather than once.
        for (int frame = 0; frame < 3; ++frame) {
            m_gl.BeginFrame();
            m_gl.Present();
        }
        // Xvfb's screen tells no refresh rate: the cap is the usual display's.
        const auto capped = std::count_if(log.All().begin(), log.All().end(), [](const VMessage& m) {
            return m.text.find("frames are capped at 60 per second") != std::string::npos;
        });
        EXPECT_EQ(capped, bWait ? 1 : 0);
    }
}

TEST_F(GLBackendTest, TheDisplayReportsTheXServersScreen)
{
    VDisplayInfo info;
    ASSERT_TRUE(VSDLDisplay::Query(info));
    // tests/gl/with_display.sh starts its server with one 1024x768 screen.
    EXPECT_EQ(info.desktop, (VVideoMode{1024, 768, 32}));
    EXPECT_EQ(info.current, info.desktop);
    EXPECT_NE(std::find(info.modes.begin(), info.modes.end(), info.desktop), info.modes.end());
    EXPECT_TRUE(
        std::is_sorted(info.modes.begin(), info.modes.end(), [](const VVideoMode& a, const VVideoMode& b) {
            // Orders by width, then height. Colour depth is left out, so modes that differ only in
            // depth may stand in either order.
            return a.m_iXRes < b.m_iXRes || (a.m_iXRes == b.m_iXRes && a.m_iYRes < b.m_iYRes);
        }));
}

} // namespace
