// The sector grid: its size over the scene's box, the slots around the camera, which sector a
// position falls in, and which sectors are active as the camera moves.
#include "PathTestSupport.h"
#include "engine/base/VMessageLog.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisZoneResourceManager.h"
#include "game/population/Sector.h"
#include "game/population/TrafficController.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace {

// Checks the sector grid through its one shared instance: a test writes AI.xml, builds a grid from
// a box or a loaded scene, hands in a camera position and reads back sizes, indices and activity.
// Building reads the config, so values must be provided before it, and the slots stay at -1 until
// UpdateActiveSectors has run. Sectors are numbered row by row, index = row * columns + column, so
// column 5 of row 5 in a ten by ten grid is 55. The grid outlives a test, so those that need a
// certain one build it first.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class SectorManagerTest : public PathTest
{
protected:
    // Goes before the build, which is what reads AI.xml; a grid that already stands keeps its old
    // size and range. The values are text so that a case can also give numbers far out of range,
    // such as 1e30.
    void ProvideAIConfig(const char* szSectorSize, const char* szRange) const
    {
        ProvideConfig("AI.xml", std::string("<ai><SectorSize value=\"") + szSectorSize +
                                    "\" /><PerceptionRange value=\"" + szRange + "\" /></ai>");
    }
    // Unlike BuildGrid(columns, rows), this takes any box, so the origin can lie inside or outside
    // the scene and the corners can be infinite.
    static void Build(float x0, float y0, float x1, float y1)
    {
        const float vMin[3] = {x0, y0, 0}, vMax[3] = {x1, y1, 100};
        SectorManager::Instance().BuildGrid(VisBoundingBox(vMin, vMax));
    }
    // Gives the middle of a sector in a grid of 10000 sectors that starts at the origin: column 2,
    // row 1 is 25000, 15000. Half a sector from the edges keeps the camera clear of any border
    // case.
    static void MoveCameraTo(int iColumn, int iRow)
    {
        const float camera[3] = {iColumn * 10000.0f + 5000.0f, iRow * 10000.0f + 5000.0f, 0};
        SectorManager::Instance().UpdateActiveSectors(camera);
    }
    // Walks the sectors by index, so the result is ascending and can be compared with a plain
    // list, whatever order the slots hold them in.
    static std::vector<int> ActiveSectors()
    {
        std::vector<int> active;
        const SectorManager& sectors = SectorManager::Instance();
        for (int i = 0; i < sectors.GetSectorCount(); ++i)
            if (sectors.GetSector(i)->IsActive())
                active.push_back(i);
        return active;
    }
};

TEST_F(SectorManagerTest, GridCoversTheSumOfTheAbsoluteBoundsInSectorsOfAtLeastTenThousand)
{
    // Columns are (|x0| + |x1|) / sector size, rounded up. From -15000 to 15000 the sum is 30000,
    // three columns; from 5000 to 25000 it is 30000 too, where the box alone would need two. At a
    // size of 20000, a sum of 50000 gives 2.5 and so three rows.
    struct Case
    {
        const char* szSectorSize;
        float x0, y0, x1, y1;
        int iColumns, iRows;
    } const cases[] = {
        {"10000", 0, 0, 30000, 30000, 3, 3},       {"10000", -15000, -5000, 15000, 5000, 3, 1},
        {"10000", 5000, 5000, 25000, 21000, 3, 3}, // the origin outside: more than the box
        {"5000", 0, 0, 30000, 30000, 3, 3},        // raised to 10000
        {"20000", 0, 0, 30000, 50000, 2, 3},
    };
    for (const Case& c : cases) {
        ProvideAIConfig(c.szSectorSize, "10000");
        Build(c.x0, c.y0, c.x1, c.y1);
        const SectorManager& sectors = SectorManager::Instance();
        EXPECT_EQ(sectors.GetColumns(), c.iColumns) << c.szSectorSize << " " << c.x1;
        EXPECT_EQ(sectors.GetRows(), c.iRows) << c.szSectorSize << " " << c.x1;
        EXPECT_EQ(sectors.GetSectorCount(), c.iColumns * c.iRows);
        ASSERT_TRUE(sectors.IsBuilt());
        // The last sector shows where the grid starts as well as its step: sectors are laid from
        // the box's lower corner, not from zero. With x0 = -15000 and three columns its low x is
        // -15000 + 2 * 10000 = 5000.
        const Sector* pLast = sectors.GetSector(sectors.GetSectorCount() - 1);
        EXPECT_FLOAT_EQ(pLast->m_vBoxMin[0], c.x0 + float(c.iColumns - 1) * sectors.GetSectorSize());
        EXPECT_FLOAT_EQ(pLast->m_vBoxMax[1], c.y0 + float(c.iRows) * sectors.GetSectorSize());
    }
}

TEST_F(SectorManagerTest, AHugeSceneGetsLargerSectorsSoTheGridStaysWithinItsBoundAndCoversTheScene)
{
    // A side that would need more than 256 sectors makes them larger: the longer sum / 256, used
    // on both axes. The strip of 1e8 by 10000 gets sectors of 390625, so 256 columns and one row.
    // Exactly 256 sectors of 10000 still fit and give no warning.
    struct Case
    {
        const char* szName;
        float x0, y0, x1, y1;
        int iColumns, iRows;
        float fSectorSize;
        bool bWarning;
    } const cases[] = {
        {"at the bound", 0, 0, 2560000, 2560000, 256, 256, 10000, false},
        {"twenty thousand km square", -1e7f, -1e7f, 1e7f, 1e7f, 256, 256, 2e7f / 256, true},
        {"past the int range", -1e9f, -1e9f, 1e9f, 1e9f, 256, 256, 2e9f / 256, true},
        {"a long strip", 0, 0, 1e8f, 10000, 256, 1, 1e8f / 256, true},
    };
    SectorManager& sectors = SectorManager::Instance();
    for (const Case& c : cases) {
        m_log.Clear();
        Build(c.x0, c.y0, c.x1, c.y1);
        ASSERT_TRUE(sectors.IsBuilt()) << c.szName;
        EXPECT_EQ(sectors.GetColumns(), c.iColumns) << c.szName;
        EXPECT_EQ(sectors.GetRows(), c.iRows) << c.szName;
        EXPECT_FLOAT_EQ(sectors.GetSectorSize(), c.fSectorSize) << c.szName;
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "SectorManager.cpp - "), c.bWarning ? 1 : 0)
            << c.szName;
        // Both corners of the scene still have a sector, so every path point in it is filed.
        const float low[3] = {c.x0, c.y0, 0};
        // A thousandth of the extent inside the upper corner, because a position on the grid's
        // upper edge has no sector. At 2560000 this is 2557440, which falls in column 255, the
        // last.
        const float high[3] = {c.x1 - (c.x1 - c.x0) / 1000, c.y1 - (c.y1 - c.y0) / 1000, 0};
        EXPECT_EQ(sectors.GetSectorIndex(low), 0) << c.szName;
        EXPECT_EQ(sectors.GetSectorIndex(high), sectors.GetSectorCount() - 1) << c.szName;
        sectors.UpdateActiveSectors(high);
        EXPECT_EQ(sectors.GetCameraSector(), sectors.GetSectorCount() - 1) << c.szName;
    }
}

TEST_F(SectorManagerTest, AZoneBoxOfThousandsOfKilometresReadFromTheSceneGetsTheBoundedGrid)
{
    struct Case
    {
        const char* szName;
        const char* szMin;
        const char* szMax;
        float fExtent;
    } const cases[] = {
        {"two thousand km", "0,0,-500", "200000000,200000000,3000", 2e8f},
        {"beyond the int range", "-1e15,-1e15,0", "1e15,1e15,100", 2e15f},
    };
    SectorManager& sectors = SectorManager::Instance();
    for (const Case& c : cases) {
        std::ofstream(m_dir / "world/Huge.vscene") << "<scene><zone file=\"Zones\\Huge.vzone\" min=\""
                                                   << c.szMin << "\" max=\"" << c.szMax << "\" /></scene>";
        ASSERT_TRUE(VisWorld::LoadWorld("Huge.vscene")) << VisWorld::GetLastError();
        m_log.Clear();
        // Without a box the grid takes its extent from the loaded scene, here from the one zone's
        // min and max attributes. For the first case the sector size becomes 2e8 / 256 = 781250.
        sectors.BuildGrid();
        ASSERT_TRUE(sectors.IsBuilt()) << c.szName;
        EXPECT_EQ(sectors.GetColumns(), SectorManager::MAX_GRID_SIDE) << c.szName;
        EXPECT_EQ(sectors.GetRows(), SectorManager::MAX_GRID_SIDE) << c.szName;
        EXPECT_FLOAT_EQ(sectors.GetSectorSize(), c.fExtent / SectorManager::MAX_GRID_SIDE) << c.szName;
        // The bound on the sides also bounds the memory: both cases have the same number of
        // sectors, although one scene is ten million times as wide as the other.
        EXPECT_LT(sectors.GetMemory(), 32.0f) << c.szName; // MiB
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "SectorManager.cpp - "), 1) << c.szName;
        // However small the range is against such a sector, the radius is rounded up to 1, which
        // makes (2 * 1 + 1)² = 9 slots.
        EXPECT_EQ(sectors.GetSlotCount(), 9) << c.szName;
    }
    // The world and the zones are shared by the whole process, so the huge scene is unloaded
    // before other tests run.
    VisWorld::LoadWorld(nullptr);
    VisZoneResourceManager::Instance().RemoveAllZones();
}

TEST_F(SectorManagerTest, ASceneWiderThanAFloatHoldsGivesNoGridAndAWarning)
{
    const float big = std::numeric_limits<float>::max();
    // The corners of the last box are finite, yet the sum of their absolute values is twice the
    // largest float and becomes infinite. Testing the corners alone would let it through, so the
    // sum is what has to be finite.
    const float boxes[][4] = {{-kInf, 0, kInf, 10000}, {0, -kInf, 10000, 0}, {-big, -big, big, big}};
    for (const auto& box : boxes) {
        m_log.Clear();
        Build(box[0], box[1], box[2], box[3]);
        EXPECT_FALSE(SectorManager::Instance().IsBuilt()) << box[0] << ", " << box[1];
        EXPECT_EQ(SectorManager::Instance().GetSectorCount(), 0);
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "SectorManager.cpp - "), 1);
    }
}

TEST_F(SectorManagerTest, AnEmptySceneBoxGivesNoGrid)
{
    SectorManager& sectors = SectorManager::Instance();
    sectors.BuildGrid(VisBoundingBox());
    EXPECT_FALSE(sectors.IsBuilt());
    EXPECT_EQ(sectors.GetSectorCount(), 0);
    EXPECT_EQ(sectors.GetSlotCount(), 0);
    const float anywhere[3] = {0, 0, 0};
    EXPECT_EQ(sectors.GetSectorIndex(anywhere), -1);
    sectors.UpdateActiveSectors(anywhere);
    // The camera's sector is 0 even when there are no sectors, unlike GetSectorIndex, which
    // answers -1. Check IsBuilt or the count before using it as an index.
    EXPECT_EQ(sectors.GetCameraSector(), 0);
}

TEST_F(SectorManagerTest, SlotsCoverTheRangeAroundTheCameraUpToTheSectorCount)
{
    // The radius r is range / sector size rounded up, and the slots are (2r + 1)²: 25000 gives 3
    // and 49, 10001 gives 2 and 25, 10000 gives 1 and 9. On the grid of 5 by 4 the 49 exceed the
    // 20 sectors, so both slots and radius come out smaller.
    struct Case
    {
        const char* szRange;
        int iColumns, iRows;
        int iSlots, iRadius;
    } const cases[] = {
        {"25000", 10, 10, 49, 3}, {"25000", 5, 4, 20, 2}, // capped at the 20 sectors
        {"10000", 10, 10, 9, 1},  {"10001", 10, 10, 25, 2}, {"3000", 10, 10, 9, 1}, // raised to 10000
    };
    for (const Case& c : cases) {
        ProvideAIConfig("10000", c.szRange);
        BuildGrid(c.iColumns, c.iRows);
        EXPECT_EQ(SectorManager::Instance().GetSlotCount(), c.iSlots) << c.szRange;
        EXPECT_EQ(SectorManager::Instance().GetRadius(), c.iRadius) << c.szRange;
        // -1 marks a slot without a sector, which is the state of them all until a camera position
        // has come in.
        EXPECT_EQ(SectorManager::Instance().GetActiveSlots(), std::vector<int>(size_t(c.iSlots), -1));
    }
}

TEST_F(SectorManagerTest, ASizeOrRangeBeyondACityIsRefusedWithOneWarningAndTheDefaultStands)
{
    // Size and range are judged separately, so two bad values give two warnings. 1000000 is the
    // last value accepted. As a range it makes a radius of 100 and 201² = 40401 slots, cut to the
    // 10000 sectors; as a size it leaves the whole scene in one sector, so one slot.
    struct Case
    {
        const char* szSectorSize;
        const char* szRange;
        float fSectorSize, fRange;
        int iWarnings, iSlots;
    } const cases[] = {
        {"10000", "1e12", 10000, 10000, 1, 9},              // (2r + 1)² would overflow an int
        {"10000", "1000000", 10000, 1000000, 0, 100 * 100}, // at the bound: capped at the sector count
        {"10000", "1000001", 10000, 10000, 1, 9},
        {"1e30", "10000", 10000, 10000, 1, 9},
        {"1000000", "10000", 1000000, 10000, 0, 1},
        {"3e38", "3e38", 10000, 10000, 2, 9},
    };
    for (const Case& c : cases) {
        ProvideAIConfig(c.szSectorSize, c.szRange);
        // Cleared between writing the config and building, since it is the build that reads the
        // values and warns about them.
        m_log.Clear();
        BuildGrid(100, 100);
        const SectorManager& sectors = SectorManager::Instance();
        const std::string label = std::string(c.szSectorSize) + " / " + c.szRange;
        EXPECT_EQ(sectors.GetSectorSize(), c.fSectorSize) << label;
        EXPECT_EQ(sectors.GetPerceptionRange(), c.fRange) << label;
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "SectorManager.cpp - Config\\AI.xml: "),
                  c.iWarnings)
            << label;
        EXPECT_EQ(sectors.GetSlotCount(), c.iSlots) << label;
    }
}

TEST_F(SectorManagerTest, APositionBelongsToTheSectorWhoseLowerEdgeItIsOnAndNothingOutsideTheGrid)
{
    BuildGrid(3, 2);
    // A sector owns its lower edges and not its upper ones, so 10000 is in column 1 and 30000 is
    // outside. Columns and rows need their own range checks: unchecked, x = 35000 in row 0 would
    // give index 3, a sector of row 1, and x = -1 would truncate to column 0. NaN fails any
    // comparison, so it must count as outside too.
    struct Case
    {
        float x, y;
        int iIndex;
    } const cases[] = {
        {0, 0, 0},         {9999.5f, 0, 0},   {10000, 0, 1},    {20000, 9999.5f, 2},
        {0, 10000, 3},     {29999, 19999, 5}, {30000, 0, -1},   {-1, 0, -1},
        {-5000, 5000, -1}, {35000, 5000, -1}, {5000, -1, -1},   {5000, 20000, -1},
        {kNaN, 5000, -1},  {5000, kNaN, -1},  {kNaN, kNaN, -1}, {kInf, 5000, -1},
    };
    for (const Case& c : cases) {
        const float position[3] = {c.x, c.y, 0};
        EXPECT_EQ(SectorManager::Instance().GetSectorIndex(position), c.iIndex) << c.x << ", " << c.y;
        EXPECT_EQ(SectorManager::Instance().GetSectorAt(position) != nullptr, c.iIndex >= 0);
    }
}

TEST_F(SectorManagerTest, TheCameraOutsideTheGridStandsInSectorZero)
{
    BuildGrid(4, 4);
    const float outside[3] = {-20000, 5000, 0};
    SectorManager::Instance().UpdateActiveSectors(outside);
    EXPECT_EQ(SectorManager::Instance().GetCameraSector(), 0);
    // Sector 0 is a corner, so of the nine places around it four lie in the grid: columns 0 and 1
    // of rows 0 and 1.
    EXPECT_EQ(ActiveSectors(), (std::vector<int>{0, 1, 4, 5}));
}

TEST_F(SectorManagerTest, SectorsThatLeaveTheSquareAreDeactivatedInTheSameFrame)
{
    ProvideAIConfig("10000", "10000");
    BuildGrid(10, 10);
    MoveCameraTo(5, 5);
    EXPECT_EQ(ActiveSectors(), (std::vector<int>{44, 45, 46, 54, 55, 56, 64, 65, 66}));
    auto* pLight = static_cast<TrafficController*>(
        VisEntityManager::Instance().CreateEntity("TrafficController", nullptr));
    // A light takes over the state of the sector it is added to; 55 is active here, so the light
    // is at once.
    SectorManager::Instance().GetSector(55)->AddTrafficController(pLight);
    EXPECT_TRUE(pLight->m_bActive);

    MoveCameraTo(0, 0);
    EXPECT_EQ(ActiveSectors(), (std::vector<int>{0, 1, 10, 11}));
    EXPECT_FALSE(pLight->m_bActive);
    std::vector<int> slots = SectorManager::Instance().GetActiveSlots();
    // Nine slots less the four sectors at the corner leave five empty. They must go back to -1, or
    // sectors from the camera's last place would stay listed.
    EXPECT_EQ(std::count(slots.begin(), slots.end(), -1), 5);

    MoveCameraTo(5, 5);
    EXPECT_TRUE(pLight->m_bActive);
    EXPECT_EQ(ActiveSectors().size(), 9u);
    // The sector lists its lights by plain pointer, so the light is taken out before its entity
    // can go.
    SectorManager::Instance().GetSector(55)->RemoveTrafficController(pLight);
}

TEST_F(SectorManagerTest, ALightThatLeavesItsSectorAndComesBackIsListedOnce)
{
    BuildGrid(2, 2);
    MoveCameraTo(0, 0);
    const float position[3] = {15000, 5000, 0};
    auto* pLight = static_cast<TrafficController*>(
        VisEntityManager::Instance().CreateEntity("TrafficController", position));
    Sector* pSector = SectorManager::Instance().GetSectorAt(position);
    pSector->AddTrafficController(pLight);
    // Leaving through the manager must undo what the sector's own add did, the memory count
    // included: 0 without a light, 4 with one. If either were left over, the second add would show
    // two entries or 8.
    SectorManager::Instance().RemoveTrafficController(pLight);
    EXPECT_TRUE(pSector->GetTrafficControllers().empty());
    EXPECT_EQ(pSector->m_iMemory, 0);
    pSector->AddTrafficController(pLight);
    EXPECT_EQ(pSector->GetTrafficControllers(), std::vector<TrafficController*>{pLight});
    EXPECT_EQ(pSector->m_iMemory, 4);
    EXPECT_TRUE(pLight->m_bActive);
    SectorManager::Instance().RemoveTrafficController(pLight);
}

TEST_F(SectorManagerTest, InitDeInitInitListensToEachEventOnce)
{
    SectorManager& sectors = SectorManager::Instance();
    sectors.Init();
    sectors.DeInit();
    EXPECT_FALSE(VisEngineEvents::OnAfterSceneLoaded.IsRegistered(&sectors));
    sectors.Init();
    for (VCallback* pEvent :
         {&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
          &VisEngineEvents::OnUpdateSceneFinished, &VisEngineEvents::OnEditorModeChanged}) {
        // Counting the handlers shows a double registration, which IsRegistered would report as a
        // plain yes. A manager listed twice would handle the event twice.
        const std::vector<IVisCallbackHandler_cl*> handlers = pEvent->GetHandlers();
        EXPECT_EQ(std::count(handlers.begin(), handlers.end(), &sectors), 1) << pEvent->GetName();
    }
    sectors.DeInit();
}

TEST_F(SectorManagerTest, TheFrustumListHoldsTheActiveSectorsAheadOfTheViewer)
{
    BuildGrid(5, 5);
    VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    // The view is set before MoveCameraTo, whose update fills the frustum list from it. The
    // position is the middle of column 2, row 2, the same that MoveCameraTo(2, 2) passes on.
    context.SetCameraPosition(25000, 25000, 0);
    context.SetCameraRotation(VisMatrix3x3()); // looking along +x
    MoveCameraTo(2, 2);
    const std::vector<int>& frustum = SectorManager::Instance().GetFrustumSlots();
    // The vector can be longer than the list it holds: entries from GetFrustumCount on don't
    // count, so they are cut off before searching.
    const std::vector<int> listed(frustum.begin(),
                                  frustum.begin() + SectorManager::Instance().GetFrustumCount());
    // The camera is in sector 2 * 5 + 2 = 12, so 13 is the next one along +x and 11 the one
    // behind.
    EXPECT_NE(std::find(listed.begin(), listed.end(), 13), listed.end()); // east of the camera
    EXPECT_EQ(std::find(listed.begin(), listed.end(), 11), listed.end()); // west, behind
}

TEST_F(SectorManagerTest, AnUnreadableAIConfigGivesTheMessageAndTheSmallestSizes)
{
    // The truncated file has a complete SectorSize of 20000, and still 10000 is expected: nothing
    // is taken from a file that doesn't parse. A file that parses but holds no usable numbers ends
    // at the same sizes without the message.
    struct Case
    {
        const char* szName;
        const char* szText; // null: no file
        bool bMessage;
    } const cases[] = {
        {"missing", nullptr, true},
        {"truncated", "<ai><SectorSize value=\"20000\" /><Percep", true},
        {"malformed values", "<ai><SectorSize value=\"wide\" /><PerceptionRange value=\"\" /></ai>", false},
        {"no elements", "<ai />", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(m_dir / "world/Config/AI.xml");
        if (c.szText)
            ProvideConfig("AI.xml", c.szText);
        m_log.Clear();
        SectorManager::Instance().LoadConfig();
        EXPECT_EQ(
            m_log.CountStartingWith(VMessageLevel::System, "SectorManager.cpp - cannot open: Config\\AI.xml"),
            c.bMessage ? 1 : 0)
            << c.szName;
        EXPECT_EQ(SectorManager::Instance().GetSectorSize(), 10000.0f) << c.szName;
        EXPECT_EQ(SectorManager::Instance().GetPerceptionRange(), 10000.0f) << c.szName;
    }
}

} // namespace
