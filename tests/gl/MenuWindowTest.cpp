// The main menu in a real window: after the logos it shows its items where its layout puts them,
// and clicking them as a player would starts the game.
#include "gl/GameWindowFixture.h"
#include "gl/ScreenPicture.h"

#include <string>
#include <utility>

namespace {

// An item's button as the layout places it on the 1280 x 720 screen: the main menu's dialog at
// 80, 180 and its buttons 300 x 40 at 30, 70 + 48 per row (LOAD_GAME, never shown, shares
// NEWGAME's row).
struct Item
{
    const char* name;
    int row;
    bool readable; // outside a game: BACK_TO_MENU is greyed there
};
constexpr Item ITEMS[] = {{"NEWGAME", 0, true},
                          {"PROFILES", 1, true},
                          {"SETTINGS", 2, true},
                          {"BACK_TO_MENU", 3, false},
                          {"QUIT", 4, true}};

class MenuWindowTest : public GameWindowFixture
{
protected:
    // The middle of the item's button on the game's screen.
    static float ItemX() { return 260.0f; }
    static float ItemY(const Item& item) { return 270.0f + 48.0f * float(item.row); }
    // Escape in the game's window ends the logos; the main menu comes up once a busy machine gets
    // to it.
    static bool OpenMainMenu(const LauncherProcess& game)
    {
        return FocusWindowOf(game) && Xdotool("key Escape");
    }
    // A screenshot once the main menu is up, NEWGAME's text on it; empty when it never came.
    std::string ScreenshotOfTheMenu(const LauncherProcess& game, ScreenPicture& screen)
    {
        std::string path;
        const bool shown = WaitFor(HANG_LIMIT, [&] {
            path = TakeScreenshot(game);
            return !path.empty() && screen.Load(path) &&
                   ButtonTextPixels(screen, ItemX(), ItemY(ITEMS[0])) > 40;
        });
        return shown ? path : std::string();
    }
};

TEST_F(MenuWindowTest, TheMainMenuShowsItsItemsWhereItsLayoutPutsThem)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(OpenMainMenu(game)) << "no game window appeared\n" << game.Log();
    ScreenPicture screen;
    const std::string path = ScreenshotOfTheMenu(game, screen);
    ASSERT_FALSE(path.empty()) << "no main menu came\n" << game.Log();
    EXPECT_LT(screen.ShareNear(screen.At(0, 0)), 0.9) << path << " is blank";
    for (const Item& item : ITEMS) {
        if (item.readable)
            EXPECT_GT(ButtonTextPixels(screen, ItemX(), ItemY(item)), 40)
                << path << ": no text on " << item.name;
        else
            EXPECT_EQ(ButtonTextPixels(screen, ItemX(), ItemY(item)), 0)
                << path << ": " << item.name << " is usable outside a game";
    }
    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

TEST_F(MenuWindowTest, ClicksOnNewGameAndStartGameStartTheGame)
{
    TempDir home;
    LauncherProcess game(home);
    ASSERT_TRUE(OpenMainMenu(game)) << "no game window appeared\n" << game.Log();
    ASSERT_TRUE(ClickButtonWhenShown(game, ItemX(), ItemY(ITEMS[0]))) << "no main menu came\n" << game.Log();
    ASSERT_TRUE(ClickButtonWhenShown(game, 260.0f, 330.0f)) << "no new-game page came\n" << game.Log();
    EXPECT_EQ(game.Log().find("Time for loading the map"), std::string::npos) << "NEWGAME started the game";
    EXPECT_TRUE(WaitForLog(game, "Time for loading the map")) << "START_GAME did not load the world\n"
                                                              << game.Log();
    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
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
         {std::pair{260.0f, 366.0f}, std::pair{260.0f, 318.0f}, std::pair{170.0f, 540.0f}}) {
        ASSERT_TRUE(ClickButtonWhenShown(game, x, y)) << x << ", " << y << " never showed\n" << game.Log();
    }
    // The X server's screen is 1024 x 768, its only mode: 1280 x 720 is not listed, and APPLY in
    // the start menu takes the first listed mode.
    EXPECT_TRUE(WaitFor(HANG_LIMIT, [&] { return WindowSize(window) == std::make_pair(1024, 768); }))
        << WindowSize(window).first << " x " << WindowSize(window).second << "\n"
        << game.Log();
    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

} // namespace
