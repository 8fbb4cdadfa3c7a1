/*
 * Lets the player pick a save slot and load it by button or double click. Both ways go through
 * LoadSelected, which closes the menus only after LoadSlot has read the save.
 */
#include "game/ui/LoadGameMenu.h"

#include "game/core/app/GameManager.h"
#include "game/gameplay/GameStateManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MainMenu.h"

V_IMPLEMENT_TYPE(LoadGameMenu, VDialog)

LoadGameMenu* LoadGameMenu::s_pInstance = nullptr;

void LoadGameMenu::OnInitDialog()
{
    Interface::OnInitDialog();
    s_pInstance = this;
    m_slots.Fill(*this);
}

void LoadGameMenu::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (m_slots.SelectClicked(pEvent)) {
        // Selecting a slot is not a final choice, so the result stays 0.
        SetDialogResult(0);
    } else if (IsControl(pEvent, "LOAD_GAME")) {
        LoadSelected();
    } else if (IsControl(pEvent, "BACK")) {
        MainMenu::ReturnFrom(this);
    }
}

// Unlike in the base class, a double click outside the slots is ignored.
void LoadGameMenu::OnItemDoubleClicked(VItemEvent* pEvent)
{
    if (m_slots.IndexOf(pEvent ? pEvent->m_pItem : nullptr) >= 0)
        LoadSelected();
}

void LoadGameMenu::LoadSelected()
{
    const SaveSlotList::SaveSlot* slot = m_slots.GetSelectedNamed();
    if (slot && LoadSlot(slot->name)) {
        InterfaceManager::Instance().CloseMenus(false);
        return;
    }
    // Reached when no named slot is selected or the save could not be read; the menu stays for
    // another choice.
    SetDialogResult(0);
}

void LoadGameMenu::OnKeyPressed(int iKey)
{
    MainMenu::ReturnOnEscape(this, iKey);
}

bool LoadGameMenu::LoadSlot(const std::string& name)
{
    if (!GameStateManager::Instance().LoadGame(SaveSlotList::PathOf(name).c_str()))
        return false;
    // Set only after a successful read, and added so that the other flags are kept.
    GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
    return true;
}
