// The player's road in a real window, as a new player walks it: from the launcher the menu starts
// a new game; D turns him and W walks him (the screenshots move); he walks up to his pickup,
// parked across his way from home; F puts him in it, in its view; F again and he stands beside
// it. Driven from outside with xdotool; every wait is on what the game says or shows, never on the
// clock.
#include "gl/GameWindowFixture.h"
#include "gl/ScreenPicture.h"

#include <filesystem>
#include <map>
#include <string>

// Defined with the game-window tests: the data set linked into a test's home with some files of
// its own, the world scene with one text changed, and the vehicles' paint in an area.
using DataFiles = std::map<std::filesystem::path, std::string>;
void ProvideData(const TempDir& home, const DataFiles& files);
std::string WorldSceneWith(const std::string& from, const std::string& to);
int PaintPixels(const ScreenPicture& screen, const GameWindowFixture::Area& area);

namespace {

// Below the lines that say where the screenshots went and above the message line.
constexpr GameWindowFixture::Area VIEW = {0.0f, 72.0f, 1280.0f, 540.0f};
constexpr const char* PICKUP_AT_REST = "The player's Pickup has come to rest at ";
constexpr const char* IN_THE_PICKUP = "Player - in the Pickup";
constexpr const char* OUT_OF_THE_PICKUP = "Player - out of the Pickup";
// His pickup parked 530 ahead of the home's start (15000, 3600, facing north-east), across his
// way: facing north-west, its driver's door (the left one, its driver's entry 177.5 out from its
// middle) turned to him and 350 away.
constexpr const char* PICKUP_AT_HOME = "value=\"15600,3600,0\" />\n"
                                       "        <property name=\"UniqueID\" value=\"610002\" />\n"
                                       "        <property name=\"Orientation\" value=\"90,0,0\"";
constexpr const char* PICKUP_ACROSS_HIS_WAY = "value=\"15375,3975,0\" />\n"
                                              "        <property name=\"UniqueID\" value=\"610002\" />\n"
                                              "        <property name=\"Orientation\" value=\"135,0,0\"";

// Below the horizon, where the pickup stands beside him once he is out.
constexpr GameWindowFixture::Area BELOW_THE_HORIZON = {0.0f, 360.0f, 1280.0f, 720.0f};

class PlayerRoadWindowTest : public GameWindowFixture
{
protected:
    static double ShareChanged(const ScreenPicture& a, const ScreenPicture& b)
    {
        return ShareChangedIn(a, b, VIEW);
    }
    // A key held down until a new frame shows that it moved the view.
    static bool HoldUntilTheViewMoves(const LauncherProcess& game, const char* szKey, ScreenPicture& screen,
                                      std::string& path)
    {
        const ScreenPicture before = screen;
        bool bSaved = true;
        const bool bMoved = Xdotool(std::string("keydown ") + szKey) && WaitFor(HANG_LIMIT, [&] {
                                bSaved = ScreenshotOfANewFrame(game, screen, path, 1);
                                return !bSaved || ShareChanged(before, screen) > 0.02;
                            });
        return Xdotool(std::string("keyup ") + szKey) && bSaved && bMoved;
    }
    // W held, F pressed each new frame, until the game says he is in the pickup.
    static bool WalkUpAndGetIn(const LauncherProcess& game)
    {
        bool bSaved = true;
        const bool bIn = Xdotool("keydown w") && WaitFor(HANG_LIMIT, [&] {
                             ScreenPicture screen;
                             std::string path;
                             bSaved = Xdotool("key f") && ScreenshotOfANewFrame(game, screen, path, 1);
                             return !bSaved || CountInLog(game, IN_THE_PICKUP) > 0;
                         });
        return Xdotool("keyup w") && bSaved && bIn;
    }
};

TEST_F(PlayerRoadWindowTest, HeTurnsWalksToHisPickupGetsInAndOutAndStandsBesideIt)
{
    TempDir home;
    ProvideData(home, {{"Solvara.vscene", WorldSceneWith(PICKUP_AT_HOME, PICKUP_ACROSS_HIS_WAY)}});
    LauncherProcess game(home);
    ASSERT_TRUE(FocusWindowOf(game)) << "no game window appeared\n" << game.Log();
    ASSERT_TRUE(ClickThroughToANewGame(game) && WaitForLog(game, "The loading screen has gone") &&
                WaitForLog(game, PICKUP_AT_REST))
        << "the world did not come up\n"
        << game.Log();
    std::string path;
    ScreenPicture screen;
    ASSERT_TRUE(ScreenshotOfANewFrame(game, screen, path)) << game.Log();
    const ScreenPicture start = screen;
    const std::string startPath = path;

    // D turns him, W walks him: each moves the view.
    ASSERT_TRUE(HoldUntilTheViewMoves(game, "d", screen, path)) << startPath << ": D did not turn him\n"
                                                                << game.Log();
    ASSERT_TRUE(HoldUntilTheViewMoves(game, "w", screen, path)) << path << ": W did not walk him\n"
                                                                << game.Log();

    // On up to the pickup's driver's door, a turn of a frame or two away from straight at it.
    ASSERT_TRUE(WalkUpAndGetIn(game)) << "F never put him in the pickup\n" << game.Log();
    ScreenPicture inside;
    std::string insidePath;
    ASSERT_TRUE(ScreenshotOfANewFrame(game, inside, insidePath, 3)) << game.Log();
    EXPECT_GT(ShareChanged(screen, inside), 0.3) << path << ", " << insidePath << ": no vehicle view";
    EXPECT_EQ(CountInLog(game, OUT_OF_THE_PICKUP), 0u) << game.Log();

    // F again: he gets out and stands beside it, the pickup in the view behind him.
    ASSERT_TRUE(Xdotool("key f") && WaitForLog(game, OUT_OF_THE_PICKUP)) << "F did not let him out\n"
                                                                         << game.Log();
    ScreenPicture outside;
    std::string outsidePath;
    ASSERT_TRUE(ScreenshotOfANewFrame(game, outside, outsidePath, 3)) << game.Log();
    EXPECT_GT(ShareChanged(inside, outside), 0.3)
        << insidePath << ", " << outsidePath << ": still the vehicle view";
    EXPECT_GT(PaintPixels(outside, BELOW_THE_HORIZON), 2000)
        << outsidePath << ": he does not stand by the pickup";
    EXPECT_EQ(CountInLog(game, IN_THE_PICKUP), 1u) << game.Log();

    EXPECT_EQ(game.Stop(HANG_LIMIT), 0) << game.Log();
}

} // namespace
