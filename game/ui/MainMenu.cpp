#include "game/ui/MainMenu.h"

#include "game/core/GameApp.h"
#include "game/core/GameManager.h"
#include "game/gameplay/GameStateManager.h"
#include "game/ui/InterfaceManager.h"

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

void MainMenu::Confirm()
{
    if (g_pGameApp && !g_pGameApp->m_bSceneLoaded) {
        GameStateManager::Instance().NewGame();
        GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
    }
    // The GUI context goes at the next run call; until then the menu still holds the keys.
    InterfaceManager::Instance().CloseMenus(false);
}
