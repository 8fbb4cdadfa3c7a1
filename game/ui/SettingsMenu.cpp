/*
 * Leads from the hub to its pages and gives those pages shared ways to leave, ask and save.
 * LeaveOnApplyOrBack and LeaveOnKey decide whether a page is left, and both end in ReturnFrom,
 * which closes the page before it opens the hub. Save puts new settings in force and writes them,
 * and uses Ask to report a failure.
 */
#include "game/ui/SettingsMenu.h"

#include "engine/gui/VGUIKeys.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/ui/AudioSettingsMenu.h"
#include "game/ui/GameSettingsMenu.h"
#include "game/ui/GraphicsSettingsMenu.h"
#include "game/ui/InputSettingsMenu.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/WindowProtocol.h"

V_IMPLEMENT_TYPE(SettingsMenu, VDialog)

SettingsMenu* SettingsMenu::s_pInstance = nullptr;

bool SettingsMenu::Open()
{
    return WindowProtocol::Open(s_pInstance, WindowVariations::SUB_MENU, "\\Dialog_Settings.xml");
}

void SettingsMenu::ReturnFrom(Interface* pMenu)
{
    pMenu->SetDialogResult(0);
    pMenu->Close();
    Open();
}

bool SettingsMenu::LeaveOnApplyOrBack(Interface* pMenu, const VItemEvent* pEvent,
                                      const std::function<bool()>& apply)
{
    const bool bApply = IsControl(pEvent, "APPLY");
    if (!bApply && !IsControl(pEvent, "BACK"))
        return false;
    // A failed apply clears the dialog result so that the page stays; the click still counts as
    // handled, hence the true below.
    if (bApply && !apply())
        pMenu->SetDialogResult(0);
    else
        ReturnFrom(pMenu);
    return true;
}

void SettingsMenu::LeaveOnKey(Interface* pMenu, int iKey, const std::function<bool()>& apply)
{
    // apply is tested before it is called, since calling an empty std::function throws. Escape
    // leaves without applying.
    if ((iKey == VGUIKeys::RETURN && apply && apply()) || iKey == VGUIKeys::ESCAPE)
        ReturnFrom(pMenu);
}

bool SettingsMenu::Ask(Interface* pMenu, const char* szKey)
{
    TiXmlDocument strings;
    StringTable::Load("Strings\\GameStrings.xml", strings);
    pMenu->SetStatus(STATUS_VISIBLE, false);
    pMenu->SetStatus(STATUS_ENABLED, false);
    // s_iResult is read below as the player's answer, so the box has to be finished when this call
    // returns.
    MessageWindow::Open(StringTable::GetString(strings, szKey).c_str());
    // A running game stays paused beneath the menus; the box's close took the menu screens.
    GameManager::Instance().Pause(true);
    pMenu->SetStatus(STATUS_VISIBLE, true);
    pMenu->SetStatus(STATUS_ENABLED, true);
    InterfaceManager::Instance().RebuildMenuScreens();
    return MessageWindow::s_iResult == 0;
}

bool SettingsMenu::Save(Interface* pMenu, const GameSettings& settings)
{
    GameSettings& inForce = g_pGameApp->m_Settings;
    const GameSettings before = inForce;
    // SaveSettings takes no argument, so the new settings have to be in force before the call. The
    // copy puts the old ones back before the player is told.
    inForce = settings;
    if (g_pGameApp->SaveSettings())
        return true;
    inForce = before;
    Ask(pMenu, "SettingsNotSaved");
    return false;
}

void SettingsMenu::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    struct Page
    {
        const char* control;
        bool (*open)();
    };
    // A new page needs just a row here; a click that matches no row goes on to the BACK test.
    static constexpr Page pages[] = {{"GAME_SETTINGS", &GameSettingsMenu::Open},
                                     {"GRAPHICS_SETTINGS", &GraphicsSettingsMenu::Open},
                                     {"AUDIO_SETTINGS", &AudioSettingsMenu::Open},
                                     {"INPUT_SETTINGS", &InputSettingsMenu::Open}};
    for (const Page& page : pages) {
        if (IsControl(pEvent, page.control)) {
            LeaveFor(page.open, &SettingsMenu::Open);
            return;
        }
    }
    if (IsControl(pEvent, "BACK"))
        MainMenu::ReturnFrom(this);
}

void SettingsMenu::OnKeyPressed(int iKey)
{
    MainMenu::ReturnOnEscape(this, iKey);
}
