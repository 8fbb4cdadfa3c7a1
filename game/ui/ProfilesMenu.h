// The profiles page: a page of its own, scaled to the screen, with only its way back.
#pragma once

#include "game/ui/Interface.h"

class ProfilesMenu : public Interface
{
    V_DECLARE_TYPE(ProfilesMenu)

public:
    static bool Open();

    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    static ProfilesMenu* s_pInstance;

protected:
    ~ProfilesMenu() override { s_pInstance = nullptr; }
};
