/*
 * Drives the game from start to exit through static functions that share the global g_pGameApp.
 * Init sets up the log, the application object, the plug-in with its managers and finally the
 * engine. After that each Run call takes one step, and DeInit brings the managers down before the
 * application and the engine plug-ins. Init has to come first, since Run returns false as long as
 * g_pGameApp is null.
 */
#include "game/core/app/GameModule.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VSystemFolders.h"
#include "engine/core/VBackend.h"
#include "engine/core/VisPluginManager.h"
#include "engine/core/VisWorld.h"
#include "game/core/StaticCollisionWorld.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/core/app/GamePlugin_cl.h"
#include "game/core/app/SceneManager.h"
#include "game/population/PathManager.h"
#include "game/ui/InterfaceManager.h"

#include <cstdlib>

VSmartPtr<GameApp> g_pGameApp;

namespace {
constexpr const char* ENGINE_PLUGINS[] = {"VisionEnginePlugin", "SoundEnginePlugin", "vPhysX"};
}

void GameModule::LoadEnginePlugins()
{
    // Init reaches this twice, once through InitPlugin and once directly, so loading a name again
    // must also return true or the start ends in FatalError.
    for (const char* name : ENGINE_PLUGINS)
        if (!VisPluginManager::Instance().LoadEnginePlugin(name))
            VMessageLog::FatalError("Could not load %s.vPlugin(D)", name);
    IVisStaticCollisionWorld::Install(&StaticCollisionWorld::Instance());
}

void GameModule::Init()
{
    VMessageLog::SetLogFile(VSystemFolders::GetProgramFolder() + "/Solvara.log", true);
    // Must be set before InitPlugin, which brings the managers up only when this flag is true.
    GameManager::Instance().m_bRunningAsGame = true;
    g_pGameApp = new GameApp();
    // The data directories are relative to the program, wherever it was started from.
    VSystemFolders::SetCurrentDirectory(VSystemFolders::GetProgramFolder());
    g_pGameApp->AddDataDirectories();
    GamePlugin_cl::Instance().InitPlugin();
    VSystemFolders::SetCurrentDirectory(VSystemFolders::GetProgramFolder());
    LoadEnginePlugins();
    g_pGameApp->StartEngine();
    g_pGameApp->CreateLogoMasks();
}

bool GameModule::Run()
{
    if (!g_pGameApp)
        return false;
    InterfaceManager& ui = InterfaceManager::Instance();
    if (ui.IsClosePending())
        ui.Update();

    GameManager& game = GameManager::Instance();
    // Loading and starting each return at once, so neither shares a call with a frame.
    if (!g_pGameApp->m_bSceneLoaded && (game.m_iFlags & GameManager::FLAG_LOAD_REQUESTED)) {
        LoadRequestedWorld();
        return true;
    }
    if (g_pGameApp->m_bSceneLoaded && !game.m_bGameRunning) {
        game.StartGame();
        return true;
    }
    // A quit gets past the pause; otherwise a paused game would never reach the application's Run
    // to end.
    if (!g_pGameApp->m_bQuit && game.IsPaused())
        return true;
    return g_pGameApp->Run();
}

void GameModule::LoadRequestedWorld()
{
    g_pGameApp->m_bSceneLoaded = false;
    // The manager is null until SceneManager::Create has run. Purging also empties its list of raw
    // zone pointers before the world goes.
    if (g_pSceneManager)
        g_pSceneManager->PurgeAllZones();
    VisWorld::LoadWorld(nullptr);
    PathManager::ClearPoints(PathManager::Instance().m_Points);
    g_pGameApp->LoadScene(WORLD_SCENE);
    // Clears just this bit. Left set, it would make Run load the world again whenever
    // m_bSceneLoaded is false.
    GameManager::Instance().m_iFlags &= ~GameManager::FLAG_LOAD_REQUESTED;
}

void GameModule::DeInit()
{
    InterfaceManager::Instance().CloseMenus(false);
    GamePlugin_cl::Instance().DeInitPlugin();
    if (g_pGameApp)
        g_pGameApp->Shutdown();
    VisPluginManager::Instance().UnloadAllPlugins();
    // The run was ended for the player, not by them (the display went away): whoever started
    // the game learns it from the exit code, once everything above has shut down in order.
    if (const int code = VBackend::Current().GetExitCode())
        std::exit(code);
}

IVisPlugin_cl* GameModule::GetEnginePlugin()
{
    // This is a function-local static, so the caller must not delete it.
    return &GamePlugin_cl::Instance();
}
