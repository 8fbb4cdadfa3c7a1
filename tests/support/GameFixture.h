// Brings the game up headless as the module's start does, on the sample data set, with the
// user folders in a fresh temporary folder; takes it down again after the test.
#pragma once

#include "engine/base/VFileManager.h"
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/base/VMouse.h"
#include "engine/base/VSystemFolders.h"
#include "engine/base/VTimer.h"
#include "engine/gui/VGUIScriptedDriver.h"
#include "game/core/MessageManager.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/core/app/GameModule.h"
#include "game/core/app/GamePlugin_cl.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MainMenu.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tinyxml.h>

class GameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedDirectory = VSystemFolders::GetCurrentDirectory();
        setenv("XDG_DATA_HOME", (m_home / "share").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (m_home / "Documents").c_str(), 1);
        std::filesystem::create_directories(m_home / "share/Solvara");
        std::filesystem::copy_file(std::string(SOLVARA_DATA_DIR) + "/Config/Settings.xml",
                                   m_home / "share/Solvara/Settings.xml");
        std::filesystem::create_directories(m_home / "world");

        VTimer::Instance().Reset();
        VFileManager::Instance().RemoveAllDataDirectories();
        // The test's own world files come first; the sample data set fills in the rest.
        VFileManager::Instance().AddDataDirectory(m_home / "world");
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        GameManager::Instance().m_bRunningAsGame = true;
        g_pGameApp = new GameApp();
        GamePlugin_cl::Instance().InitPlugin();
        ASSERT_TRUE(g_pGameApp->StartEngine());
    }

    void TearDown() override
    {
        GameModule::DeInit();
        g_pGameApp = nullptr;
        GameManager::Instance().m_bRunningAsGame = false;
        VFileManager::Instance().RemoveAllDataDirectories();
        VSystemFolders::SetCurrentDirectory(m_savedDirectory);
    }

    // A world scene for the load request to find, in place of the sample city.
    void ProvideWorldScene(const std::string& text = "<scene />\n") const
    {
        std::ofstream(m_home / "world/Solvara.vscene") << text;
    }
    void ProvideFile(const std::string& path, const std::string& text) const
    {
        std::filesystem::create_directories(std::filesystem::path(m_home / ("world/" + path)).parent_path());
        std::ofstream(m_home / ("world/" + path)) << text;
    }

    // A game running in an empty world without the spawns of its start: only what a test posts.
    void StartGameWithoutSpawns() const
    {
        ProvideWorldScene();
        GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
        Run(2);
        ASSERT_TRUE(GameManager::Instance().m_bGameRunning);
        g_pMessageManager->DeleteAllMessages();
    }

    // As the launcher calls the module.
    static void Run(int calls = 1)
    {
        for (int i = 0; i < calls; ++i)
            ASSERT_TRUE(GameModule::Run());
    }
    // A key held for two frames, as a player's press lasts.
    static void Press(int key)
    {
        VKeyboard& keyboard = VInputDeviceManager::Instance().GetKeyboard();
        keyboard.SetKeyDown(key, true);
        Run(2);
        keyboard.SetKeyDown(key, false);
        Run();
    }
    // From the logos through the main menu into a running game, as a player starts one.
    static void StartNewGameFromMenu()
    {
        VGUIScriptedDriver player;
        player.Click("NEWGAME").Click("START_GAME");
        Press(VKEY_ESCAPE);
        // The click's release was to come in the menu's next frame, which START_GAME ended.
        VInputDeviceManager::Instance().GetMouse().SetButtonDown(VMOUSE_BUTTON_LEFT, false);
        ASSERT_FALSE(g_pGameApp->IsLogoSequenceActive());
        ASSERT_FALSE(player.HasFailed()) << player.GetFailure();
        for (int i = 0; i < 5 && !GameManager::Instance().m_bGameRunning; ++i)
            Run();
        ASSERT_TRUE(GameManager::Instance().m_bGameRunning);
    }
    // A step for a scripted player: the main menu is up (counted), and the menus are left.
    static std::function<void(IVGUIContext&, VDialog&)> CountMenuAndLeave(int& shown)
    {
        return [&shown](IVGUIContext&, VDialog& dialog) {
            shown += &dialog == MainMenu::s_pInstance;
            InterfaceManager::Instance().CloseMenus(false);
        };
    }

    unsigned Frames() const { return VTimer::Instance().GetFrameCount(); }
    // A text of Strings\GameStrings.xml, as the game shows it.
    static std::string GameString(const char* szKey)
    {
        TiXmlDocument strings;
        StringTable::Load("Strings\\GameStrings.xml", strings);
        return StringTable::GetString(strings, szKey);
    }

    MessageCapture m_log;
    TempDir m_home;
    std::string m_savedDirectory;
};
