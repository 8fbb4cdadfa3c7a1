// The whole road of a headless run: logos, main menu, a new game in the sample city, frames,
// and a shutdown that leaves no game code on any engine event.
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "support/GameFixture.h"

namespace {

class WorldLifecycleTest : public GameFixture
{
};

TEST_F(WorldLifecycleTest, FromTheLogosThroughAGameToACleanShutdown)
{
    VGUIScriptedDriver player;
    player.Click("NEWGAME").Click("START_GAME");
    g_pGameApp->CreateLogoMasks();
    for (int i = 0; i < 3000 && g_pGameApp->IsLogoSequenceActive(); ++i)
        ASSERT_TRUE(GameModule::Run());
    EXPECT_TRUE(GameManager::Instance().m_iFlags & GameManager::FLAG_LOAD_REQUESTED)
        << "the main menu after the logos started no game";
    EXPECT_FALSE(player.HasFailed()) << player.GetFailure();

    ASSERT_TRUE(GameModule::Run());
    ASSERT_TRUE(g_pGameApp->m_bSceneLoaded);
    EXPECT_FALSE(GameManager::Instance().m_bGameRunning);
    EXPECT_GT(VisZoneResourceManager::Instance().GetZoneCount(), 0);
    ASSERT_TRUE(GameModule::Run());
    EXPECT_TRUE(GameManager::Instance().m_bGameRunning);
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(GameModule::Run());
    int loaded = 0;
    for (int i = 0; i < VisZoneResourceManager::Instance().GetZoneCount(); ++i)
        loaded += VisZoneResourceManager::Instance().GetZone(i)->IsLoaded();
    EXPECT_GT(loaded, 0); // the zones around the start came in behind the loading bar
    EXPECT_GT(VisEntityManager::Instance().GetEntityCount(), 0);

    g_pGameApp->m_bQuit = true;
    EXPECT_FALSE(GameModule::Run());
    GameModule::DeInit();
    for (VCallback* event : VisEngineEvents::All())
        EXPECT_EQ(event->GetCallbackCount(), 0) << event->GetName();
    EXPECT_EQ(VisEntityManager::Instance().GetEntityCount(), 0);
}

} // namespace
