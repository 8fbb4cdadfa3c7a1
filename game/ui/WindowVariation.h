// How one window class departs from the open and close protocol that every game window and menu
// follows (WindowProtocol). Each class passes its row; the rows stand here as one table.
#pragma once

struct WindowVariation
{
    enum Pause
    {
        NO_PAUSE,              // a sub-menu: the main menu beneath has paused the game
        PAUSE_GAME,            // the game pauses, its sounds go on
        PAUSE_GAME_AND_SOUNDS, // the game and its sound groups pause
        FUEL_WINDOW            // the game goes on under the fuel-window bit and the blur
    };
    enum Screen
    {
        NO_SCREEN,
        START_SCREEN,
        BACKGROUND_SCREEN
    };

    Pause pause = PAUSE_GAME;
    bool pausesBeforeMenuSystem = false;
    bool loadsMenuSystem = true; // the menus' callers have loaded it
    bool changesInputMode = true;
    bool hidesHUD = true;
    bool showsHUDAfterwards = true;
    Screen screen = NO_SCREEN;
    bool reshowsKeptInstance = false; // menus: a second opening shows the kept dialog again
    int openBit = 0;                  // in the Player's mode flags, 0 for none
};

// The rows of the protocol; every class not named here follows STANDARD.
namespace WindowVariations {
using W = WindowVariation;
constexpr W STANDARD{};
constexpr W HELP{.pause = W::PAUSE_GAME_AND_SOUNDS};
constexpr W MAP{.pause = W::PAUSE_GAME_AND_SOUNDS, .changesInputMode = false, .screen = W::BACKGROUND_SCREEN};
constexpr W QUICK_TRIP{.showsHUDAfterwards = false, .openBit = 0x200};
constexpr W OBJECT_REQUIREMENTS{.pausesBeforeMenuSystem = true, .changesInputMode = false};
constexpr W PETROL_STATION{.pause = W::FUEL_WINDOW, .openBit = 0x1};
constexpr W FUEL_MISSION{.pause = W::FUEL_WINDOW};
constexpr W MAIN_MENU{.pause = W::PAUSE_GAME_AND_SOUNDS,
                      .loadsMenuSystem = false,
                      .changesInputMode = false,
                      .screen = W::START_SCREEN,
                      .reshowsKeptInstance = true};
constexpr W SUB_MENU{.pause = W::NO_PAUSE,
                     .loadsMenuSystem = false,
                     .changesInputMode = false,
                     .hidesHUD = false,
                     .showsHUDAfterwards = false,
                     .screen = W::BACKGROUND_SCREEN,
                     .reshowsKeptInstance = true};
} // namespace WindowVariations
