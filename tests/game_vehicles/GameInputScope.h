// The game's input as a running game has it, for the tests that drive a vehicle by keys: the
// user's settings in a temporary folder, the shipped bindings found from the program's folder,
// the devices reset and the input manager up; all of it undone at the end.
#pragma once

#include "engine/backend/VInputEvents.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VSystemFolders.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/GameManager.h"
#include "game/core/input/InputManager.h"
#include "game/ui/InterfaceManager.h"
#include "support/TempDir.h"

#include <string>

class GameInputScope
{
public:
    GameInputScope()
        : m_savedFolder(GameManager::Instance().m_szSettingsFolder),
          m_savedDirectory(VSystemFolders::GetCurrentDirectory())
    {
        GameManager::Instance().m_szSettingsFolder = m_dir.Path() + "\\";
        m_bInProgramFolder = VSystemFolders::SetCurrentDirectory(SOLVARA_BIN_DIR);
        VInputDeviceManager::Instance().ResetDevices();
        InterfaceManager::Instance().m_bMenuOpen = false;
        InputManager::Instance().Init();
        Frame();
    }
    ~GameInputScope()
    {
        InputManager::Instance().DeInit();
        VInputDeviceManager::Instance().ResetDevices();
        GameManager::Instance().m_szSettingsFolder = m_savedFolder;
        VSystemFolders::SetCurrentDirectory(m_savedDirectory);
    }
    GameInputScope(const GameInputScope&) = delete;
    GameInputScope& operator=(const GameInputScope&) = delete;

    // False when the program's folder, where the shipped bindings are found, could not be entered.
    bool IsInProgramFolder() const { return m_bInProgramFolder; }

    // The devices read and the input events of one frame.
    static void Frame()
    {
        VInputDeviceManager::Instance().UpdateDevices();
        VInputEvents::RaiseFrameEvents();
        VisEngineEvents::OnUpdateSceneBegin.TriggerCallbacks();
        VisEngineEvents::OnUpdateSceneFinished.TriggerCallbacks();
    }

private:
    TempDir m_dir;
    std::string m_savedFolder, m_savedDirectory;
    bool m_bInProgramFolder = false;
};
