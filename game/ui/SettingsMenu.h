// The settings hub: leads to the game, graphics, audio and input settings menus, which come
// back to it.
#pragma once

#include "game/ui/Interface.h"

#include <functional>

struct GameSettings;

class SettingsMenu : public Interface
{
    V_DECLARE_TYPE(SettingsMenu)

public:
    SettingsMenu() { m_bScaleToScreen = false; }
    static bool Open();
    // Leaves a settings menu for the hub.
    static void ReturnFrom(Interface* pMenu);
    // A settings menu's APPLY (apply, then leave) and BACK (leave); true when the click was one of
    // them. An apply that fails keeps the menu.
    static bool LeaveOnApplyOrBack(Interface* pMenu, const VItemEvent* pEvent,
                                   const std::function<bool()>& apply);
    // Escape leaves; Return applies and leaves where the menu takes it (apply given).
    static void LeaveOnKey(Interface* pMenu, int iKey, const std::function<bool()>& apply);
    // The text of the GameStrings key in the message box, the menu hidden beneath it; true when the
    // player chose OK.
    static bool Ask(Interface* pMenu, const char* szKey);
    // The settings in force and in Settings.xml; when the file cannot be written the ones before
    // stay and the player is told.
    static bool Save(Interface* pMenu, const GameSettings& settings);

    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    static SettingsMenu* s_pInstance;

protected:
    ~SettingsMenu() override { s_pInstance = nullptr; }
};
