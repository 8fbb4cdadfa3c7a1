// Game input from scripted keys for the vehicle tests: the player's settings in a folder of the
// test's own, the actions bound to the keys given, and frames that hold some of them down.
#pragma once

#include "engine/backend/VInputEvents.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VSystemFolders.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "support/TempDir.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct ScriptedKey
{
    int group, index, code;
};

class ScriptedKeys
{
public:
    explicit ScriptedKeys(std::vector<ScriptedKey> keys) : m_keys(std::move(keys))
    {
        GameManager& game = GameManager::Instance();
        m_savedFolder = game.m_szSettingsFolder;
        game.m_szSettingsFolder = m_settings.Path() + "\\";
        m_savedDirectory = VSystemFolders::GetCurrentDirectory();
        VSystemFolders::SetCurrentDirectory(SOLVARA_BIN_DIR);
        VInputDeviceManager::Instance().ResetDevices();
        InputManager::Instance().Init();
        RaiseFrame(); // the actions are built in the first frame
        for (const ScriptedKey& key : m_keys)
            InputManager::Instance().GetAction(key.group, key.index)->control1 = {
                InputAction::DEVICE_KEYBOARD, key.code};
        InputManager::Instance().BuildInputMaps();
    }
    ~ScriptedKeys()
    {
        InputManager::Instance().DeInit();
        VInputDeviceManager::Instance().ResetDevices();
        GameManager::Instance().m_szSettingsFolder = m_savedFolder;
        VSystemFolders::SetCurrentDirectory(m_savedDirectory);
    }
    ScriptedKeys(const ScriptedKeys&) = delete;
    ScriptedKeys& operator=(const ScriptedKeys&) = delete;

    // One frame of input with these keys down and the others up (a single-hit action reads its
    // key in the frame it goes down only).
    void Frame(std::initializer_list<ScriptedKey> down = {}) const
    {
        for (const ScriptedKey& key : m_keys)
            VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(key.code, false);
        for (const ScriptedKey& key : down)
            VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(key.code, true);
        RaiseFrame();
    }
    static void RaiseFrame()
    {
        VInputDeviceManager::Instance().UpdateDevices();
        VInputEvents::RaiseFrameEvents();
        VisEngineEvents::OnUpdateSceneBegin.TriggerCallbacks();
        VisEngineEvents::OnUpdateSceneFinished.TriggerCallbacks();
    }

private:
    std::vector<ScriptedKey> m_keys;
    TempDir m_settings;
    std::string m_savedFolder, m_savedDirectory;
};
