#include "game/ui/InterfaceManager.h"

#include "engine/gui/IVGUIContext.h"
#include "engine/gui/VGUIManager.h"
#include "game/core/GameManager.h"
#include "game/ui/MainMenu.h"

InterfaceManager& InterfaceManager::Instance()
{
    static InterfaceManager manager;
    return manager;
}

void InterfaceManager::Init()
{
    m_bMenuOpen = false;
    m_bClosePending = false;
    m_bReturnToMenu = false;
    m_spContext = new IVGUIContext(&VGUIManager::GlobalManager());
}

void InterfaceManager::DeInit()
{
    if (m_bClosePending)
        Update();
    if (m_spContext)
        m_spContext->SetActivate(false);
    m_spContext = nullptr;
    m_bMenuOpen = false;
    m_bClosePending = false;
    m_bReturnToMenu = false;
}

void InterfaceManager::CloseMenus(bool bReturnToMenu)
{
    MainMenu::Close();
    m_bMenuOpen = false;
    m_bReturnToMenu = bReturnToMenu;
    m_bClosePending = true;
}

void InterfaceManager::Update()
{
    if (!m_bClosePending)
        return;
    ApplyPendingClose();
    if (m_bReturnToMenu && !IsGUIContextActive()) {
        m_bMenuOpen = true;
        LoadMenuSystem();
        MainMenu::Open();
    }
}

void InterfaceManager::ApplyPendingClose()
{
    if (m_spContext)
        m_spContext->SetActivate(false);
    // The GUI manager is gone after its de-initialisation; its resources went with it.
    if (VGUIManager::GlobalManager().IsInitialized())
        VGUIManager::GlobalManager().CleanupResources();
    m_bClosePending = false;
}

void InterfaceManager::OpenMainMenu()
{
    if (IsGUIContextActive())
        return;
    m_bMenuOpen = true;
    LoadMenuSystem();
    MainMenu::Open();
}

void InterfaceManager::LoadMenuSystem()
{
    if (m_spContext)
        m_spContext->SetActivate(true);
    const std::string file = "GUI\\Dialogs\\" + GameManager::Instance().m_szLanguage + "\\MenuSystem.xml";
    VGUIManager::GlobalManager().LoadResourceFile(file.c_str());
}

bool InterfaceManager::IsGUIContextActive()
{
    const IVGUIContext* context = Instance().m_spContext.GetPtr();
    return context && context->IsActive();
}
