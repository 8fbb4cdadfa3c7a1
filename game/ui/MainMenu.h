// The main menu. Its static instance marks it as open; the menu's dialog and its pages come
// with the user interface.
#pragma once

class MainMenu
{
public:
    static void Open();
    static void Close();

    static MainMenu* s_pInstance;
    static int s_iOpenCount; // how often Open was asked, for the start-up sequence's checks
};
