// The GUI context every game window and menu shares, and the menus' open and close
// bookkeeping. A close is applied at the next run call, so that a window never frees the GUI
// resources it is still drawing from.
#pragma once

#include "engine/base/VRefCounter.h"

class IVGUIContext;

class InterfaceManager
{
public:
    static InterfaceManager& Instance();

    void Init();
    void DeInit();
    void CloseMenus(bool bReturnToMenu);
    void Update();
    void OpenMainMenu();
    void LoadMenuSystem();

    static bool IsGUIContextActive();
    bool IsClosePending() const { return m_bClosePending; }
    bool IsMenuOpen() const { return m_bMenuOpen; }
    IVGUIContext* GetContext() const { return m_spContext.GetPtr(); }

    bool m_bMenuOpen = false;

private:
    void ApplyPendingClose();

    VSmartPtr<IVGUIContext> m_spContext;
    bool m_bClosePending = false;
    bool m_bReturnToMenu = false;
};
