// The sample city's network in a headless game: read once into its sectors when the world
// loads, the sectors round the camera active, gone with the world and read again, once, by the
// next new game.
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisZoneResource_cl.h"
#include "game/core/MessageManager.h"
#include "game/gameplay/ComponentManager.h"
#include "game/population/AIController.h"
#include "game/population/AIManager.h"
#include "game/population/AIRaycaster.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "support/GameFixture.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace {

constexpr size_t kSampleCityPoints = 65; // tools/make_path_network.py
constexpr size_t kSampleCityStops = 6;   // the three stops and their rear doors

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
    static bool LeadsOnFor(const PathPoint& point, int iKind)
    {
        for (const PathPoint* pNext : {point.m_pLeft, point.m_pRight, point.m_pStraight})
            if (pNext && pNext->IsUsableBy(iKind))
                return true;
        return false;
    }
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

// Walkers never come to a point that leads nowhere; passengers who come out at a stop's way reach
// its front door, and leave by its rear door; and each road kind finds a point to come out at in
// every sector round the home that vehicles spawn in (not the camera's own).
TEST_F(SampleCityNetworkTest, WalkersGoOnPassengersReachTheirStopAndEveryRoadKindSpawnsRoundTheHome)
{
    g_pGameApp->CreateLogoMasks();
    StartNewGameFromMenu();
    Run();
    for (const PathPoint* pPoint : Points()) {
        if (pPoint->IsUsableBy(AIController::KIND_PEDESTRIAN))
            EXPECT_TRUE(LeadsOnFor(*pPoint, AIController::KIND_PEDESTRIAN))
                << pPoint->m_szName << " is a dead end";
        if (!pPoint->IsUsableBy(AIController::KIND_PASSENGER) || !pPoint->m_bIsSpawnPoint)
            continue;
        const PathPoint* pFrontDoor = PathManager::FindBusAccessPoint(const_cast<PathPoint*>(pPoint));
        const bool bReachesStop = pFrontDoor && pFrontDoor->m_bIsBusAccessPoint;
        EXPECT_TRUE(bReachesStop) << pPoint->m_szName << " leads to no stop";
        const PathPoint* pRearDoor = bReachesStop ? pFrontDoor->m_pStraight : nullptr;
        EXPECT_TRUE(!bReachesStop || (pRearDoor && pRearDoor->m_bIsBusExitPoint)) << pFrontDoor->m_szName;
    }

    const SectorManager& sectors = SectorManager::Instance();
    const AIConfig& config = AIManager::Instance().m_Config;
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    int iSectors = 0;
    for (int iSector : sectors.GetActiveSlots()) {
        if (iSector < 0 || iSector == sectors.GetCameraSector())
            continue;
        ++iSectors;
        for (int iKind = AIController::KIND_CAR; iKind <= AIController::KIND_TRUCK; ++iKind) {
            bool bFound = false;
            for (const PathPoint* pPoint : sectors.GetSector(iSector)->GetPointsOfKind(iKind)) {
                const float d = glm::distance(glm::vec2(camera[0], camera[1]),
                                              glm::vec2(pPoint->m_vPosition[0], pPoint->m_vPosition[1]));
                bFound |= pPoint->m_bIsSpawnPoint && LeadsOnFor(*pPoint, iKind) &&
                          d >= config.MinVehicleDistance && d <= config.MaxVehicleDistance;
            }
            EXPECT_TRUE(bFound) << "kind " << iKind << " has no spawn point in sector " << iSector;
        }
    }
    EXPECT_EQ(iSectors, 5) << "the home's sector and five beside it are active";
}

// Nothing the city builds stands on a way between two points: a ray at a walker's and a car's
// height from each point to each of its successors meets no wall, in the zones loaded round the
// home.
TEST_F(SampleCityNetworkTest, NoBlockStandsOnAWayBetweenTwoPoints)
{
    g_pGameApp->CreateLogoMasks();
    StartNewGameFromMenu();
    const auto loadedAt = [](const float position[3]) {
        const VisZoneResource_cl* pZone = FindZoneAtPosition(position);
        return pZone && pZone->IsLoaded();
    };
    const auto allNear = [&] {
        for (const PathPoint* pPoint : Points())
            if (pPoint->m_vPosition[1] < 20000.0f && !loadedAt(pPoint->m_vPosition))
                return false;
        return true;
    };
    for (int frame = 0; frame < 600 && !allNear(); ++frame)
        Run();
    ASSERT_TRUE(allNear()) << "the zones round the home never loaded";
    AIRaycaster ray;
    int iChecked = 0;
    for (const PathPoint* pPoint : Points())
        for (const PathPoint* pNext : {pPoint->m_pLeft, pPoint->m_pRight, pPoint->m_pStraight}) {
            if (!pNext || !loadedAt(pPoint->m_vPosition) || !loadedAt(pNext->m_vPosition))
                continue;
            const float from[3] = {pPoint->m_vPosition[0], pPoint->m_vPosition[1],
                                   pPoint->m_vPosition[2] + 100.0f};
            const float to[3] = {pNext->m_vPosition[0], pNext->m_vPosition[1],
                                 pNext->m_vPosition[2] + 100.0f};
            ray.Cast(from, to);
            EXPECT_FALSE(ray.m_bStop) << pPoint->m_szName << " to " << pNext->m_szName << " meets a wall";
            ++iChecked;
        }
    EXPECT_GT(iChecked, 0);
}

} // namespace
