/*
 * Opens the profiles page and leads back to the main menu on BACK or Escape.
 */
#include "game/ui/ProfilesMenu.h"

#include "game/ui/MainMenu.h"
#include "game/ui/WindowProtocol.h"

V_IMPLEMENT_TYPE(ProfilesMenu, VDialog)

ProfilesMenu* ProfilesMenu::s_pInstance = nullptr;

bool ProfilesMenu::Open()
{
    // The page scales itself in the first callback; the second is empty because there is no
    // content to fill in.
    return WindowProtocol::Open(
        s_pInstance, WindowVariations::SUB_MENU, "\\Dialog_Profiles.xml",
        [](ProfilesMenu& menu) { menu.ScaleToVideo(); }, [](ProfilesMenu&) {});
}

void ProfilesMenu::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (IsControl(pEvent, "BACK"))
        MainMenu::ReturnFrom(this);
}

void ProfilesMenu::OnKeyPressed(int iKey)
{
    MainMenu::ReturnOnEscape(this, iKey);
}
