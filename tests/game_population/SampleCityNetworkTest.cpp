// The sample city's network in a headless game: read once into its sectors when the world
// loads, the sectors round the camera active, gone with the world and read again, once, by the
// next new game.
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/MessageManager.h"
#include "game/gameplay/ComponentManager.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "support/GameFixture.h"

namespace {

constexpr size_t kSampleCityPoints = 52; // tools/make_path_network.py
constexpr size_t kSampleCityStops = 4;   // the two stops and their rear doors

class SampleCityNetworkTest : public GameFixture
{
protected:
    static void NewGame()
    {
        GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
        ASSERT_TRUE(GameModule::Run());
        ASSERT_TRUE(g_pGameApp->m_bSceneLoaded);
        ASSERT_TRUE(GameModule::Run());
        ASSERT_TRUE(GameManager::Instance().m_bGameRunning);
        // The network alone, seen from the start: no character takes the camera away.
        g_pMessageManager->DeleteAllMessages();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(GameModule::Run());
    }
    static const std::vector<PathPoint*>& Points() { return PathManager::Instance().m_Points; }
};

TEST_F(SampleCityNetworkTest, ANewGameReadsTheNetworkOnceAndTheWorldsUnloadTakesItAway)
{
    NewGame();
    EXPECT_TRUE(PathManager::Instance().IsLoaded());
    EXPECT_EQ(Points().size(), kSampleCityPoints);
    EXPECT_EQ(SectorManager::Instance().GetSectorCount(), 9);
    EXPECT_EQ(SectorManager::Instance().m_iPlacedPoints, int(kSampleCityPoints));
    EXPECT_EQ(ComponentManager::Instance().m_BusStops.size(), kSampleCityStops);
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Couldn't"), 0);
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    const Sector* pCameraSector = SectorManager::Instance().GetSectorAt(camera);
    ASSERT_NE(pCameraSector, nullptr);
    EXPECT_TRUE(pCameraSector->IsActive());

    g_pGameApp->UnloadWorld();
    EXPECT_TRUE(Points().empty());
    EXPECT_TRUE(ComponentManager::Instance().m_BusStops.empty());
    EXPECT_EQ(SectorManager::Instance().GetSectorCount(), 0);
    EXPECT_FALSE(PathManager::Instance().IsLoaded());

    NewGame();
    EXPECT_EQ(Points().size(), kSampleCityPoints);
    EXPECT_EQ(SectorManager::Instance().m_iPlacedPoints, int(kSampleCityPoints));
    EXPECT_EQ(ComponentManager::Instance().m_BusStops.size(), kSampleCityStops);
}

} // namespace
