/*
 * Offers the items that suit whether a game is running, and carries out the chosen one. Submenus
 * are opened through LeaveFor, which hides this menu first, and come back through ReturnFrom.
 * Going back to the game, leaving it and quitting instead resume the game manager and close all
 * menus through InterfaceManager, which finishes the close in its own Update. The version text is
 * painted over the dialog in the bottom left corner.
 */
#include "game/ui/MainMenu.h"

#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/core/VVideo.h"
#include "engine/gui/VGUIKeys.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VisFont_cl.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/GameStateManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NewGameMenu.h"
#include "game/ui/ProfilesMenu.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/WindowProtocol.h"

V_IMPLEMENT_TYPE(MainMenu, VDialog)

MainMenu* MainMenu::s_pInstance = nullptr;

MainMenu::MainMenu()
{
    // Makes Interface::OnInitDialog skip the scaling, so it must be set before the dialog is
    // initialised.
    m_bScaleToScreen = false;
}

MainMenu::~MainMenu()
{
    s_pInstance = nullptr;
}

bool MainMenu::Open()
{
    return WindowProtocol::Open(s_pInstance, WindowVariations::MAIN_MENU, "\\MainMenu.xml");
}

void MainMenu::ReturnFrom(Interface* pMenu)
{
    pMenu->Close();
    Open();
}

void MainMenu::ReturnOnEscape(Interface* pMenu, int iKey)
{
    if (iKey == VGUIKeys::ESCAPE)
        ReturnFrom(pMenu);
}

void MainMenu::OnInitDialog()
{
    Interface::OnInitDialog();
    ShowItemsForGame(GameManager::Instance().m_bGameRunning);
    m_spFont = VGUIManager::GlobalManager().LoadFont(FONT);
}

// With a game running BACK_TO_GAME is enabled and NEWGAME hidden; without one it is the other way
// round. Passing true does not show a control that an earlier false hid, since only the enabled
// state is set.
void MainMenu::ShowItemsForGame(bool bGameRunning)
{
    const auto enableOnly = [this](const char* szName, bool bEnabled) {
        // Enabled keeps the layout's visibility; disabled hides.
        if (VDlgControlBase* control = FindControl(szName)) {
            control->SetStatus(STATUS_ENABLED, bEnabled);
            if (!bEnabled)
                control->SetStatus(STATUS_VISIBLE, false);
        }
    };
    enableOnly("BACK_TO_GAME", bGameRunning);
    enableOnly("NEWGAME", !bGameRunning);
    enableOnly("LOAD_GAME", false);
    for (const char* name : {"EXTRAS", "STATISTIC", "REWARDS"})
        enableOnly(name, bGameRunning);
    // Without a game there is nothing to go back from; greyed in its slot, the items keep their column.
    if (VDlgControlBase* control = FindControl("BACK_TO_MENU"))
        control->SetStatus(STATUS_ENABLED, bGameRunning);
}

void MainMenu::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (IsControl(pEvent, "BACK_TO_GAME")) {
        BackToGame();
    } else if (IsControl(pEvent, "NEWGAME")) {
        LeaveFor(&NewGameMenu::Open, &MainMenu::Open);
    } else if (IsControl(pEvent, "LOAD_GAME")) {
        // The load is requested and the menus closed only when the autosave was read; otherwise
        // the menu stays open.
        if (GameStateManager::Instance().LoadAutosave()) {
            GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
            InterfaceManager::Instance().CloseMenus(false);
        }
    } else if (IsControl(pEvent, "PROFILES")) {
        LeaveFor(&ProfilesMenu::Open, &MainMenu::Open);
    } else if (IsControl(pEvent, "SETTINGS")) {
        LeaveFor(&SettingsMenu::Open, &MainMenu::Open);
    } else if (IsControl(pEvent, "BACK_TO_MENU")) {
        BackToMenu();
    } else if (IsControl(pEvent, "QUIT")) {
        Quit();
    }
}

void MainMenu::OnKeyPressed(int iKey)
{
    if (iKey != VGUIKeys::ESCAPE)
        return;
    // The menu key that opened the menu reaches it as its first key.
    if (m_bIgnoreFirstEscape) {
        // One Escape at most is swallowed: either this press clears the flag or OnTick does once
        // the key is up.
        m_bIgnoreFirstEscape = false;
        return;
    }
    // Without a running game Escape does nothing here, as there is no game to return to.
    if (GameManager::Instance().m_bGameRunning)
        BackToGame();
}

void MainMenu::OnTick(float fTimeDiff)
{
    Interface::OnTick(fTimeDiff);
    // The press that opened the menu may end before the menu's first frame sees it: then the
    // next Escape is the player's own.
    if (m_bIgnoreFirstEscape && !VInputDeviceManager::Instance().GetKeyboard().IsKeyDown(VKEY_ESCAPE))
        m_bIgnoreFirstEscape = false;
}

void MainMenu::BackToGame()
{
    InterfaceManager::Instance().CloseMenus(false);
    GameManager::Instance().Resume();
}

// The menus are only marked for closing here. The main menu opens again in the next
// InterfaceManager::Update, after UnloadWorld has been called.
void MainMenu::BackToMenu()
{
    GameManager::Instance().Resume();
    InterfaceManager::Instance().CloseMenus(true);
    if (g_pGameApp)
        g_pGameApp->UnloadWorld();
}

// Closes without asking for the main menu, then only sets the quit flag on the application.
void MainMenu::Quit()
{
    GameManager::Instance().Resume();
    InterfaceManager::Instance().CloseMenus(false);
    if (g_pGameApp)
        g_pGameApp->m_bQuit = true;
}

void MainMenu::OnPaint(IVRender2DInterface* pRI)
{
    // The dialog is painted first so that the version text lies on top of it.
    VDialog::OnPaint(pRI);
    // Without its font the version is left out and the rest of the menu still shows.
    if (!m_spFont)
        return;
    const std::string version = GameApp::GetVersionString();
    float w = 0.0f, h = 0.0f;
    m_spFont->GetTextDimension(version.c_str(), w, h);
    // Measured up from the bottom edge: on a screen 1080 high, text 24 high starts at 1080 - 24 -
    // 20 = 1036.
    const float y = float(VVideo::GetConfig().m_iYRes) - h - VERSION_MARGIN;
    m_spFont->PrintText(pRI, VERSION_MARGIN, y, version.c_str(), VColorRef(255, 255, 255, 255),
                        VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha));
}
