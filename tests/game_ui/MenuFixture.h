// The game headless after the logos, with a scripted player in its modal menus: steps queued
// on the player run one a frame while a menu is up.
#pragma once

#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/gui/IVGUIContext.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VGUIScriptedDriver.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MainMenu.h"
#include "support/GameFixture.h"

#include <functional>

class MenuFixture : public GameFixture
{
protected:
    using Step = std::function<void(IVGUIContext&, VDialog&)>;

    void SetUp() override
    {
        GameFixture::SetUp();
        ProvideWorldScene();
        g_pGameApp->CreateLogoMasks();
    }

    // Escape ends the logos and opens the main menu, where the player's steps run.
    void OpenMainMenu() { PressAndHold(VKEY_ESCAPE); }
    // The menu key during a game: held while the menu opens, let go of in the menu's first frames.
    void PressMenuKey() { PressAndHold(VKEY_ESCAPE); }
    void StartGame()
    {
        StartNewGameFromMenu();
        Run();
    }
    // The player's steps are all done and none failed.
    void ExpectPlayed() const
    {
        EXPECT_TRUE(m_script->IsDone()) << "steps left over";
        EXPECT_FALSE(m_script->HasFailed()) << m_script->GetFailure();
    }
    // Made on first use, after any game start (one player at a time); its first steps let go
    // of the key that opened the menu once the menu has seen it.
    VGUIScriptedDriver& Script()
    {
        if (!m_script) {
            m_script = std::make_unique<VGUIScriptedDriver>();
            m_script->Wait(2).Call([](IVGUIContext&, VDialog&) {
                VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(VKEY_ESCAPE, false);
            });
        }
        return *m_script;
    }
    void TearDown() override
    {
        m_script.reset();
        GameFixture::TearDown();
    }
    static Step Leave()
    {
        return [](IVGUIContext&, VDialog&) { InterfaceManager::Instance().CloseMenus(false); };
    }
    template <class T> static T* Find(VDialog& dialog, const char* szName)
    {
        return dialog.FindControl<T>(szName);
    }
    static VDlgControlBase* Control(Interface* pDialog, const char* szName)
    {
        return pDialog ? pDialog->FindControl(szName) : nullptr;
    }
    static bool Usable(VDlgControlBase* pControl)
    {
        return pControl && pControl->IsEnabled() && pControl->IsVisible();
    }

private:
    // Down for the frame that opens the menu, let go of in the menu's first frames (Player).
    void PressAndHold(int iKey)
    {
        Script();
        VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(iKey, true);
        Run();
        Run();
    }

    std::unique_ptr<VGUIScriptedDriver> m_script;
};
