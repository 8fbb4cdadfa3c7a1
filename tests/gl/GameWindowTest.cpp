// The game in a real window on an X server of its own: the first logo and then the world
// appear in the window, F8 saves what is on screen, W and the mouse move the camera, Escape goes
// to the menu and back, and closing ends the game cleanly. Driven
// from outside with xdotool, as a player would; skipped, saying why, where there is no X server
// or no xdotool.
#include "gl/GameWindowFixture.h"
#include "gl/ScreenPicture.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class GameWindowTest : public GameWindowFixture
{
protected:
    // The middles of the main menu's NEWGAME and the new-game page's START_GAME, as their
    // layouts place them (dialog at 80, 180; buttons 300 x 40 at 30, 70 and 30, 130).
    static constexpr float NEW_GAME_X = 260.0f, NEW_GAME_Y = 270.0f;
    static constexpr float START_GAME_X = 260.0f, START_GAME_Y = 330.0f;

    // The game's own message names the picture once it is written.
    static std::vector<std::string> SavedScreenshots(const std::string& log)
    {
        static const std::string kSaved = "Saved screenshot ";
        std::vector<std::string> paths;
        for (size_t at = log.find(kSaved); at != std::string::npos; at = log.find(kSaved, at + 1)) {
            const size_t begin = at + kSaved.size();
            paths.push_back(log.substr(begin, log.find('\n', begin) - begin));
        }
        return paths;
    }

    std::string TakeScreenshot(const LauncherProcess& game)
    {
        const size_t before = SavedScreenshots(game.Log()).size();
        if (!Xdotool("key F8"))
            return {};
        std::vector<std::string> saved;
        WaitFor(10s, [&] { return (saved = SavedScreenshots(game.Log())).size() > before; });
        return saved.size() > before ? saved.back() : std::string();
    }

    // A picture of the data set in the variant the game shows on this screen: the wide one from
    // 16:10 on.
    static std::string DataPicture(const ScreenPicture& screen, const std::string& stem)
    {
        const bool wide = screen.Height() > 0 && double(screen.Width()) / screen.Height() >= 1.6;
        return std::string(SOLVARA_DATA_DIR) + "/" + stem + (wide ? "_Wide.png" : ".png");
    }

    // Takes screenshots until two in a row agree and the loading picture has gone from them: it
    // holds and fades by frame time, and zones streaming in may show it again.
    bool WaitForTheWorld(const LauncherProcess& game, std::string& path, ScreenPicture& screen)
    {
        ScreenPicture loading;
        std::optional<Rgb> previousCorner;
        const auto end = Clock::now() + 30s;
        while (Clock::now() < end) {
            std::this_thread::sleep_for(1s);
            path = TakeScreenshot(game);
            if (path.empty() || !screen.Load(path))
                return false;
            if (!loading.Width() && !loading.Load(DataPicture(screen, "Textures/Loading/LoadingScreen")))
                return false;
            const Rgb corner = screen.At(screen.Width() - 1, 0);
            if (screen.MatchOfStretched(loading) < 0.5 && previousCorner && Near(*previousCorner, corner))
                return true;
            previousCorner = corner;
        }
        return false;
    }

    // Escape skips the logos to the main menu, where a click on the new game and one on the
    // start of the game start it; true once the world is on screen, in that screenshot.
    bool StartNewGame(const LauncherProcess& game, std::string& path, ScreenPicture& screen)
    {
        if (!Xdotool("key Escape"))
            return false;
        // A busy machine may bring the menu up after the first clicks: they then hit no item,
        // and neither does a second pair on the page the first pair reached.
        const auto loading = [&] { return game.Log().find("Time for loading the map") != std::string::npos; };
        for (int attempt = 0; attempt < 5 && !loading(); ++attempt) {
            std::this_thread::sleep_for(500ms);
            if (!ClickInWindow(game, NEW_GAME_X, NEW_GAME_Y))
                return false;
            std::this_thread::sleep_for(500ms);
            if (!ClickInWindow(game, START_GAME_X, START_GAME_Y))
                return false;
            WaitFor(5s, loading);
        }
        return WaitFor(30s, loading) && WaitForTheWorld(game, path, screen);
    }

    // A screenshot after the game has had the keys or the mouse for a while.
    bool ScreenshotAfter(const LauncherProcess& game, const std::string& xdotoolArguments,
                         ScreenPicture& screen)
    {
        if (!Xdotool(xdotoolArguments))
            return false;
        std::this_thread::sleep_for(500ms);
        const std::string path = TakeScreenshot(game);
        return !path.empty() && screen.Load(path);
    }
};

// The share of the pixels above the message line that differ between two screenshots.
double ShareChanged(const ScreenPicture& a, const ScreenPicture& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || !a.Width())
        return 1.0;
    const int height = a.Height() * 3 / 4;
    int changed = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < a.Width(); ++x)
            changed += !Near(a.At(x, y), b.At(x, y));
    return double(changed) / (a.Width() * height);
}

// Pixels of the lamps' own colours in the right half of the picture, where the car light stands
// ahead of the home; the walk light, with a red lamp of its own, stands in the left half.
int LampPixels(const ScreenPicture& screen, bool red)
{
    int count = 0;
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = screen.Width() / 2; x < screen.Width(); ++x) {
            const Rgb c = screen.At(x, y);
            // Lit from above, the lamps' sides come out darker than their colours.
            count += red ? c.r > 90 && c.r > c.g + 50 && c.r > c.b + 50
                         : c.g > 90 && c.g > c.r + 50 && c.g > c.b + 40;
        }
    return count;
}

TEST_F(GameWindowTest, TheLogoShowsInTheWindowAndInItsScreenshot)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    // The black start fades in one second of game time and the title logo then stays for five;
    // a busy machine draws fewer frames, so the game's second may take longer.
    std::string path;
    ScreenPicture screen, logo;
    std::string logoFile;
    const auto end = Clock::now() + 15s;
    do {
        std::this_thread::sleep_for(1s);
        path = TakeScreenshot(game);
        ASSERT_FALSE(path.empty()) << "F8 saved no screenshot\n" << game.Log();
        ASSERT_TRUE(screen.Load(path)) << path;
        logoFile = DataPicture(screen, "Logos/Title");
        ASSERT_TRUE(logo.Load(logoFile)) << logoFile;
    } while (screen.MatchOfStretched(logo) < 0.99 && Clock::now() < end);
    // Upside down, the logo's band would still match 96 of a hundred texels.
    EXPECT_GE(screen.MatchOfStretched(logo), 0.99)
        << path << " does not show " << logoFile << "; centre "
        << screen.At(screen.Width() / 2, screen.Height() / 2) << ", top "
        << screen.At(screen.Width() / 2, screen.Height() / 10);

    EXPECT_EQ(game.Stop(10s), 0) << game.Log();
}

TEST_F(GameWindowTest, TheMenuStartsAGameThatShowsTheCityUnderADaySky)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    std::string path;
    ScreenPicture screen;
    ASSERT_TRUE(StartNewGame(game, path, screen)) << "the world did not come up\n" << game.Log();
    // Nothing stands in the top right corner: it is the sky the scene is cleared to, and the
    // game starts at eight in the morning (data/Config/Weather.xml), in daylight.
    const Rgb sky = screen.At(screen.Width() - 1, 0);
    EXPECT_GE(screen.ShareNear(sky, screen.Width() * 3 / 4, 0, screen.Width(), screen.Height() / 10), 0.99)
        << path << ": the sky in the top right corner is not one colour";
    EXPECT_GT(sky.b, 150) << path << ": the sky " << sky << " is not a day's";
    EXPECT_GT(sky.b, sky.r) << path << ": the sky " << sky << " is not blue";
    // The city's blocks stand against it.
    EXPECT_LT(screen.ShareNear(sky), 0.99) << path << " shows nothing but the sky";

    EXPECT_EQ(game.Stop(10s), 0) << game.Log();
}

// How to play, as the README tells it: W and the mouse move the camera, Escape opens the menu
// (which keeps the mouse from the game) and Escape again goes back to the game.
TEST_F(GameWindowTest, TheCameraFliesWithWAndTheMouseAndTheMenuComesAndGoes)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    std::string path;
    ScreenPicture start;
    ASSERT_TRUE(StartNewGame(game, path, start)) << "the world did not come up\n" << game.Log();

    ScreenPicture flown, turned, inMenu, stillInMenu, back, turnedBack;
    ASSERT_TRUE(ScreenshotAfter(game, "keydown w sleep 2 keyup w", flown)) << game.Log();
    EXPECT_GT(ShareChanged(start, flown), 0.01) << "W did not move the camera";
    ASSERT_TRUE(ScreenshotAfter(game, "mousemove_relative -- 100 0", turned)) << game.Log();
    EXPECT_GT(ShareChanged(flown, turned), 0.02) << "the mouse did not turn the camera";

    // The menu stands over the game: only its cursor follows the mouse.
    ASSERT_TRUE(ScreenshotAfter(game, "key Escape sleep 0.3", inMenu)) << game.Log();
    EXPECT_GT(ShareChanged(turned, inMenu), 0.5) << "no menu came over the game";
    ASSERT_TRUE(ScreenshotAfter(game, "mousemove_relative -- 100 0", stillInMenu)) << game.Log();
    EXPECT_LT(ShareChanged(inMenu, stillInMenu), 0.01) << "the mouse turned the camera behind the menu";
    ASSERT_TRUE(ScreenshotAfter(game, "key Escape sleep 0.3", back)) << game.Log();
    ASSERT_TRUE(ScreenshotAfter(game, "mousemove_relative -- 100 0", turnedBack)) << game.Log();
    EXPECT_GT(ShareChanged(back, turnedBack), 0.02) << "Escape did not give the game the mouse back";

    EXPECT_EQ(game.Stop(10s), 0) << game.Log();
}

} // namespace

// The data set with one file of a fixture folder in place of its own, linked into the test's home
// where the game looks for its data.
void ProvideDataWith(const TempDir& home, const std::string& fixtureFolder, const std::string& file)
{
    namespace fs = std::filesystem;
    const fs::path data = home / "Data", replaced = fs::path(file).parent_path();
    fs::create_directories(data / replaced);
    for (const fs::directory_entry& entry : fs::directory_iterator(SOLVARA_DATA_DIR))
        if (entry.path().filename() != replaced)
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SOLVARA_DATA_DIR) / replaced))
        if (entry.path().filename() != fs::path(file).filename())
            fs::create_symlink(entry.path(), data / replaced / entry.path().filename());
    fs::copy_file(fs::path(fixtureFolder) / file, data / file);
}

// Pixels above the message line whose colour moved between two screenshots by more than a drop's
// faint streak does (its alpha is about 30 of 255): far finer than Near.
int FlickeringPixels(const ScreenPicture& a, const ScreenPicture& b)
{
    constexpr int kStreak = 8;
    int count = 0;
    for (int y = 0; y < a.Height() * 3 / 4; ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgb p = a.At(x, y), q = b.At(x, y);
            count += std::abs(p.r - q.r) > kStreak || std::abs(p.g - q.g) > kStreak ||
                     std::abs(p.b - q.b) > kStreak;
        }
    return count;
}

// With rain forced in Weather.xml, drops fall in front of the camera: many small grey streaks,
// never the same ones twice.
TEST_F(GameWindowTest, InForcedRainManySmallStreaksFallThroughTheView)
{
    TempDir home;
    ProvideDataWith(home, SOLVARA_FIXTURES "/weather/raining", "Config/Weather.xml");
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    std::string path;
    ScreenPicture first;
    ASSERT_TRUE(StartNewGame(game, path, first)) << "the world did not come up\n" << game.Log();
    std::this_thread::sleep_for(1s);
    const std::string secondPath = TakeScreenshot(game);
    ScreenPicture second;
    ASSERT_TRUE(!secondPath.empty() && second.Load(secondPath)) << game.Log();

    ASSERT_EQ(first.Width(), second.Width());
    // Dry, the same view a second later differs in a hundred or two pixels.
    const int view = first.Width() * (first.Height() * 3 / 4);
    const int flickering = FlickeringPixels(first, second);
    EXPECT_GT(flickering, 2000) << path << ", " << secondPath << ": no drops falling through the view";
    EXPECT_LT(flickering, view / 4) << path << ", " << secondPath << ": the streaks are not small";

    EXPECT_EQ(game.Stop(10s), 0) << game.Log();
}

// A new game starts at home, looking up the road at the traffic light: green first, and red once
// its phase has run out (data/Config/Traffic.xml: 30 s, yellow for the last 3).
TEST_F(GameWindowTest, TheTrafficLightAheadOfTheHomeTurnsFromGreenToRed)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    std::string path;
    ScreenPicture screen;
    ASSERT_TRUE(StartNewGame(game, path, screen)) << "the world did not come up\n" << game.Log();
    EXPECT_GT(LampPixels(screen, false), 0) << path << ": no green lamp ahead";
    EXPECT_EQ(LampPixels(screen, true), 0) << path << ": the light is red at the start";

    // Software rendering may run the game's clock slower than the test's.
    bool red = false;
    const auto end = Clock::now() + 120s;
    while (!red && Clock::now() < end) {
        std::this_thread::sleep_for(2s);
        path = TakeScreenshot(game);
        ASSERT_TRUE(!path.empty() && screen.Load(path)) << game.Log();
        red = LampPixels(screen, true) > 0;
    }
    EXPECT_TRUE(red) << path << ": the light never turned red";
    EXPECT_EQ(LampPixels(screen, false), 0) << path << ": green and red at once";

    EXPECT_EQ(game.Stop(10s), 0) << game.Log();
}
