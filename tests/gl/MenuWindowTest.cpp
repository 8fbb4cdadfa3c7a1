// The main menu in a real window: after the logos it shows its items where its layout puts them,
// and clicking them as a player would starts the game.
#include "gl/GameWindowFixture.h"
#include "gl/ScreenPicture.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

// An item's button as the layout places it on the 1280 x 720 screen: the main menu's dialog at
// 80, 180 and its buttons 300 x 40 at 30, 70 + 48 per row.
struct Item
{
    const char* name;
    int row;
    bool shown; // outside a game
};
constexpr Item ITEMS[] = {{"NEWGAME", 0, true},  {"LOAD_GAME", 1, false},   {"PROFILES", 2, true},
                          {"SETTINGS", 3, true}, {"BACK_TO_MENU", 4, true}, {"QUIT", 5, true}};

class MenuWindowTest : public GameWindowFixture
{
protected:
    // Escape in the game's window ends the logos; the main menu is up a moment later.
    static bool OpenMainMenu(const LauncherProcess& game)
    {
        if (!FocusWindowOf(game) || !Xdotool("key Escape"))
            return false;
        std::this_thread::sleep_for(1s);
        return true;
    }
    std::string Screenshot(const LauncherProcess& game, ScreenPicture& screen)
    {
        const std::string kSaved = "Saved screenshot ";
        const size_t before = Count(game.Log(), kSaved);
        if (!Xdotool("key F8") || !WaitFor(10s, [&] { return Count(game.Log(), kSaved) > before; }))
            return {};
        const std::string log = game.Log();
        const size_t at = log.rfind(kSaved) + kSaved.size();
        const std::string path = log.substr(at, log.find('\n', at) - at);
        return screen.Load(path) ? path : std::string();
    }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    // Pixels of the items' light text inside the item's button.
    static int TextPixels(const ScreenPicture& screen, int row)
    {
        const float sx = float(screen.Width()) / GAME_WIDTH, sy = float(screen.Height()) / GAME_HEIGHT;
        const int x0 = int(110 * sx), x1 = int(410 * sx);
        const int y0 = int((250 + 48 * row) * sy), y1 = int((290 + 48 * row) * sy);
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = screen.At(x, y);
                count += c.r > 170 && c.g > 170 && c.b > 170;
            }
        return count;
    }
};

TEST_F(MenuWindowTest, TheMainMenuShowsItsItemsWhereItsLayoutPutsThem)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(OpenMainMenu(game)) << "no game window appeared\n" << game.Log();
    ScreenPicture screen;
    const std::string path = Screenshot(game, screen);
    ASSERT_FALSE(path.empty()) << game.Log();
    EXPECT_LT(screen.ShareNear(screen.At(0, 0)), 0.9) << path << " is blank";
    for (const Item& item : ITEMS) {
        if (item.shown)
            EXPECT_GT(TextPixels(screen, item.row), 40) << path << ": no text on " << item.name;
        else
            EXPECT_EQ(TextPixels(screen, item.row), 0)
                << path << ": " << item.name << " shows outside a game";
    }
    EXPECT_EQ(game.Stop(10s), 0) << game.Log();
}

TEST_F(MenuWindowTest, ClicksOnNewGameAndStartGameStartTheGame)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(OpenMainMenu(game)) << "no game window appeared\n" << game.Log();
    ASSERT_TRUE(ClickInWindow(game, 260.0f, 270.0f));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(game.Log().find("Time for loading the map"), std::string::npos) << "NEWGAME started the game";
    ASSERT_TRUE(ClickInWindow(game, 260.0f, 330.0f));
    EXPECT_TRUE(
        WaitFor(30s, [&] { return game.Log().find("Time for loading the map") != std::string::npos; }))
        << "START_GAME did not load the world\n"
        << game.Log();
    EXPECT_EQ(game.Stop(10s), 0) << game.Log();
}

TEST_F(MenuWindowTest, ApplyInTheGraphicsMenuGivesTheWindowTheListedSize)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(OpenMainMenu(game)) << "no game window appeared\n" << game.Log();
    const std::string window = WindowOf(game);
    ASSERT_EQ(WindowSize(window), std::make_pair(1280, 720)) << "the shipped settings' size";
    // SETTINGS in the main menu, GRAPHICS_SETTINGS in the hub, APPLY in the graphics menu.
    for (const auto& [x, y] :
         {std::pair{260.0f, 414.0f}, std::pair{260.0f, 318.0f}, std::pair{170.0f, 540.0f}}) {
        ASSERT_TRUE(ClickInWindow(game, x, y));
        std::this_thread::sleep_for(500ms);
    }
    // The X server's screen is 1024 x 768, its only mode: 1280 x 720 is not listed, and APPLY in
    // the start menu takes the first listed mode.
    EXPECT_TRUE(WaitFor(10s, [&] { return WindowSize(window) == std::make_pair(1024, 768); }))
        << WindowSize(window).first << " x " << WindowSize(window).second << "\n"
        << game.Log();
    EXPECT_EQ(game.Stop(10s), 0) << game.Log();
}

} // namespace
