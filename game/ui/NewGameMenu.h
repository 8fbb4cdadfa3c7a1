// The new-game page: starts a fresh game, saying when an autosave exists that it will not be
// continued.
#pragma once

#include "game/ui/Interface.h"

class NewGameMenu : public Interface
{
    V_DECLARE_TYPE(NewGameMenu)

public:
    NewGameMenu() { m_bScaleToScreen = false; }
    static bool Open();

    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    static NewGameMenu* s_pInstance;

protected:
    ~NewGameMenu() override { s_pInstance = nullptr; }
};
