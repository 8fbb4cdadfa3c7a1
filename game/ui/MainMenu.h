// The main menu. Its static instance marks it as open; the menu's dialog and its pages come
// with the user interface. Until then Return in the menu starts a new game, or goes back to the
// running one.
#pragma once

class MainMenu
{
public:
    static void Open();
    static void Close();
    // Closes the menus for the game; with no world loaded it asks for the world scene first.
    static void Confirm();

    static MainMenu* s_pInstance;
    static int s_iOpenCount; // how often Open was asked, for the start-up sequence's checks
};
