/*
 * Offers a fresh game from the menus: START_GAME resets the game state, raises the load request
 * flag and closes the menus, while BACK and Escape return through MainMenu.
 */
#include "game/ui/NewGameMenu.h"

#include "game/core/app/GameManager.h"
#include "game/gameplay/GameStateManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/WindowProtocol.h"

V_IMPLEMENT_TYPE(NewGameMenu, VDialog)

NewGameMenu* NewGameMenu::s_pInstance = nullptr;

bool NewGameMenu::Open()
{
    return WindowProtocol::Open(s_pInstance, WindowVariations::SUB_MENU, "\\Dialog_NewGame.xml");
}

void NewGameMenu::OnInitDialog()
{
    Interface::OnInitDialog();
    if (VDlgControlBase* exists = FindControl("GAME_EXIST")) {
        SetTextColor(exists, VColorRef(0, 192, 255, 255));
        // Set in both cases, so the notice is hidden when there is no autosave.
        exists->SetStatus(STATUS_VISIBLE, GameManager::Instance().HasAutosave());
    }
}

void NewGameMenu::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (IsControl(pEvent, "START_GAME")) {
        GameStateManager::Instance().NewGame();
        // This only requests the load; NewGame has already run when the flag goes up.
        GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
        InterfaceManager::Instance().CloseMenus(false);
    } else if (IsControl(pEvent, "BACK")) {
        MainMenu::ReturnFrom(this);
    }
}

void NewGameMenu::OnKeyPressed(int iKey)
{
    MainMenu::ReturnOnEscape(this, iKey);
}
