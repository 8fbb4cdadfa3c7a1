#include "game/core/GamePlugin_cl.h"

#include "engine/core/VActionManager.h"
#include "engine/core/VModule.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisPluginManager.h"
#include "game/core/DebugDrawer.h"
#include "game/core/DebugZoneManager.h"
#include "game/core/EntityLoader.h"
#include "game/core/GameManager.h"
#include "game/core/InputManager.h"
#include "game/core/TeleportManager.h"
#include "game/environment/AmbientSoundManager.h"
#include "game/environment/SpriteMarkerManager.h"
#include "game/environment/WeatherManager.h"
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
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

namespace {

int HandlersOnAllEvents()
{
    int count = 0;
    for (VCallback* event : VisEngineEvents::All())
        count += event->GetCallbackCount();
    return count;
}

class GamePluginTest : public ::testing::Test
{
protected:
    void TearDown() override { GameManager::Instance().m_bRunningAsGame = false; }
    MessageCapture m_log;
};

TEST_F(GamePluginTest, LoadedByTheEditorItRegistersTheModuleButNoManager)
{
    GameManager::Instance().m_bRunningAsGame = false;
    GamePlugin_cl::Instance().InitPlugin();
    EXPECT_TRUE(VisPluginManager::Instance().IsModuleRegistered(&GamePlugin_cl::GetModule()));
    EXPECT_TRUE(VActionManager::Instance().IsModuleRegistered(&GamePlugin_cl::GetModule()));
    EXPECT_EQ(HandlersOnAllEvents(), 0);
    for (const char* plugin : {"VisionEnginePlugin", "SoundEnginePlugin", "vPhysX"})
        EXPECT_TRUE(VisPluginManager::Instance().IsPluginLoaded(plugin)) << plugin;

    GamePlugin_cl::Instance().DeInitPlugin();
    EXPECT_FALSE(VisPluginManager::Instance().IsModuleRegistered(&GamePlugin_cl::GetModule()));
}

TEST_F(GamePluginTest, HandlersAreRegisteredInTheManagerOrder)
{
    GameManager::Instance().m_bRunningAsGame = true;
    GamePlugin_cl::Instance().InitPlugin();
    const std::vector<IVisCallbackHandler_cl*> update = VisEngineEvents::OnUpdateSceneBegin.GetHandlers();
    const std::vector<IVisCallbackHandler_cl*> expected = {
        &GameManager::Instance(), &InputManager::Instance(), &EntityLoader::Instance(),
        &AIManager::Instance(), &TeleportManager::Instance()};
    EXPECT_EQ(update, expected);
    GamePlugin_cl::Instance().DeInitPlugin();
}

TEST_F(GamePluginTest, DeInitLeavesNoHandlerAndASecondInitStartsClean)
{
    GameManager::Instance().m_bRunningAsGame = true;
    GamePlugin_cl::Instance().InitPlugin();
    const int handlers = HandlersOnAllEvents();
    EXPECT_GT(handlers, 0);
    EXPECT_TRUE(InterfaceManager::Instance().GetContext() != nullptr);

    GamePlugin_cl::Instance().DeInitPlugin();
    EXPECT_EQ(HandlersOnAllEvents(), 0);
    EXPECT_EQ(InterfaceManager::Instance().GetContext(), nullptr);

    GamePlugin_cl::Instance().InitPlugin();
    EXPECT_EQ(HandlersOnAllEvents(), handlers);
    // Each manager once, in the manager order.
    const std::vector<IVisCallbackHandler_cl*> unload = {
        &GameStateManager::Instance(), &GameManager::Instance(),        &EntityLoader::Instance(),
        &WeatherManager::Instance(),   &SectorManager::Instance(),      &PathManager::Instance(),
        &DebugDrawer::Instance(),      &DebugZoneManager::Instance(),   &AIManager::Instance(),
        &ObjectiveManager::Instance(), &RewardManager::Instance(),      &MiniMapManager::Instance(),
        &WorldMapManager::Instance(),  &TrafficManager::Instance(),     &SpriteMarkerManager::Instance(),
        &TeleportManager::Instance(),  &AmbientSoundManager::Instance()};
    EXPECT_EQ(VisEngineEvents::OnWorldDeInit.GetHandlers(), unload);
    GamePlugin_cl::Instance().DeInitPlugin();
    EXPECT_EQ(HandlersOnAllEvents(), 0);
}

} // namespace
