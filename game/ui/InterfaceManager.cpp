/*
 * Owns the GUI context and the two full-screen menu pictures, and carries out closing in two
 * steps. CloseDialog and CloseMenus only set dialog results, drop the pictures and mark a close as
 * pending. Update later deactivates the context, frees the GUI resources and, when asked, opens
 * the main menu again. The pictures are built on first showing and then switched by visibility
 * until they are released.
 */
#include "game/ui/InterfaceManager.h"

#include "engine/core/VVideo.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/gui/VGUIMainContext.h"
#include "engine/gui/VGUIManager.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/ui/AudioSettingsMenu.h"
#include "game/ui/GameSettingsMenu.h"
#include "game/ui/GraphicsSettingsMenu.h"
#include "game/ui/InputMessageWindow.h"
#include "game/ui/InputSettingsMenu.h"
#include "game/ui/LoadGameMenu.h"
#include "game/ui/MainMenu.h"
#include "game/ui/NewGameMenu.h"
#include "game/ui/ProfilesMenu.h"
#include "game/ui/SettingsMenu.h"

#include <tinyxml.h>

namespace {

constexpr int MENU_SCREEN_ORDER = 5;

} // namespace

InterfaceManager& InterfaceManager::Instance()
{
    static InterfaceManager manager;
    return manager;
}

void InterfaceManager::Init()
{
    m_bBackToMainMenu = false;
    m_iClosePending = 0;
    m_bMenuOpen = false;
    ReleaseScreens();
    m_spContext = new VGUIMainContext(nullptr);
}

// Update comes first so that a close still pending is applied while the context exists.
void InterfaceManager::DeInit()
{
    Update();
    if (m_spContext)
        m_spContext->SetActivate(false);
    m_spContext = nullptr;
    m_bBackToMainMenu = false;
    m_iClosePending = 0;
    m_bMenuOpen = false;
    ReleaseScreens();
}

// The reference is added before the raw pointer is handed out. Without a context the result is
// null and there is nothing to release.
IVGUIContext* InterfaceManager::GetGUIContext() const
{
    if (m_spContext)
        m_spContext->AddRef();
    return m_spContext.GetPtr();
}

IVGUIContext* InterfaceManager::GetContext() const
{
    return m_spContext.GetPtr();
}

bool InterfaceManager::IsGUIContextActive()
{
    const VGUIMainContext* context = Instance().m_spContext.GetPtr();
    return context && context->IsActive();
}

void InterfaceManager::LoadMenuSystem()
{
    if (m_spContext)
        m_spContext->SetActivate(true);
    // With the language "English" this reads GUI\Dialogs\English\MenuSystem.xml.
    const std::string file = "GUI\\Dialogs\\" + GameManager::Instance().m_szLanguage + "\\MenuSystem.xml";
    VGUIManager::GlobalManager().LoadResourceFile(file.c_str());
}

// While the context is active the call does nothing, so the resources are not loaded again over a
// window in use.
void InterfaceManager::OpenMainMenu()
{
    if (IsGUIContextActive())
        return;
    m_bMenuOpen = true;
    LoadMenuSystem();
    MainMenu::Open();
}

// A null window is allowed: the pictures are still released and the close is still scheduled.
void InterfaceManager::CloseDialog(Interface* pWindow)
{
    ReleaseScreens();
    if (pWindow)
        pWindow->SetDialogResult(1);
    m_iClosePending = 1;
}

void InterfaceManager::CloseMenus(bool bBackToMainMenu)
{
    m_bMenuOpen = false;
    // A menu left through Interface::Close stays alive under the next one, so each existing
    // instance needs the result 1, not just the visible one.
    Interface* const menus[] = {MainMenu::s_pInstance,
                                NewGameMenu::s_pInstance,
                                LoadGameMenu::s_pInstance,
                                ProfilesMenu::s_pInstance,
                                SettingsMenu::s_pInstance,
                                GameSettingsMenu::s_pInstance,
                                GraphicsSettingsMenu::s_pInstance,
                                AudioSettingsMenu::s_pInstance,
                                InputSettingsMenu::s_pInstance,
                                InputMessageWindow::s_pInstance};
    for (Interface* menu : menus)
        if (menu)
            menu->SetDialogResult(1);
    ReleaseScreens();
    // The last call before Update decides: a later call with false cancels an earlier request for
    // the main menu.
    m_bBackToMainMenu = bBackToMainMenu;
    m_iClosePending = 1;
}

// Several closes made before one Update are applied together, as the pending mark is a flag and
// not a count.
void InterfaceManager::Update()
{
    if (!m_iClosePending)
        return;
    if (m_spContext)
        m_spContext->SetActivate(false);
    // The GUI manager is gone after its de-initialisation; its resources went with it.
    if (VGUIManager::GlobalManager().IsInitialized())
        VGUIManager::GlobalManager().CleanupResources();
    m_iClosePending = 0;
    if (m_bBackToMainMenu) {
        // Cleared before the menu opens, so one request opens it once.
        m_bBackToMainMenu = false;
        if (!IsGUIContextActive()) {
            m_bMenuOpen = true;
            LoadMenuSystem();
            MainMenu::Open();
        }
    }
}

void InterfaceManager::ShowMenuStartScreen()
{
    ShowScreen(m_spStartScreen, m_spBackgroundScreen, "MenuStart", "MenuStartWide");
}

void InterfaceManager::ShowMenuBackground()
{
    ShowScreen(m_spBackgroundScreen, m_spStartScreen, "MenuBackground", "MenuBackgroundWide");
}

// ShowScreen reads the video size only when it builds a picture, so both must be released to
// follow a new resolution. Showing the background last leaves it visible and the start picture
// hidden.
void InterfaceManager::RebuildMenuScreens()
{
    ReleaseScreens();
    ShowMenuStartScreen();
    ShowMenuBackground();
}

void InterfaceManager::ShowScreen(VSmartPtr<VisScreenMask_cl>& shown, VSmartPtr<VisScreenMask_cl>& hidden,
                                  const char* szKey, const char* szWideKey)
{
    // The picture's name, shape and size are settled here once; later calls only change
    // visibility.
    if (!shown) {
        TiXmlDocument game;
        StringTable::Load("Config\\Game.xml", game);
        // Without an application object the standard picture is used.
        const bool wide = g_pGameApp && g_pGameApp->UsesWidePictures();
        const VVideoConfig& video = VVideo::GetConfig();
        shown = new VisScreenMask_cl(StringTable::GetString(game, wide ? szWideKey : szKey).c_str());
        shown->SetPos(0.0f, 0.0f);
        shown->SetTargetSize(float(video.m_iXRes), float(video.m_iYRes));
        shown->SetOrder(MENU_SCREEN_ORDER);
    }
    shown->SetVisible(true);
    // The other picture may not have been built yet.
    if (hidden)
        hidden->SetVisible(false);
}

void InterfaceManager::ReleaseScreens()
{
    m_spStartScreen = nullptr;
    m_spBackgroundScreen = nullptr;
}
