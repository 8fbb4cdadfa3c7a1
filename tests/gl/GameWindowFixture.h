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

    static bool Xdotool(const std::string& arguments);
    // The first line xdotool prints; empty when it failed.
    static std::string XdotoolOutput(const std::string& arguments);
    // The id of the game's visible window, once there is one; empty when none came.
    static std::string WindowOf(const LauncherProcess& game);
    // Width and height in pixels; zeros when xdotool could not tell.
    static std::pair<int, int> WindowSize(const std::string& window);
    // Waits for the game's window and gives it the keyboard.
    static bool FocusWindowOf(const LauncherProcess& game);
    // A left click at a point of the game's screen (the 1280 x 720 of the shipped settings),
    // wherever the window stands and whatever its size.
    static bool ClickInWindow(const LauncherProcess& game, float x, float y);
    static constexpr float GAME_WIDTH = 1280.0f, GAME_HEIGHT = 720.0f;
    // F8, then the picture the game says it saved; empty when none came.
    static std::string TakeScreenshot(const LauncherProcess& game);
    // Pixels of the menus' light item text inside a menu button (300 x 40) centred at a point of
    // the game's screen.
    static int ButtonTextPixels(const ScreenPicture& screen, float x, float y);
    // Clicks a menu button once the game shows it: a busy machine may take a while to open a
    // menu or a page, and a click before that is lost.
    static bool ClickButtonWhenShown(const LauncherProcess& game, float x, float y);

private:
    static std::string XdotoolCommand(const std::string& arguments);
    static std::vector<std::string> XdotoolLines(const std::string& arguments);
};
