/*
 * Plays the start-up logos frame by frame through the application's Run call and checks their
 * order, timing, fades, skipping and choice of picture. The sequence tests get their masks in
 * SetUp; the picture test makes them itself, after it has set the screen size they depend on. The
 * main menu opens inside the run that ends the sequence, so the steps meant for it must be on the
 * script driver before that run.
 */
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisScreenMask_cl.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MainMenu.h"
#include "support/GameFixture.h"

namespace {

class LogoSequenceTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
    }
    void PressEscape()
    {
        VKeyboard& keyboard = VInputDeviceManager::Instance().GetKeyboard();
        keyboard.SetKeyDown(VKEY_ESCAPE, true);
        // The key is held for two runs and released for a third, so that a second call is a new
        // press and not the old one held on.
        g_pGameApp->Run();
        g_pGameApp->Run();
        keyboard.SetKeyDown(VKEY_ESCAPE, false);
        g_pGameApp->Run();
    }
};

TEST_F(LogoSequenceTest, SixScreensInOrderThenTheMainMenuAfterThirtyOneSeconds)
{
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(g_pGameApp->GetLogoMask(i), nullptr);
    EXPECT_EQ(g_pGameApp->GetLogoMask(0)->GetTextureFile(), VisScreenMask_cl::PLAIN_BLACK);
    EXPECT_EQ(g_pGameApp->GetLogoMask(5)->GetOrder(), 13);

    int shown = 0;
    bool menuOpen = false;
    VGUIScriptedDriver player;
    player.Call([&](IVGUIContext&, VDialog&) { menuOpen = InterfaceManager::Instance().m_bMenuOpen; })
        .Call(CountMenuAndLeave(shown));
    int frames = 0;
    // The limit keeps a sequence that never ends from hanging the test.
    while (g_pGameApp->IsLogoSequenceActive() && frames < 3000) {
        g_pGameApp->Run();
        ++frames;
    }
    // 1 s of black, then five logos of 5 s each plus a 1 s fade, at 60 frames a second; each
    // change of logo takes a frame of its own and each phase may round up to one more.
    EXPECT_GE(frames, 31 * 60);
    EXPECT_LE(frames, 31 * 60 + 20);
    EXPECT_EQ(g_pGameApp->GetLogoMask(0), nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(menuOpen);
}

TEST_F(LogoSequenceTest, EachLogoFadesOutToRevealTheNext)
{
    // Half of the first screen's 60 frames: an even fade from 255 stands near 127. Forty more make
    // 70 frames, past its end, with the next logo still fully opaque.
    for (int i = 0; i < 30; ++i)
        g_pGameApp->Run();
    const int alpha = g_pGameApp->GetLogoMask(0)->GetColor().a;
    EXPECT_GT(alpha, 100);
    EXPECT_LT(alpha, 155);
    EXPECT_EQ(g_pGameApp->GetLogoIndex(), 0);
    for (int i = 0; i < 40; ++i)
        g_pGameApp->Run();
    EXPECT_EQ(g_pGameApp->GetLogoIndex(), 1);
    EXPECT_EQ(g_pGameApp->GetLogoMask(1)->GetColor().a, 255);
}

TEST_F(LogoSequenceTest, EscapeEndsTheSequenceAtOnceAndOnlyOnce)
{
    int shown = 0;
    VGUIScriptedDriver player;
    player.Call(CountMenuAndLeave(shown));
    PressEscape();
    EXPECT_FALSE(g_pGameApp->IsLogoSequenceActive());
    EXPECT_EQ(shown, 1);
    // Queued again so that a second opening of the menu would raise the count to 2.
    player.Call(CountMenuAndLeave(shown));
    PressEscape();
    EXPECT_EQ(shown, 1);
}

struct PictureCase
{
    int width, height;
    const char* title;
    const char* loading;
};

class LogoPictureTest : public GameFixture, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(LogoPictureTest, WideScreensGetTheWidePictures)
{
    const PictureCase& c = GetParam();
    // Must come before the two calls that choose the pictures: 1280 / 800 is 1.6 and gets the wide
    // ones, 1280 / 1024 is 1.25 and does not.
    g_pGameApp->m_Settings.ScreenWidth = c.width;
    g_pGameApp->m_Settings.ScreenHeight = c.height;
    g_pGameApp->CreateLogoMasks();
    g_pGameApp->SelectLoadingScreenTexture();
    EXPECT_EQ(g_pGameApp->GetLogoMask(1)->GetTextureFile(), c.title);
    EXPECT_EQ(g_pGameApp->GetLoadingScreenTexture(), c.loading);
}

INSTANTIATE_TEST_SUITE_P(Ratios, LogoPictureTest,
                         ::testing::Values(PictureCase{1280, 800, "Logos\\Title_Wide.dds",
                                                       "Textures\\Loading\\LoadingScreen_Wide.dds"},
                                           PictureCase{1280, 1024, "Logos\\Title.dds",
                                                       "Textures\\Loading\\LoadingScreen.dds"}));

} // namespace
