// The first minutes of play in a real window, as a new player meets them: Escape skips the logos,
// the menu starts a new game, the start view shows the pickup by the home, and moving the mouse up
// looks up until the tilt stops. Driven from outside with xdotool; skipped, saying why, where
// there is no X server or no xdotool.
#include "gl/GameWindowFixture.h"
#include "gl/ScreenPicture.h"

#include <cstdlib>
#include <string>

namespace {

// Each step of the mouse up the window, in pixels, and how many it takes at most to reach the
// limit of the tilt from the start view.
constexpr int kStepUp = 150;
constexpr int kStepsToTheLimit = 12;

// The part of the view above the message line at the bottom.
int ViewHeight(const ScreenPicture& screen)
{
    return screen.Height() * 3 / 4;
}

// The share of the view's pixels that differ between two screenshots.
double ShareChanged(const ScreenPicture& a, const ScreenPicture& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || !a.Width())
        return 1.0;
    int changed = 0;
    for (int y = 0; y < ViewHeight(a); ++y)
        for (int x = 0; x < a.Width(); ++x)
            changed += !Near(a.At(x, y), b.At(x, y));
    return double(changed) / (a.Width() * ViewHeight(a));
}

// The day sky, from the haze at the horizon to the white overhead: brighter blue than the
// city's blocks and the player's clothes.
bool IsSky(const Rgb& c)
{
    return c.b > 200 && c.g > 150 && c.b >= c.r;
}

double SkyShare(const ScreenPicture& screen)
{
    int sky = 0;
    for (int y = 0; y < ViewHeight(screen); ++y)
        for (int x = 0; x < screen.Width(); ++x)
            sky += IsSky(screen.At(x, y));
    return double(sky) / (screen.Width() * ViewHeight(screen));
}

// The vehicles' paint (tools/make_models.py: a warm yellow), lit or in shade (the side a player
// standing on the street sees), below the horizon.
int PaintPixels(const ScreenPicture& screen)
{
    int count = 0;
    for (int y = screen.Height() / 2; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) {
            const Rgb c = screen.At(x, y);
            count += c.r > 40 && c.g > 40 && c.r > c.b + 25 && c.g > c.b + 25 && std::abs(c.r - c.g) < 40;
        }
    return count;
}

class FirstMinutesWindowTest : public GameWindowFixture
{
protected:
    // A frame drawn after the game handled what it was sent, then new frames until two in a row
    // agree: the camera has turned as far as it goes. path names the last; false when a
    // screenshot did not come.
    static bool SettledView(const LauncherProcess& game, ScreenPicture& screen, std::string& path)
    {
        if (!ScreenshotOfANewFrame(game, screen, path))
            return false;
        ScreenPicture previous;
        bool bSaved = true;
        const bool bSettled = WaitFor(HANG_LIMIT, [&] {
            previous = screen;
            bSaved = ScreenshotOfANewFrame(game, screen, path, 1);
            return !bSaved || ShareChanged(previous, screen) < 0.005;
        });
        return bSaved && bSettled;
    }

    // Escape skips the logos to the main menu, whose New game and Start game start a game; true
    // once the loading screen has gone and the world stands still on screen, in that screenshot.
    static bool StartNewGame(const LauncherProcess& game, ScreenPicture& screen, std::string& path)
    {
        return ClickThroughToANewGame(game) && WaitForLog(game, "Time for loading the map") &&
               WaitForLog(game, "The loading screen has gone") && SettledView(game, screen, path);
    }

    // The settled view after the mouse moved up the window by this many pixels.
    static bool ViewAfterMouseUp(const LauncherProcess& game, int iPixels, ScreenPicture& screen,
                                 std::string& path)
    {
        return Xdotool("mousemove_relative -- 0 " + std::to_string(-iPixels)) &&
               SettledView(game, screen, path);
    }
};

TEST_F(FirstMinutesWindowTest, TheStartViewShowsThePickupAndTheMouseUpLooksUpToItsLimit)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    std::string path;
    ScreenPicture start;
    ASSERT_TRUE(StartNewGame(game, start, path)) << "the world did not come up\n" << game.Log();
    EXPECT_GT(PaintPixels(start), 500) << path << ": the pickup is not in the start view";

    ScreenPicture up;
    std::string upPath;
    ASSERT_TRUE(ViewAfterMouseUp(game, kStepUp, up, upPath)) << game.Log();
    EXPECT_GT(SkyShare(up), SkyShare(start) + 0.05)
        << path << ", " << upPath << ": the mouse up did not look up";

    // Up and up: the view stops changing at the tilt's limit, and further up leaves it there.
    bool stopped = false;
    for (int step = 0; step < kStepsToTheLimit && !stopped; ++step) {
        ScreenPicture further;
        std::string furtherPath;
        ASSERT_TRUE(ViewAfterMouseUp(game, kStepUp, further, furtherPath)) << game.Log();
        stopped = ShareChanged(up, further) < 0.01;
        up = further;
        upPath = furtherPath;
    }
    EXPECT_TRUE(stopped) << upPath << ": the tilt found no limit";
    EXPECT_GE(SkyShare(up), SkyShare(start)) << upPath << ": the limit looks down";

    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

TEST_F(FirstMinutesWindowTest, WithoutTheFocusMovingTheMouseOverTheGameDoesNotTurnTheView)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    std::string path;
    ScreenPicture start;
    ASSERT_TRUE(StartNewGame(game, start, path)) << "the world did not come up\n" << game.Log();

    // The focus goes to the desktop, as when the player clicks another window, and the pointer
    // crosses the game upwards: far enough to turn the view to the sky if the game read it.
    const std::string window = WindowOf(game);
    const std::string desktop = XdotoolOutput("search --maxdepth 0 --name \"\"");
    ASSERT_FALSE(desktop.empty()) << "xdotool found no root window";
    ASSERT_TRUE(Xdotool("windowfocus --sync " + desktop));
    ASSERT_TRUE(Xdotool("mousemove --window " + window + " 640 600"));
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(Xdotool("mousemove_relative -- 0 " + std::to_string(-kStepUp)));

    // Back with the focus, the view is where it was; the frame shows everything sent before.
    ASSERT_TRUE(FocusWindowOf(game));
    ScreenPicture after;
    std::string afterPath;
    ASSERT_TRUE(SettledView(game, after, afterPath)) << game.Log();
    EXPECT_LT(SkyShare(after), SkyShare(start) + 0.02)
        << path << ", " << afterPath << ": the view turned while the game had no focus";

    // With the focus the same move turns it: the pointer did reach the game.
    ScreenPicture up;
    std::string upPath;
    ASSERT_TRUE(ViewAfterMouseUp(game, kStepUp, up, upPath)) << game.Log();
    EXPECT_GT(SkyShare(up), SkyShare(after) + 0.05)
        << afterPath << ", " << upPath << ": the mouse up did not look up";

    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

// Where the settings pages stand on the game's screen (Dialog_Settings.xml and
// Dialog_AudioSettings.xml): the hub's title replaces the main menu's, its Audio sits where the main
// menu has Settings, and the audio page's ambience slider lies right of both menus' panels.
constexpr GameWindowFixture::Area kMenuTitle = {110.0f, 190.0f, 410.0f, 238.0f};
constexpr GameWindowFixture::Area kAmbienceSlider = {410.0f, 254.0f, 710.0f, 278.0f};
constexpr float kSettingsX = 260.0f, kSettingsY = 366.0f; // Settings, then the hub's Audio
// Ambience volumes away from the shipped 80 %: a low one, and a quarter, whose knob stands on a
// whole percentage (its middle 6 + 25 % of the 288 pixels it travels from the slider's left) and
// so comes back from Settings.xml where it was left.
constexpr float kAmbienceLowX = 440.0f, kAmbienceQuarterX = 488.0f, kAmbienceY = 266.0f;
constexpr float kApplyX = 210.0f, kBackX = 440.0f, kAudioButtonsY = 440.0f;
// Below every menu's panel: the pointer waits there, out of the pictures compared.
constexpr float kRestX = 260.0f, kRestY = 620.0f;

TEST_F(FirstMinutesWindowTest, TheAudioPageShowsTheStoredVolumeAfterBackAndTheAppliedOneAfterApply)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    ScreenPicture screen;
    std::string path;
    const auto mainMenuShown = [&] {
        return ScreenshotOfANewFrame(game, screen, path, 1) &&
               ButtonTextPixels(screen, kSettingsX, kSettingsY) > 40;
    };
    ASSERT_TRUE(Xdotool("key Escape") && WaitFor(HANG_LIMIT, mainMenuShown)) << "no main menu came\n"
                                                                             << game.Log();

    const auto putPointerAside = [&] {
        const std::string window = WindowOf(game);
        const auto [width, height] = WindowSize(window);
        return width && height &&
               Xdotool("mousemove --window " + window + " " +
                       std::to_string(int(kRestX * width / GAME_WIDTH)) + " " +
                       std::to_string(int(kRestY * height / GAME_HEIGHT)));
    };
    // A click, then the first frame in which the area shows something else.
    const auto clickUntilChanged = [&](float x, float y, const Area& area) {
        const ScreenPicture before = screen;
        const auto changed = [&] {
            return ScreenshotOfANewFrame(game, screen, path, 1) &&
                   ShareChangedIn(before, screen, area) > 0.05;
        };
        return ClickInWindow(game, x, y) && putPointerAside() && WaitFor(HANG_LIMIT, changed) &&
               ScreenshotOfANewFrame(game, screen, path);
    };
    ASSERT_TRUE(clickUntilChanged(kSettingsX, kSettingsY, kMenuTitle)) << "no settings hub came\n"
                                                                       << game.Log();
    ASSERT_TRUE(clickUntilChanged(kSettingsX, kSettingsY, kAmbienceSlider)) << "no audio page came\n"
                                                                            << game.Log();
    const ScreenPicture stored = screen;
    const std::string storedPath = path;

    // Moved down and left by Back: the page shows the stored volume again.
    ASSERT_TRUE(clickUntilChanged(kAmbienceLowX, kAmbienceY, kAmbienceSlider))
        << path << ": the slider stayed";
    ASSERT_TRUE(clickUntilChanged(kBackX, kAudioButtonsY, kAmbienceSlider))
        << path << ": Back stayed on the page";
    ASSERT_TRUE(clickUntilChanged(kSettingsX, kSettingsY, kAmbienceSlider))
        << "the audio page did not reopen";
    EXPECT_LT(ShareChangedIn(stored, screen, kAmbienceSlider), 0.01)
        << storedPath << ", " << path << ": Back kept the moved volume";

    // Moved elsewhere and applied: the page shows the applied volume.
    ASSERT_TRUE(clickUntilChanged(kAmbienceQuarterX, kAmbienceY, kAmbienceSlider))
        << path << ": the slider stayed";
    const ScreenPicture moved = screen;
    const std::string movedPath = path;
    ASSERT_TRUE(clickUntilChanged(kApplyX, kAudioButtonsY, kAmbienceSlider))
        << path << ": Apply stayed on the page";
    ASSERT_TRUE(clickUntilChanged(kSettingsX, kSettingsY, kAmbienceSlider))
        << "the audio page did not reopen";
    EXPECT_LT(ShareChangedIn(moved, screen, kAmbienceSlider), 0.01)
        << movedPath << ", " << path << ": Apply did not keep the moved volume";

    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

} // namespace
