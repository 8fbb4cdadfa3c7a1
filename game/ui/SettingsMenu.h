// The settings hub: leads to the game, graphics, audio and input settings menus, which come
// back to it.
#pragma once

#include "game/ui/Interface.h"

#include <functional>

class SettingsMenu : public Interface
{
    V_DECLARE_TYPE(SettingsMenu)

public:
    SettingsMenu() { m_bScaleToScreen = false; }
    static bool Open();
    // Leaves a settings menu for the hub.
    static void ReturnFrom(Interface* pMenu);
    // A settings menu's APPLY (apply, then leave) and BACK (leave); true when the menu was left.
    static bool LeaveOnApplyOrBack(Interface* pMenu, const VItemEvent* pEvent,
                                   const std::function<void()>& apply);
    // Escape leaves; Return applies and leaves where the menu takes it (apply given).
    static void LeaveOnKey(Interface* pMenu, int iKey, const std::function<void()>& apply);

    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    static SettingsMenu* s_pInstance;

protected:
    ~SettingsMenu() override { s_pInstance = nullptr; }
};
