#include "game/ui/MainMenu.h"

MainMenu* MainMenu::s_pInstance = nullptr;
int MainMenu::s_iOpenCount = 0;

void MainMenu::Open()
{
    static MainMenu menu;
    s_pInstance = &menu;
    ++s_iOpenCount;
}

void MainMenu::Close()
{
    s_pInstance = nullptr;
}
