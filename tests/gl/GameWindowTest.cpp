// The game in a real window on an X server of its own: the first logo and then the world
// appear in the window, F8 saves what is on screen, and closing ends the game cleanly. Driven
// from outside with xdotool, as a player would; skipped, saying why, where there is no X server
// or no xdotool.
#include "gl/GameWindowFixture.h"
#include "gl/ScreenPicture.h"

#include <chrono>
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

    std::string TakeScreenshot(const GameProcess& game)
    {
        const size_t before = SavedScreenshots(game.Log()).size();
        if (!Xdotool("key F8"))
            return {};
        std::vector<std::string> saved;
        WaitFor(10s, [&] { return (saved = SavedScreenshots(game.Log())).size() > before; });
        if (saved.size() <= before)
            return {};
        m_screenshots.push_back(saved.back());
        return saved.back();
    }

    void TearDown() override
    {
        for (const std::string& path : m_screenshots)
            std::remove(path.c_str());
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
    bool WaitForTheWorld(const GameProcess& game, std::string& path, ScreenPicture& screen)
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

    std::vector<std::string> m_screenshots;
};

TEST_F(GameWindowTest, TheLogoShowsInTheWindowAndInItsScreenshot)
{
    TempDir home;
    GameProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    // The black start fades in one second and the title logo then stays for five.
    std::this_thread::sleep_for(2500ms);
    const std::string path = TakeScreenshot(game);
    ASSERT_FALSE(path.empty()) << "F8 saved no screenshot\n" << game.Log();

    ScreenPicture screen, logo;
    ASSERT_TRUE(screen.Load(path)) << path;
    const std::string logoFile = DataPicture(screen, "Logos/Title");
    ASSERT_TRUE(logo.Load(logoFile)) << logoFile;
    // Upside down, the logo's band would still match 96 of a hundred texels.
    EXPECT_GE(screen.MatchOfStretched(logo), 0.99)
        << path << " does not show " << logoFile << "; centre "
        << screen.At(screen.Width() / 2, screen.Height() / 2) << ", top "
        << screen.At(screen.Width() / 2, screen.Height() / 10);

    EXPECT_EQ(game.Stop(10s), 0) << game.Log();
}

TEST_F(GameWindowTest, ReturnInTheMenuShowsTheCityUnderADaySky)
{
    TempDir home;
    GameProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    // Escape skips the logos to the main menu, where Return starts a new game.
    ASSERT_TRUE(Xdotool("key Escape"));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(Xdotool("key Return"));
    ASSERT_TRUE(
        WaitFor(30s, [&] { return game.Log().find("Time for loading the map") != std::string::npos; }))
        << "the world did not load\n"
        << game.Log();
    std::string path;
    ScreenPicture screen;
    ASSERT_TRUE(WaitForTheWorld(game, path, screen)) << "the loading picture did not go\n" << game.Log();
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

} // namespace
