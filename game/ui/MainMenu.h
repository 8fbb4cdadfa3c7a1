// The main menu: what the player sees after the logos and on the menu key during a game. It
// leads to the new-game, profiles and settings menus, back to the game or the start, and out.
#pragma once

#include "game/ui/Interface.h"

class VisFont_cl;

class MainMenu : public Interface
{
    V_DECLARE_TYPE(MainMenu)

public:
    static constexpr const char* FONT = "GUI\\Fonts\\Arial_18_Bold.fnt";
    static constexpr float VERSION_MARGIN = 20.0f;

    MainMenu();
    static bool Open();
    // Leaves a menu for the main menu; on Escape for the menus' shared key handler.
    static void ReturnFrom(Interface* pMenu);
    static void ReturnOnEscape(Interface* pMenu, int iKey);

    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;
    void OnPaint(IVRender2DInterface* pRI) override;
    void OnTick(float fTimeDiff) override;

    static MainMenu* s_pInstance;
    bool m_bIgnoreFirstEscape = true;

protected:
    ~MainMenu() override;

private:
    void ShowItemsForGame(bool bGameRunning);
    void BackToGame();
    void BackToMenu();
    void Quit();

    VSmartPtr<VisFont_cl> m_spFont;
};
