// The GUI context every game window and menu shares, the menus' full-screen pictures and their
// open and close bookkeeping. A close is applied at the next run call, so that a window never
// frees the GUI resources it is still drawing from.
#pragma once

#include "engine/base/VRefCounter.h"

class Interface;
class IVGUIContext;
class VGUIMainContext;
class VisScreenMask_cl;

class InterfaceManager
{
public:
    static InterfaceManager& Instance();

    void Init();
    void DeInit();
    // A new reference; the caller releases it.
    IVGUIContext* GetGUIContext() const;
    // The context without a reference of the caller's own.
    IVGUIContext* GetContext() const;
    static bool IsGUIContextActive();
    void LoadMenuSystem();
    void OpenMainMenu();
    void CloseDialog(Interface* pWindow);
    void CloseMenus(bool bBackToMainMenu);
    void Update();

    void ShowMenuStartScreen();
    void ShowMenuBackground();
    void RebuildMenuScreens();

    bool IsClosePending() const { return m_iClosePending != 0; }
    bool IsMenuOpen() const { return m_bMenuOpen; }
    VisScreenMask_cl* GetStartScreen() const { return m_spStartScreen.GetPtr(); }
    VisScreenMask_cl* GetBackgroundScreen() const { return m_spBackgroundScreen.GetPtr(); }

    bool m_bMenuOpen = false;

private:
    void ReleaseScreens();
    // Builds the screen when it is missing, shows it and hides the other one.
    void ShowScreen(VSmartPtr<VisScreenMask_cl>& shown, VSmartPtr<VisScreenMask_cl>& hidden,
                    const char* szKey, const char* szWideKey);

    VSmartPtr<VGUIMainContext> m_spContext;
    bool m_bBackToMainMenu = false;
    int m_iClosePending = 0;
    VSmartPtr<VisScreenMask_cl> m_spStartScreen;
    VSmartPtr<VisScreenMask_cl> m_spBackgroundScreen;
};
