// The settings hub: leads to the game, graphics, audio and input settings menus, which come
// back to it.
#pragma once

#include "game/ui/Interface.h"

class SettingsMenu : public Interface
{
    V_DECLARE_TYPE(SettingsMenu)

public:
    SettingsMenu() { m_bScaleToScreen = false; }
    static void Open();
    // Leaves a settings menu for the hub.
    static void ReturnFrom(Interface* pMenu);

    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    static SettingsMenu* s_pInstance;

protected:
    ~SettingsMenu() override { s_pInstance = nullptr; }
};
