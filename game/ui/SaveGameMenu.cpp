/*
 * Lets the player pick a save slot, type a name into a free one and write the game under it.
 * Clicks select through m_slots, and SAVE_GAME or a double click on a used slot leads through
 * SaveSelected to SaveSlot. A double click on a free slot starts a name entry, which the keyboard
 * finishes or cancels through EndNameEdit. While an entry runs, m_iEditedSlot holds its slot and
 * the slots and both buttons are disabled; otherwise it is -1.
 */
#include "game/ui/SaveGameMenu.h"

#include "engine/base/VMessageLog.h"
#include "engine/gui/VEditControl.h"
#include "engine/gui/VGUIKeys.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/GameStateManager.h"
#include "game/population/Player.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MessageWindow.h"

V_IMPLEMENT_TYPE(SaveGameMenu, VDialog)

SaveGameMenu* SaveGameMenu::s_pInstance = nullptr;

SaveGameMenu::~SaveGameMenu()
{
    if (Player* player = GameManager::Instance().m_pPlayer)
        ShowPlayerHUD(player);
    s_pInstance = nullptr;
}

void SaveGameMenu::OnInitDialog()
{
    Interface::OnInitDialog();
    s_pInstance = this;
    m_slots.Fill(*this);
    m_pEditName = Find<VEditControl>("EDIT_NAME");
    if (m_pEditName) {
        m_pEditName->SetMaxLength(MAX_NAME_LENGTH);
        // OnKeyPressed takes an enabled edit box for a running entry, so the box has to start
        // disabled as well as hidden.
        m_pEditName->SetStatus(STATUS_ENABLED, false);
        m_pEditName->SetStatus(STATUS_VISIBLE, false);
    }
}

void SaveGameMenu::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (m_slots.SelectClicked(pEvent)) {
        SetDialogResult(0);
    } else if (IsControl(pEvent, "SAVE_GAME")) {
        SaveSelected();
    } else if (IsControl(pEvent, "CLOSE")) {
        CloseMenu();
    }
}

void SaveGameMenu::OnItemDoubleClicked(VItemEvent* pEvent)
{
    const int slot = m_slots.IndexOf(pEvent ? pEvent->m_pItem : nullptr);
    if (slot < 0)
        return;
    // SaveSelected works on the selected slot, not on this index, so it relies on a click having
    // selected the slot before.
    if (m_slots[slot].used) {
        SaveSelected();
        return;
    }
    BeginNameEdit(slot);
    SetDialogResult(0);
}

void SaveGameMenu::SaveSelected()
{
    // Null covers both no selection and a selected free slot, so a slot has to be named before it
    // can be saved.
    const SaveSlotList::SaveSlot* selected = m_slots.GetSelectedNamed();
    if (!selected) {
        SetDialogResult(0);
        return;
    }
    if (SaveSlot(selected->name)) {
        CloseMenu();
        return;
    }
    SetDialogResult(0);
    TiXmlDocument strings;
    StringTable::Load("Strings\\GameStrings.xml", strings);
    MessageWindow::Open(StringTable::GetString(strings, "SaveGameFailed").c_str());
}

void SaveGameMenu::OnKeyPressed(int iKey)
{
    // A running entry is tested first, so that Escape cancels the typing and the menu stays open
    // until the key is pressed again.
    const bool editing = m_pEditName && m_pEditName->IsEnabled();
    if (editing && iKey == VGUIKeys::RETURN)
        EndNameEdit(m_pEditName->GetText().c_str());
    else if (editing && iKey == VGUIKeys::ESCAPE)
        EndNameEdit(nullptr);
    else if (iKey == VGUIKeys::ESCAPE)
        CloseMenu();
}

void SaveGameMenu::BeginNameEdit(int iSlot)
{
    VDlgControlBase* slot = m_slots[iSlot].control;
    if (!m_pEditName || !slot)
        return;
    m_pEditName->SetPosition(slot->GetPosX(), slot->GetPosY());
    m_pEditName->SetStatus(STATUS_ENABLED, true);
    m_pEditName->SetStatus(STATUS_VISIBLE, true);
    SetFocusControl(m_pEditName);
    SetSlotsEnabled(false);
    // Hidden so that the edit box stands alone in its place.
    slot->SetStatus(STATUS_VISIBLE, false);
    m_iEditedSlot = iSlot;
}

bool SaveGameMenu::EndNameEdit(const char* szText)
{
    if (m_iEditedSlot < 0 || !m_pEditName)
        return false;
    // Checked before anything changes, so a refused name such as "" or "a:b" leaves the entry
    // running. Null skips the check and the slot keeps its old name.
    if (szText && !IsValidName(szText))
        return false;
    if (szText)
        m_slots.SetName(m_iEditedSlot, szText);
    SetSlotsEnabled(true);
    m_pEditName->SetEditText("");
    m_pEditName->SetStatus(STATUS_ENABLED, false);
    m_pEditName->SetStatus(STATUS_VISIBLE, false);
    m_iEditedSlot = -1;
    return true;
}

void SaveGameMenu::SetSlotsEnabled(bool bEnabled)
{
    for (int i = 0; i < SaveSlotList::SLOT_COUNT; ++i) {
        if (VDlgControlBase* slot = m_slots[i].control) {
            slot->SetStatus(STATUS_ENABLED, bEnabled);
            // Enabling also brings back the slot that BeginNameEdit hid; disabling hides none.
            if (bEnabled)
                slot->SetStatus(STATUS_VISIBLE, true);
        }
    }
    for (const char* name : {"SAVE_GAME", "CLOSE"})
        if (VDlgControlBase* control = FindControl(name))
            control->SetStatus(STATUS_ENABLED, bEnabled);
}

bool SaveGameMenu::IsValidName(const std::string& name)
{
    // Two dots in a row are refused wherever they stand: "run.2" passes, "run..2" does not.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool SaveGameMenu::SaveSlot(const std::string& name)
{
    // Names that Fill took from the file list did not go through EndNameEdit, so the check is
    // repeated here.
    if (!IsValidName(name)) {
        VMessageLog::Warning("SaveGameMenu - refused the save name '%s'", name.c_str());
        return false;
    }
    const std::string path = SaveSlotList::PathOf(name);
    if (GameStateManager::Instance().SaveGame(path.c_str()))
        return true;
    VMessageLog::Warning("SaveGameMenu - the game could not be saved to %s", path.c_str());
    return false;
}

void SaveGameMenu::CloseMenu()
{
    InterfaceManager::Instance().CloseDialog(this);
    GameManager::Instance().Resume();
}
