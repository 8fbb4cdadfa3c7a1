#include "game/ui/SettingsMenu.h"

#include "engine/gui/VGUIKeys.h"
#include "game/ui/AudioSettingsMenu.h"
#include "game/ui/GameSettingsMenu.h"
#include "game/ui/GraphicsSettingsMenu.h"
#include "game/ui/InputSettingsMenu.h"
#include "game/ui/MainMenu.h"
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
                                      const std::function<void()>& apply)
{
    const bool bApply = IsControl(pEvent, "APPLY");
    if (!bApply && !IsControl(pEvent, "BACK"))
        return false;
    if (bApply)
        apply();
    ReturnFrom(pMenu);
    return true;
}

void SettingsMenu::LeaveOnKey(Interface* pMenu, int iKey, const std::function<void()>& apply)
{
    if (iKey == VGUIKeys::RETURN && apply) {
        apply();
        ReturnFrom(pMenu);
    } else if (iKey == VGUIKeys::ESCAPE) {
        ReturnFrom(pMenu);
    }
}

void SettingsMenu::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    struct Page
    {
        const char* control;
        bool (*open)();
    };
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
