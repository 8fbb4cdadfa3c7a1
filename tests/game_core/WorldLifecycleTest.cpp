// The whole road of a headless run: logos, main menu, a new game in the sample city, frames,
// and a shutdown that leaves no game code on any engine event and takes the world's entities
// away before what they point into.
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "game/population/PathManager.h"
#include "game/population/SectorManager.h"
#include "support/GameFixture.h"

namespace {

// Notes, as it is removed, whether the path network and its own sector still stand, as an AI
// vehicle or a traffic light holding their points and sector would need them to.
class ShutdownProbe : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(ShutdownProbe)
    void DeInitFunction() override
    {
        s_iPathPoints = PathManager::Instance().m_Points.size();
        s_bSectorStands = SectorManager::Instance().GetSectorAt(GetPosition()) != nullptr;
        VisBaseEntity_cl::DeInitFunction();
    }
    static inline size_t s_iPathPoints = 0;
    static inline bool s_bSectorStands = false;
};
V_IMPLEMENT_TYPE(ShutdownProbe, VisBaseEntity_cl)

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

TEST_F(WorldLifecycleTest, AtTheEndTheWorldsEntitiesGoWhileThePathNetworkAndTheSectorGridStand)
{
    g_pGameApp->CreateLogoMasks();
    ASSERT_NO_FATAL_FAILURE(StartNewGameFromMenu());
    Run(10);
    ASSERT_FALSE(PathManager::Instance().m_Points.empty()) << "the sample city's network";
    const float crossing[3] = {15000, 5000, 0};
    ASSERT_NE(SectorManager::Instance().GetSectorAt(crossing), nullptr);
    ASSERT_NE(VisEntityManager::Instance().CreateEntity("ShutdownProbe", crossing), nullptr);

    GameModule::DeInit();
    EXPECT_GT(ShutdownProbe::s_iPathPoints, 0u);
    EXPECT_TRUE(ShutdownProbe::s_bSectorStands);
    EXPECT_EQ(VisEntityManager::Instance().GetEntityCount(), 0);
    EXPECT_TRUE(PathManager::Instance().m_Points.empty());
    EXPECT_FALSE(SectorManager::Instance().IsBuilt());
}

} // namespace
