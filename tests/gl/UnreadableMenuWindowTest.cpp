// A settings layout that does not read, played in a real window: the player clicks Settings, the
// main menu stays there, and a new game starts from it. Skipped, saying why, without an X server
// or xdotool.
#include "gl/GameWindowFixture.h"

#include <filesystem>
#include <string>

namespace {

// SETTINGS on the main menu (its buttons 48 apart, the first at NEWGAME's place).
constexpr float SETTINGS_Y = 366.0f;
const std::string kUnreadable = "Dialog_Settings.xml' is not used";

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class UnreadableMenuWindowTest : public GameWindowFixture
{
};

TEST_F(UnreadableMenuWindowTest, SettingsThatCannotBeMadeLeaveTheMainMenuToStartAGameFrom)
{
    TempDir home;
    // The game reads "..\DataU0" before its data set: the fixture's layout stands in for the hub's.
    std::filesystem::create_directory_symlink(SOLVARA_FIXTURES "/menus/unreadable_settings", home / "DataU0");
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game) && Xdotool("key Escape")) << "no game window appeared\n" << game.Log();
    ASSERT_TRUE(ClickButtonWhenShown(game, MENU_ITEM_X, SETTINGS_Y)) << "no main menu came\n" << game.Log();
    ASSERT_TRUE(game.WaitForLog(kUnreadable, HANG_LIMIT)) << "the settings layout was read\n" << game.Log();

    ASSERT_TRUE(ClickButtonWhenShown(game, MENU_ITEM_X, NEW_GAME_Y)) << "the main menu went\n" << game.Log();
    ASSERT_TRUE(ClickButtonWhenShown(game, MENU_ITEM_X, START_GAME_Y)) << "no new-game page came\n"
                                                                       << game.Log();
    EXPECT_TRUE(game.WaitForLog("Time for loading the map", HANG_LIMIT)) << "no game started\n" << game.Log();
    EXPECT_EQ(Occurrences(game.Log(), kUnreadable), 1u) << game.Log();
    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

} // namespace
