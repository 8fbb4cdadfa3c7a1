// The developer drawing of the network and the sectors: the texts at the points, the links in
// the colours of their pass flags, the node ids, and the sector cubes.
#include "PathTestSupport.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/gameplay/BusStopProperty.h"

namespace {

// The draw list, the camera and the draw flags belong to shared instances that outlive a test.
// SetUp therefore empties the list and puts the camera at the origin, and TearDown switches both
// flags off again. Distances in the tests count from (0, 0, 0) unless a test moves the camera.
class PathDrawingTest : public PathTest
{
protected:
    void SetUp() override
    {
        PathTest::SetUp();
        VisDebugDraw::Instance().Clear();
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0, 0, 0);
    }
    void TearDown() override
    {
        PathManager::Instance().m_bDebugDrawNetwork = false;
        PathManager::Instance().m_bDebugDrawIds = false;
        VisDebugDraw::Instance().Clear();
        PathTest::TearDown();
    }
    static std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const VisDebugDraw::Text& text : VisDebugDraw::Instance().GetTexts())
            texts.push_back(text.text);
        return texts;
    }
};

TEST_F(PathDrawingTest, EachPointNearTheCameraShowsItsStateAndItsLinks)
{
    PathPoint* pSpawn = AddPoint(0, 100, 0);
    PathPoint* pStop = AddPoint(1, 200, 0);
    PathPoint* pDoor = AddPoint(2, 300, 0, false);
    // At 20001 units from the camera this point gets no text, while those up to 300 do, so four
    // points give three texts.
    PathPoint* pFar = AddPoint(3, 20001, 0);
    pSpawn->m_bIsSpawnPoint = 1;
    pSpawn->m_iOccupancy = 1;
    pSpawn->m_bCriticalPoint = 1;
    pSpawn->m_pStraight = pStop;
    pSpawn->m_pLeft = pDoor;
    // A closed way is still drawn, but in blue; the straight link stays as it was and comes out
    // green.
    pSpawn->m_bPassLeft = false;
    pStop->m_bIsBusStopPoint = 1;
    pStop->m_pBusStop = new BusStopProperty;
    pStop->m_pBusStop->m_iWaypointID = 5;
    pStop->m_pBusStop->m_iStopType = 1;
    pStop->m_bPassGeneral = false;
    pDoor->m_bIsBusAccessPoint = 1;
    pDoor->m_bCanBeUsedByPedestrians = 1;
    pDoor->m_Queue.resize(2);
    pDoor->m_pRight = pSpawn;
    pDoor->m_bCriticalPoint = 1;
    pDoor->m_pCriticalHolder = reinterpret_cast<AIController*>(pDoor); // never followed: only "held" counts

    PathManager::Instance().m_bDebugDrawNetwork = true;
    PathManager::Instance().DrawDebug();
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"occupied\nvalid\nspawnpoint\ncritical point",
                                        "#\ninvalid\nbus stop\nID: 5\nType: 1\n",
                                        "#\nvalid\nbus access\ncritical point blocked\nBoardCount: 2"}));
    const std::vector<VisDebugDraw::Text>& texts = VisDebugDraw::Instance().GetTexts();
    EXPECT_EQ(texts[0].color, VColorRef(255, 0, 0));
    EXPECT_EQ(texts[1].color, VColorRef(0, 255, 255));
    const std::vector<VisDebugDraw::Line>& lines = VisDebugDraw::Instance().GetLines();
    // Two links leave pSpawn, one leaves pDoor and pStop has none. Left is drawn before straight,
    // so index 0 leads to pDoor and index 1 to pStop.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].color, VColorRef(0, 0, 255)); // the closed way left
    EXPECT_EQ(lines[0].to[2], 100.0f);
    EXPECT_EQ(lines[0].width, 3.0f);
    EXPECT_EQ(lines[1].color, VColorRef(0, 255, 0));
    EXPECT_EQ(lines[2].color, VColorRef(0, 255, 255)); // from a pedestrian point
    (void)pFar;
}

TEST_F(PathDrawingTest, NodeIdsShowAsTheirTwoHalvesInHex)
{
    // The halves 0x40000000 and 0x000000A1 are printed without leading zeros, giving 40000000:a1.
    // The second point, 25000 units away, shows no id.
    AddPoint(0, 0, 0)->m_iNodeID = 0x40000000000000A1;
    AddPoint(1, 0, 25000)->m_iNodeID = 7;
    PathManager::Instance().m_bDebugDrawIds = true;
    PathManager::Instance().DrawDebug();
    EXPECT_EQ(Texts(), std::vector<std::string>{"ID: 40000000:a1"});
}

TEST_F(PathDrawingTest, TheSectorViewDrawsTheActiveSectorsTheFrustumAndTheCamerasSector)
{
    BuildGrid(3, 3);
    // This is the middle of the centre sector, which spans 10000 to 20000 on x; those are the
    // bounds checked for the blue box.
    const float camera[3] = {15000, 15000, 0};
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(camera);
    SectorManager& sectors = SectorManager::Instance();
    sectors.UpdateActiveSectors(camera);
    sectors.ToggleDebug();
    ASSERT_TRUE(sectors.IsDebug());
    sectors.DrawDebug();
    const std::vector<VisDebugDraw::Box>& boxes = VisDebugDraw::Instance().GetBoxes();
    // Eight sector boxes, one box for each sector counted in the frustum, and a last one for the
    // camera's sector.
    ASSERT_EQ(boxes.size(), size_t(8 + sectors.GetFrustumCount() + 1));
    EXPECT_EQ(boxes.back().color, VColorRef(0, 0, 255));
    EXPECT_EQ(boxes.back().box.min[0], 10000.0f);
    EXPECT_EQ(boxes.back().box.max[0], 20000.0f);
    EXPECT_GT(sectors.GetMemory(), 0.0f);
    // The switch sits in the shared SectorManager and TearDown leaves it alone, so the test flips
    // it back itself.
    sectors.ToggleDebug();
}

} // namespace
