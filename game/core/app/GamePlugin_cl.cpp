/*
 * Registers the game with the engine as a module and brings its managers up and down. InitPlugin
 * registers the module, starts the managers if the program runs as the game, loads the engine
 * plug-ins and then registers the module's actions; DeInitPlugin undoes the managers and both
 * registrations in reverse. The managers are singletons reached through Instance(), so nothing but
 * the order of the calls in InitManagers and DeInitManagers expresses how they depend on each
 * other.
 */
#include "game/core/app/GamePlugin_cl.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VSystemFolders.h"
#include "engine/core/VActionManager.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VModule.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisPluginManager.h"
#include "engine/gui/VGUIManager.h"
#include "game/core/DebugDrawer.h"
#include "game/core/DebugZoneManager.h"
#include "game/core/EventManager.h"
#include "game/core/TeleportManager.h"
#include "game/core/app/EntityLoader.h"
#include "game/core/app/GameManager.h"
#include "game/core/app/GameModule.h"
#include "game/core/input/InputManager.h"
#include "game/environment/AmbientSoundManager.h"
#include "game/environment/SpriteMarkerManager.h"
#include "game/environment/VoiceManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/RewardManager.h"
#include "game/population/AIManager.h"
#include "game/population/PathManager.h"
#include "game/population/SectorManager.h"
#include "game/population/TrafficManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MiniMapManager.h"
#include "game/ui/WorldMapManager.h"
#include "game/vehicles/VehicleManager.h"

GamePlugin_cl& GamePlugin_cl::Instance()
{
    // Built on the first call and kept until the program exits, so the pointer stored in the
    // module below stays valid.
    static GamePlugin_cl plugin;
    return plugin;
}

VModule& GamePlugin_cl::GetModule()
{
    // One static object serves each registration, so the unregister calls pass the same address
    // that was registered.
    static VModule module{0x01000100, "Game", "Qorvell-Edition", "A game plugin", {}, &Instance()};
    return module;
}

void GamePlugin_cl::InitPlugin()
{
    VisPluginManager::Instance().RegisterModule(&GetModule());
    VFileManager::Instance().AddDataDirectory("../Data");
    // GameModule::Init sets the flag before calling here. With the flag false, the module is
    // registered and the engine plug-ins load, but no manager starts.
    if (GameManager::Instance().m_bRunningAsGame)
        InitManagers();
    // Set again after the managers' start, so that the plug-ins load with the program folder as
    // current directory whatever ran before.
    VSystemFolders::SetCurrentDirectory(VSystemFolders::GetProgramFolder());
    GameModule::LoadEnginePlugins();
    VActionManager::Instance().RegisterModule(&GetModule());
}

void GamePlugin_cl::DeInitPlugin()
{
    // Tests the same flag as InitPlugin, so it must not change in between: managers would be left
    // standing, or torn down without having been started.
    if (GameManager::Instance().m_bRunningAsGame)
        DeInitManagers();
    VActionManager::Instance().UnregisterModule(&GetModule());
    VisPluginManager::Instance().UnregisterModule(&GetModule());
}

void GamePlugin_cl::InitManagers()
{
    // A manager added to this list also needs its counterpart in DeInitManagers, placed by what it
    // uses. The teardown is not a plain reversal: InputManager is fifth to start, yet it goes down
    // after the GUI manager, which is second.
    InterfaceManager::Instance().Init();
    VGUIManager::GlobalManager().OneTimeInit();
    GameStateManager::Instance().Init();
    GameManager::Instance().Init();
    InputManager::Instance().Init();
    EntityLoader::Instance().Init();
    ComponentManager::Instance().Init();
    WeatherManager::Instance().Init();
    SectorManager::Instance().Init();
    PathManager::Instance().Init();
    DebugDrawer::Instance().Init();
    DebugZoneManager::Instance().Init();
    AIManager::Instance().Init();
    ObjectiveManager::Instance().Init();
    RewardManager::Instance().Init();
    // The two map managers start with Register and need two calls at the end, DeregisterEvents and
    // then DeInit.
    MiniMapManager::Instance().Register();
    WorldMapManager::Instance().Register();
    TrafficManager::Instance().Init();
    VehicleManager::Instance().Init();
    SpriteMarkerManager::Instance().RegisterEvents();
    VoiceManager::Instance().BuildPassengerVoices();
    VoiceManager::Instance().BuildPlayerAnswers();
    TeleportManager::Instance().Init();
    EventManager::Instance().Init();
    AmbientSoundManager::Instance().Init();
}

void GamePlugin_cl::DeInitManagers()
{
    // The game ends and the world's entities go first, while every manager they use stands:
    // agents and traffic lights point into the path network and the sector grid freed below,
    // as the game's player and camera point into the entities.
    GameManager::Instance().EndGame();
    // Comes after EndGame, which still needs the entities, and before the first manager below is
    // taken down.
    VisEntityManager::Instance().RemoveAll();
    VoiceManager& voices = VoiceManager::Instance();
    VoiceManager::ClearVoiceList(voices.m_MaleVoices);
    VoiceManager::ClearVoiceList(voices.m_FemaleVoices);
    VoiceManager::ClearVoiceList(voices.m_PlayerAnswers);
    // Events come off before the markers are removed, so no handler of this manager runs on a
    // half-cleared set.
    SpriteMarkerManager::Instance().DeregisterEvents();
    SpriteMarkerManager::Instance().RemoveAllMarkers();
    WorldMapManager::Instance().DeregisterEvents();
    WorldMapManager::Instance().DeInit();
    MiniMapManager::Instance().DeregisterEvents();
    MiniMapManager::Instance().DeInit();
    RewardManager::Instance().DeregisterEvents();
    TrafficManager::Instance().DeregisterEvents();
    VehicleManager::Instance().DeInit();
    ObjectiveManager::Instance().DeInit();
    // The AI goes before the path network, and that before the sector grid, the reverse of how the
    // three came up.
    AIManager::Instance().DeInit();
    PathManager::Instance().DeInit();
    SectorManager::Instance().DeInit();
    WeatherManager::Instance().DeInit();
    ComponentManager::Instance().DeInit();
    DebugDrawer::Instance().DeInit();
    DebugZoneManager::Instance().DeInit();
    EntityLoader::Instance().DeInit();
    GameStateManager::Instance().DeInit();
    GameManager::Instance().DeInit();
    // Pending GUI work is applied before the GUI manager goes.
    InterfaceManager::Instance().Update();
    // The GUI manager goes before InterfaceManager, mirroring the start, where the interface came
    // up first.
    VGUIManager::GlobalManager().OneTimeDeInit();
    InputManager::Instance().DeInit();
    InterfaceManager::Instance().DeInit();
    // These three were the last to start and are also the last here; they only give back their
    // event registrations.
    TeleportManager::Instance().DeregisterEvents();
    EventManager::Instance().DeregisterEvents();
    AmbientSoundManager::Instance().DeregisterEvents();
}
