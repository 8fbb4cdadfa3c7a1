// What every test that plays the game in a window needs: an X server (skipped, saying why, without
// one or without xdotool), xdotool to find and drive the game's window, and polling with a limit.
#pragma once

#include "gl/ScreenPicture.h"
#include "support/LauncherProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class GameWindowFixture : public ::testing::Test
{
public:
    // The game's screen, as the shipped settings size it.
    static constexpr float GAME_WIDTH = 1280.0f, GAME_HEIGHT = 720.0f;
    // A rectangle of the game's screen, and the same in a screenshot's pixels whatever its size:
    // a check looks only at what it is about, while the traffic light, the weather and the lines
    // that say where the screenshots went change the rest of the view.
    struct Area
    {
        float x0, y0, x1, y1;
    };
    struct PixelArea
    {
        int x0, y0, x1, y1;
        int Size() const { return (x1 - x0) * (y1 - y0); }
    };
    static PixelArea PixelsOf(const ScreenPicture& screen, const Area& area);
    // The share of the area's pixels that differ between two screenshots; all of them when the
    // screenshots' sizes differ.
    static double ShareChangedIn(const ScreenPicture& a, const ScreenPicture& b, const Area& area);

protected:
    void SetUp() override;

    // Polls until the test holds or the time is up.
    template <typename Test> static bool WaitFor(std::chrono::milliseconds limit, Test test)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!test()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    // What every wait on the game is limited to: only a game that hangs reaches it. A busy machine
    // draws a frame a second or slower, and the game's clock runs slower still, so a test waits on
    // what the game says or shows, never on the clock.
    static constexpr std::chrono::seconds HANG_LIMIT{600};

    // How often the game has logged the text so far.
    static size_t CountInLog(const LauncherProcess& game, const std::string& text);
    // Waits until the game has logged the text at least that often.
    static bool WaitForLog(const LauncherProcess& game, const std::string& text, size_t count = 1);

    static bool Xdotool(const std::string& arguments);
    // The first line xdotool prints; empty when it failed.
    static std::string XdotoolOutput(const std::string& arguments);
    // The id of the game's visible window, once there is one; empty when none came.
    static std::string WindowOf(const LauncherProcess& game);
    // Width and height in pixels; zeros when xdotool could not tell.
    static std::pair<int, int> WindowSize(const std::string& window);
    // Waits for the game's window and gives it the keyboard.
    static bool FocusWindowOf(const LauncherProcess& game);
    // A left click at a point of the game's screen, wherever the window stands and whatever its
    // size.
    static bool ClickInWindow(const LauncherProcess& game, float x, float y);
    // F8, then the picture the game says it saved; empty when none came.
    static std::string TakeScreenshot(const LauncherProcess& game);
    // Screenshots one after the other, each once the one before is saved, and so each in a later
    // frame: the last shows a frame drawn after the game handled everything it was sent before
    // the first (a screenshot shows the frame presented before the one that takes it). Loads the
    // last; false when one did not come.
    static bool ScreenshotOfANewFrame(const LauncherProcess& game, ScreenPicture& screen, std::string& path,
                                      int iScreenshots = 2);
    // Pixels of the menus' light item text inside a menu button (300 x 40) centred at a point of
    // the game's screen.
    static int ButtonTextPixels(const ScreenPicture& screen, float x, float y);
    // Clicks a menu button once the game shows it: a busy machine may take a while to open a
    // menu or a page, and a click before that is lost.
    static bool ClickButtonWhenShown(const LauncherProcess& game, float x, float y);
    // As the player starts a game: Escape past the logos, NEWGAME, then START_GAME, each clicked
    // once the game shows it (the buttons' middles as the layouts place them).
    static bool ClickThroughToANewGame(const LauncherProcess& game);
    static constexpr float MENU_ITEM_X = 260.0f, NEW_GAME_Y = 270.0f, START_GAME_Y = 330.0f;

private:
    static std::string XdotoolCommand(const std::string& arguments);
    static std::vector<std::string> XdotoolLines(const std::string& arguments);
};
