// The path network file: the point and stop records of every version, the writer over a scene
// of nodes, the reader and what it does with a file it cannot trust, and the tool that writes
// and checks the same file.
#include "PathTestSupport.h"
#include "engine/base/VArchive.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/Vision.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "game/gameplay/BusStopComponent.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/population/PathNode.h"
#include "game/population/Sector.h"
#include "game/population/TrafficController.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

// The values of a record that have a range.
struct RecordValues
{
    float x = 100, y = 200, z = 300;
    float fSpeedLimit = 40;
    float fStopDuration = 12.5f;
};

// One record as a writer of that version wrote it; stopVersion 0 writes no stop record.
std::string PointRecord(int32_t version, int32_t stopVersion, int32_t id = 5, const RecordValues& values = {})
{
    VArchive ar;
    ar.OpenForSaving(nullptr);
    ar << version << id << VisVector_cl(values.x, values.y, values.z) << int32_t(6) << int32_t(-1)
       << int32_t(7) << values.fSpeedLimit;
    for (int32_t flag : {1, 0, 1, 0, 1, 0}) // cars, pedestrians, passengers, trams, trolleys, cable cars
        ar << flag;
    ar << int32_t(1) << int32_t(0) << int32_t(1) << int32_t(1)
       << values.fStopDuration;                   // spawn, access, exit, stop
    ar << int32_t(1) << int32_t(0) << int32_t(1); // buses only, no trucks, critical
    // This byte tells the reader whether a stop record follows. With stopVersion 0 the byte is 0
    // and the light count comes directly after it.
    ar << uint8_t(stopVersion ? 1 : 0);
    if (stopVersion) {
        ar << stopVersion << int32_t(1001);
        // Stop records of version 1 end after the waypoint id; the reader then leaves the stop
        // type at 0.
        if (stopVersion > 1)
            ar << int32_t(3);
    }
    ar << int32_t(2) << uint64_t(0x5000000000000001) << uint64_t(0x5000000000000002);
    // The bus stop flag and the cable car line, present from version 2 on. For a version 1 record
    // both must stay at their fresh value of 0.
    if (version > 1)
        ar << int32_t(1) << int32_t(4);
    if (version > 2)
        ar << uint64_t(0x123456789ABCDEF0) << std::string("Zone_0_1");
    if (version > 3)
        ar << std::string("Corner");
    return ar.GetBytes();
}

std::string FileOf(const std::vector<std::string>& records,
                   int32_t archiveVersion = Vision::GetArchiveVersion())
{
    VArchive ar;
    ar.OpenForSaving(nullptr);
    ar << archiveVersion << int32_t(records.size());
    std::string bytes = ar.GetBytes();
    for (const std::string& record : records)
        bytes += record;
    return bytes;
}

// A point as tools/make_path_network.py --check lists it.
std::string Describe(const PathPoint& p)
{
    const int usable[] = {p.m_bCanBeUsedByCars,  p.m_bCanBeUsedByPedestrians,  p.m_bCanBeUsedByPassengers,
                          p.m_bCanBeUsedByTrams, p.m_bCanBeUsedByTrolleyBuses, p.m_bCanBeUsedByCableCars};
    const std::pair<const char*, int> roles[] = {
        {"spawn", p.m_bIsSpawnPoint},     {"access", p.m_bIsBusAccessPoint}, {"exit", p.m_bIsBusExitPoint},
        {"stop", p.m_bIsStopPoint},       {"busonly", p.m_bBussesOnly},      {"notrucks", p.m_bNoTrucks},
        {"critical", p.m_bCriticalPoint}, {"busstop", p.m_bIsBusStopPoint}};
    std::ostringstream out;
    out << p.m_iID << ' ' << p.m_iLeftID << ' ' << p.m_iRightID << ' ' << p.m_iStraightID << ' ';
    for (int flag : usable)
        out << (flag ? '1' : '0');
    std::string roleText;
    for (const auto& [szName, iSet] : roles)
        if (iSet)
            roleText += (roleText.empty() ? "" : ",") + std::string(szName);
    out << ' ' << (roleText.empty() ? "-" : roleText) << ' ';
    if (p.m_pBusStop)
        out << p.m_pBusStop->m_iWaypointID << ':' << p.m_pBusStop->m_iStopType;
    else
        out << '-';
    std::string lightText;
    for (uint64_t id : p.m_TrafficLights) {
        char hex[24];
        // Sixteen hex digits with leading zeros, plus "0x" and the terminator, make 19 characters,
        // so the buffer of 24 holds any 64-bit id.
        std::snprintf(hex, sizeof(hex), "0x%016llx", static_cast<unsigned long long>(id));
        lightText += (lightText.empty() ? "" : ",") + std::string(hex);
    }
    out << ' ' << (lightText.empty() ? "-" : lightText);
    return out.str();
}

// Points are listed in the order of m_Points, one per line with a closing newline, so a comparison
// with the tool's output also checks the order in the file.
std::string DescribeNetwork()
{
    std::string text;
    for (const PathPoint* pPoint : PathManager::Instance().m_Points)
        text += Describe(*pPoint) + "\n";
    return text;
}

// Runs the tool; its standard output, and its exit code in iCode.
std::string RunTool(const std::string& arguments, const std::string& outFile, int& iCode)
{
    // The command goes through the shell, so an argument with spaces or semicolons must arrive
    // already quoted, as the --describe test does. Error output is dropped, which leaves the exit
    // code as the sign of failure.
    const std::string command = std::string("python3 ") + SOLVARA_DATA_DIR +
                                "/../tools/make_path_network.py " + arguments + " > " + outFile +
                                " 2>/dev/null";
    // std::system returns a wait status on POSIX, not the exit code itself; an exit code of 1
    // would otherwise show up as 256.
    iCode = WEXITSTATUS(std::system(command.c_str()));
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PathFileTest : public PathTest
{
protected:
    // NodeSceneTest loads a scene and inherits this teardown, so the world is dealt with first,
    // while what PathTest set up is still there.
    void TearDown() override
    {
        VisWorld::LoadWorld(nullptr);
        PathTest::TearDown();
    }
    // The stop list lives in the shared ComponentManager, apart from the points, so it has to be
    // checked separately: a point could go and leave its stop listed.
    static size_t StopCount() { return ComponentManager::Instance().m_BusStops.size(); }
};

TEST_F(PathFileTest, PointRecordsOfEveryVersionReadTheirFieldsAndLeaveTheRestFresh)
{
    // Each row gives the two versions and what must come out of them. A field that the version
    // lacks is expected at its fresh value: version 2 has a line of 4 but no node id or zone, and
    // version 3 adds those but no name. Record version 4 appears with both stop versions because
    // the two numbers vary independently.
    const struct
    {
        int32_t version, stopVersion;
        int bBusStopPoint, iLine;
        uint64_t iNode;
        const char* szZone;
        const char* szName;
        int iStopType; // -1: no stop record
    } cases[] = {
        {1, 0, 0, 0, 0, "", "", -1},
        {2, 1, 1, 4, 0, "", "", 0},
        {3, 2, 1, 4, 0x123456789ABCDEF0, "Zone_0_1", "", 3},
        {4, 1, 1, 4, 0x123456789ABCDEF0, "Zone_0_1", "Corner", 0},
        {4, 2, 1, 4, 0x123456789ABCDEF0, "Zone_0_1", "Corner", 3},
        {5, 0, 1, 4, 0x123456789ABCDEF0, "Zone_0_1", "Corner", -1}, // a newer writer: all we know
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.version << ", stop record " << c.stopVersion);
        VArchive ar;
        ar.OpenForLoadingFromMemory(PointRecord(c.version, c.stopVersion));
        PathPoint point;
        point.Exchange(ar);
        ASSERT_FALSE(ar.IsFailed());
        // Nothing may be left over. In a file the next record starts right here, so even one
        // unread byte would spoil all that follow.
        EXPECT_EQ(ar.GetRemaining(), 0u);
        EXPECT_EQ(point.m_iID, 5);
        EXPECT_EQ(point.m_vPosition[2], 300.0f);
        EXPECT_EQ(point.m_iLeftID, 6);
        EXPECT_EQ(point.m_iRightID, -1);
        EXPECT_EQ(point.m_iStraightID, 7);
        EXPECT_EQ(point.m_fSpeedLimit, 40.0f);
        EXPECT_EQ(point.m_bCanBeUsedByTrolleyBuses, 1);
        EXPECT_EQ(point.m_bIsBusExitPoint, 1);
        EXPECT_EQ(point.m_fStopDuration, 12.5f);
        EXPECT_EQ(point.m_bCriticalPoint, 1);
        EXPECT_EQ(point.m_TrafficLights, (std::vector<uint64_t>{0x5000000000000001, 0x5000000000000002}));
        EXPECT_EQ(point.m_bIsBusStopPoint, c.bBusStopPoint);
        EXPECT_EQ(point.m_iCableCarLine, c.iLine);
        EXPECT_EQ(point.m_iNodeID, c.iNode);
        EXPECT_EQ(point.m_szZone, c.szZone);
        EXPECT_EQ(point.m_szName, c.szName);
        // The last column holds the stop type, with -1 for no stop at all, because 0 is a valid
        // type that a version 1 stop record yields.
        ASSERT_EQ(point.m_pBusStop != nullptr, c.iStopType >= 0);
        if (point.m_pBusStop) {
            EXPECT_EQ(point.m_pBusStop->m_iWaypointID, 1001);
            EXPECT_EQ(point.m_pBusStop->m_iStopType, c.iStopType);
            // The stop must point back at the very object that read it, not at a temporary.
            EXPECT_EQ(point.m_pBusStop->m_pPathPoint, &point);
        }
    }
}

TEST_F(PathFileTest, ARecordWrittenReadsBackWhole)
{
    PathPoint written;
    written.m_iID = 3;
    written.m_szName = "Crossing";
    written.m_vPosition[0] = -5;
    written.m_iRightID = 4;
    written.m_bCanBeUsedByCableCars = 1;
    written.m_bIsBusAccessPoint = 1;
    written.m_iCableCarLine = 2;
    written.m_TrafficLights = {7, 8, 9};
    // Bits are set in both halves, so a writer or reader that kept 32 bits or extended a sign
    // would change the value.
    written.m_iNodeID = 0xFFFFFFFF00000001;
    written.m_szZone = "Zone_2_2";
    written.m_pBusStop = new BusStopProperty;
    written.m_pBusStop->m_iWaypointID = 12;
    written.m_pBusStop->m_iStopType = 4;
    VArchive saving;
    saving.OpenForSaving(nullptr);
    written.Exchange(saving);

    VArchive loading;
    loading.OpenForLoadingFromMemory(saving.GetBytes());
    PathPoint read;
    read.Exchange(loading);
    ASSERT_FALSE(loading.IsFailed());
    EXPECT_EQ(loading.GetRemaining(), 0u);
    // Describe compares ids, flags, roles, stop and lights at once; the checks after it cover
    // fields that it leaves out.
    EXPECT_EQ(Describe(read), Describe(written));
    EXPECT_EQ(read.m_szName, "Crossing");
    EXPECT_EQ(read.m_vPosition[0], -5.0f);
    EXPECT_EQ(read.m_iCableCarLine, 2);
    EXPECT_EQ(read.m_iNodeID, 0xFFFFFFFF00000001);
    EXPECT_EQ(read.m_szZone, "Zone_2_2");
}

TEST_F(PathFileTest, ACountOfZeroLoadsAnEmptyNetwork)
{
    // Eight bytes of header and no record. This is a valid file, unlike one of zero length, so it
    // loads without a warning.
    ProvideNetwork(FileOf({}));
    EXPECT_TRUE(PathManager::Instance().LoadPathSystem());
    EXPECT_TRUE(PathManager::Instance().m_Points.empty());
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(PathFileTest, AFileThatCannotBeTrustedLoadsNothing)
{
    const std::string good = FileOf({PointRecord(4, 2, 1), PointRecord(4, 0, 2)});
    // Overwrites bytes in place and keeps the length, so a case differs from the good file in one
    // field and not in its size.
    auto with = [&](size_t offset, std::string bytes) {
        std::string file = good;
        file.replace(offset, bytes.size(), bytes);
        return file;
    };
    // Little-endian 0x7FFFFFFF, or 2147483647: the largest positive count or length, far beyond
    // what the file holds. The reader has to compare it with the bytes that remain before it makes
    // room for that many entries.
    const std::string huge("\xff\xff\xff\x7f", 4);
    const size_t firstRecord = 8;
    // The fixed part adds up to 93 bytes: version and id 8, position 12, neighbour ids 12, speed
    // 4, six usable flags 24, four roles 16, duration 4, three more flags 12 and the stop byte 1.
    // A field added to PointRecord ahead of the stop record moves this offset.
    const size_t stopRecord = firstRecord + 93; // after the record's fixed fields and the stop byte
    const size_t lightCount = stopRecord + 12;
    const size_t zoneLength = lightCount + 4 + 16 + 8 + 8;
    const struct
    {
        const char* szName;
        std::string bytes;
        const char* szWarning;
    } cases[] = {
        {"missing", "", "Couldn't open file!"},
        {"empty", std::string(), "Couldn't read file!"},
        {"only a version", good.substr(0, 4), "Couldn't read file!"},
        {"cut in the first record", good.substr(0, firstRecord + 50), "Couldn't read file!"},
        {"cut in the stop record", good.substr(0, stopRecord + 6), "Couldn't read file!"},
        {"cut in the second record", good.substr(0, good.size() - 3), "Couldn't read file!"},
        {"a count the file cannot hold", with(4, huge), "Couldn't read file!"},
        {"a negative count", with(4, std::string("\xff\xff\xff\xff", 4)), "Couldn't read file!"},
        {"a light count the file cannot hold", with(lightCount, huge), "Couldn't read file!"},
        {"a zone longer than the file", with(zoneLength, huge), "Couldn't read file!"},
        {"another archive version", with(0, std::string("\x63\0\0\0", 4)), "Incompatible archive version!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        std::filesystem::remove(NetworkFile());
        // The missing and the empty case both have empty bytes, so the name decides whether a file
        // is written at all. The removal above matters too, or the file of the previous case would
        // still be there.
        if (std::string(c.szName) != "missing")
            ProvideNetwork(c.bytes);
        m_log.Clear();
        EXPECT_FALSE(PathManager::Instance().LoadPathSystem());
        EXPECT_TRUE(PathManager::Instance().m_Points.empty());
        // In the case cut in the second record, the first one has already been read whole, stop
        // included. The stop must still not remain in the list once the load has failed.
        EXPECT_EQ(StopCount(), 0u);
        // The total is checked as well as the text, so one bad file must give exactly one warning
        // and no trail of further ones.
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, c.szWarning), 1);
    }
    // The file itself reads.
    ProvideNetwork(good);
    EXPECT_TRUE(PathManager::Instance().LoadPathSystem());
    EXPECT_EQ(PathManager::Instance().m_Points.size(), 2u);
    // A bad file later leaves the network that is there.
    ProvideNetwork(good.substr(0, 20));
    EXPECT_FALSE(PathManager::Instance().LoadPathSystem());
    EXPECT_EQ(PathManager::Instance().m_Points.size(), 2u);
    EXPECT_EQ(StopCount(), 1u);
}

TEST_F(PathFileTest, ASecondLoadReplacesTheNetworkInsteadOfAddingToIt)
{
    BuildGrid(1, 1);
    // The second load must give the same as the first: two points, one stop and two placements,
    // not four, two and four. Id 6 links left to 6, itself, and straight to 7; point 7 links left
    // back to 6.
    ProvideNetwork(FileOf({PointRecord(4, 2, 6), PointRecord(4, 0, 7)}));
    ASSERT_TRUE(PathManager::Instance().LoadPathSystem());
    ASSERT_TRUE(PathManager::Instance().LoadPathSystem());
    const std::vector<PathPoint*>& points = PathManager::Instance().m_Points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->m_pLeft, points[0]); // id 6
    EXPECT_EQ(points[0]->m_pStraight, points[1]);
    EXPECT_EQ(points[1]->m_pLeft, points[0]);
    EXPECT_EQ(StopCount(), 1u);
    EXPECT_EQ(ComponentManager::Instance().m_BusStops[0], points[0]->m_pBusStop);
    EXPECT_EQ(SectorManager::Instance().GetSector(0)->GetAllPoints(), points);
    EXPECT_EQ(SectorManager::Instance().m_iPlacedPoints, 2);
}

TEST_F(PathFileTest, AValueOutsideTheCityIsRefusedWithOneWarningAndTheNetworkLoads)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The values go into the second record; the first stays valid and shows that the rest of the
    // network still loads. For a point left out, the expected speed and duration are not looked at
    // and stand at 0.
    struct Case
    {
        const char* szName;
        RecordValues values;
        bool bLeftOut;           // the point, for a place outside the city
        float fSpeed, fDuration; // what the point holds when it is kept
    } const cases[] = {
        {"x NaN", {kNaN, 200, 300, 40, 12.5f}, true, 0, 0},
        {"y 1e30", {100, 1e30f, 300, 40, 12.5f}, true, 0, 0},
        {"z past 100 km", {100, 200, -1.5e7f, 40, 12.5f}, true, 0, 0},
        {"speed NaN", {100, 200, 300, kNaN, 12.5f}, false, 50, 12.5f},
        {"speed negative", {100, 200, 300, -5, 12.5f}, false, 50, 12.5f},
        {"speed 1e6", {100, 200, 300, 1e6f, 12.5f}, false, 50, 12.5f},
        {"duration inf", {100, 200, 300, 40, kInf}, false, 40, 10},
        {"duration negative", {100, 200, 300, 40, -1}, false, 40, 10},
        {"both out", {100, 200, 300, 1e30f, 1e30f}, false, 50, 10},
        {"at the bounds", {-1e7f, 1e7f, 0, 200, 3600}, false, 200, 3600},
        {"standing", {100, 200, 300, 0, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        BuildGrid(1, 1);
        ProvideNetwork(FileOf({PointRecord(4, 2, 6), PointRecord(4, 2, 7, c.values)}));
        m_log.Clear();
        ASSERT_TRUE(PathManager::Instance().LoadPathSystem()) << c.szName;
        // A refusal shows as a held value that differs from the written one. This works for NaN
        // too, since NaN compares unequal to any number. When both speed and duration are out of
        // range, one warning still covers them.
        const bool bRefused =
            c.bLeftOut || c.fSpeed != c.values.fSpeedLimit || c.fDuration != c.values.fStopDuration;
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), bRefused ? 1 : 0) << c.szName;
        const std::vector<PathPoint*>& points = PathManager::Instance().m_Points;
        ASSERT_EQ(points.size(), c.bLeftOut ? 1u : 2u) << c.szName;
        // Both records carry a stop, so the numbers must match; a point that is left out must take
        // its stop with it.
        EXPECT_EQ(StopCount(), points.size()) << c.szName;
        // Point 6 leads straight to 7. When 7 is left out, the link has to be null and not point
        // at something that was dropped.
        EXPECT_EQ(points[0]->m_pStraight, c.bLeftOut ? nullptr : points[1]) << c.szName;
        for (const PathPoint* pPoint : points)
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(std::isfinite(pPoint->m_vPosition[i])) << c.szName;
        if (!c.bLeftOut) {
            EXPECT_EQ(points[1]->m_fSpeedLimit, c.fSpeed) << c.szName;
            EXPECT_EQ(points[1]->m_fStopDuration, c.fDuration) << c.szName;
        }
        PathManager::ClearPoints(PathManager::Instance().m_Points);
    }
}

TEST_F(PathFileTest, LinksResolveToTheFirstPointOfAnIdAndPointsGoIntoTheirSectors)
{
    BuildGrid(2, 1);
    // Two points share id 2. The one added first, pB, must win the link from pA even though pTwin
    // lies nearer and in the same sector.
    PathPoint* pA = AddPoint(1, 500, 500);
    PathPoint* pB = AddPoint(2, 15000, 500, false);
    PathPoint* pTwin = AddPoint(2, 600, 600);
    pA->m_iLeftID = 2;
    pA->m_iStraightID = 99; // nobody carries it
    pB->m_bIsBusAccessPoint = 1;
    pB->m_bIsSpawnPoint = 1;
    pB->m_bCanBeUsedByPassengers = 1;
    PlaceAll();
    EXPECT_EQ(pA->m_pLeft, pB);
    EXPECT_EQ(pA->m_pStraight, nullptr);
    EXPECT_EQ(pB->m_bIsSpawnPoint, 0); // a front door never spawns
    const Sector* pWest = SectorManager::Instance().GetSector(0);
    const Sector* pEast = SectorManager::Instance().GetSector(1);
    EXPECT_EQ(pWest->GetAllPoints(), (std::vector<PathPoint*>{pA, pTwin}));
    EXPECT_EQ(pEast->GetAllPoints(), std::vector<PathPoint*>{pB});
    // A car point without the buses-only or no-trucks mark counts for cars, buses and trucks
    // alike. pB was added without car use, so its sector has passengers alone.
    EXPECT_EQ(pWest->m_iKindFlags, Sector::HAS_CAR | Sector::HAS_BUS | Sector::HAS_TRUCK);
    EXPECT_EQ(pEast->m_iKindFlags, Sector::HAS_PASSENGER);
    EXPECT_EQ(SectorManager::Instance().m_iPlacedPoints, 3);
}

TEST_F(PathFileTest, ClearingTheNetworkEmptiesTheStopListAndTheSectors)
{
    BuildGrid(1, 1);
    ProvideNetwork(FileOf({PointRecord(4, 2, 1), PointRecord(4, 1, 2)}));
    ASSERT_TRUE(PathManager::Instance().LoadPathSystem());
    EXPECT_EQ(StopCount(), 2u);
    // The points, the stop list and the sectors' lists are three separate places that refer to the
    // same objects. Clearing one without the others would leave pointers to points that are gone.
    PathManager::ClearPoints(PathManager::Instance().m_Points);
    EXPECT_TRUE(PathManager::Instance().m_Points.empty());
    EXPECT_EQ(StopCount(), 0u);
    EXPECT_TRUE(SectorManager::Instance().GetSector(0)->GetAllPoints().empty());
    // The kind flags are gathered from the points of a sector, so they have to fall back to 0
    // along with the list.
    EXPECT_EQ(SectorManager::Instance().GetSector(0)->m_iKindFlags, 0);
}

TEST_F(PathFileTest, NothingIsSavedWhenTheFileCannotBeCreated)
{
    // No Data\Routes\AIPathSystem folder to write into.
    int iConnected = -7, iSaved = -7, iStops = -7, iValid = -7;
    PathManager::Instance().SavePathSystem(iConnected, iSaved, iStops, iValid);
    EXPECT_EQ(iSaved, 0);
    EXPECT_EQ(iConnected, 0);
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Couldn't create file!"), 1);
}

class StraightPairTest : public PathTest
{
protected:
    // A node with out id n leads straight to a node with in id n, and 0 means no pair on that
    // side. If 0 counted as an id, the chain below would also join its tail to its head and give
    // three connections instead of two.
    static PathNode* Node(int iOut, int iIn)
    {
        const float position[3] = {0, 0, 0};
        const std::string properties = "m_iStraightConnectionOut=" + std::to_string(iOut) +
                                       ";m_iStraightConnectionIn=" + std::to_string(iIn);
        return static_cast<PathNode*>(
            VisEntityManager::Instance().CreateEntity("PathNode", position, nullptr, properties.c_str()));
    }
    void SetUp() override
    {
        PathTest::SetUp();
        // ConnectStraightPairs empties the lists of waiting nodes, as the chain test checks.
        // Calling it here keeps nodes noted earlier out of the counts of this test.
        PathManager::Instance().ConnectStraightPairs();
    }
};

TEST_F(StraightPairTest, AChainConnectsWhicheverOfItsNodesWasReadFirst)
{
    // The second pass creates B before A, so B's in id is noted before the matching out id exists.
    // The links must be the same, since pairing happens after the nodes have been read.
    for (bool bHeadFirst : {true, false}) {
        SCOPED_TRACE(bHeadFirst ? "head first" : "middle first");
        PathNode* pA = bHeadFirst ? Node(1, 0) : nullptr;
        PathNode* pB = Node(2, 1);
        if (!bHeadFirst)
            pA = Node(1, 0);
        PathNode* pC = Node(0, 2);
        EXPECT_EQ(PathManager::Instance().ConnectStraightPairs(), 2);
        EXPECT_EQ(pA->GetStraight(), pB);
        EXPECT_EQ(pB->GetStraight(), pC);
        EXPECT_EQ(pB->GetPairBackLink(), pA);
        EXPECT_EQ(pC->GetPairBackLink(), pB);
        EXPECT_TRUE(PathManager::Instance().GetPairOutNodes().empty());
        EXPECT_TRUE(PathManager::Instance().GetPairInNodes().empty());
        // Without this the nodes of the first pass would still exist, with the same ids, during
        // the second.
        VisEntityManager::Instance().RemoveAll();
    }
}

TEST_F(StraightPairTest, TwoNodesWithOneOutIdBothLeadToTheFirstMatchingNode)
{
    PathNode* pOut1 = Node(5, 0);
    PathNode* pIn = Node(0, 5);
    PathNode* pOut2 = Node(5, 0);
    PathNode* pLaterIn = Node(0, 5);
    PathNode* pLonely = Node(6, 0);
    // Connections are counted per out node that finds a partner: pOut1 and pOut2 make two, and
    // pLonely, whose id 6 nobody takes in, adds none. pLaterIn also carries 5 but comes after pIn
    // and stays without a link.
    EXPECT_EQ(PathManager::Instance().ConnectStraightPairs(), 2);
    EXPECT_EQ(pOut1->GetStraight(), pIn);
    EXPECT_EQ(pOut2->GetStraight(), pIn);
    EXPECT_EQ(pLaterIn->GetPairBackLink(), nullptr);
    EXPECT_EQ(pLonely->GetStraight(), nullptr);
}

class SpawnRuleTest : public PathTest
{
};

TEST_F(SpawnRuleTest, StopsDoorsAndRearDoorWaypointsNeverSpawn)
{
    // The waypoint column needs two special values: -2 creates no stop component, while -1 creates
    // one whose waypoint is unset, and that one still counts as a bus stop. Waypoint 2001 makes a
    // rear door and outranks the node's own bus stop mark.
    const struct
    {
        const char* szName;
        const char* szProperties;
        int iWaypoint; // -2: no stop component
        int bSpawn, bBusStop, bExit;
    } cases[] = {
        {"a plain node", "", -2, 1, 0, 0},
        {"a plain node marked no spawn", "m_bIsSpawnPoint=FALSE", -2, 0, 0, 0},
        {"a vehicle stop point", "m_bIsStopPoint=TRUE", -2, 1, 0, 0},
        {"a bus stop point", "m_bIsBusStopPoint=TRUE", -2, 0, 1, 0},
        {"a front door", "m_bIsBusAccessPoint=TRUE", -2, 0, 0, 0},
        {"a rear door", "m_bIsBusExitPoint=TRUE", -2, 0, 0, 1},
        {"waypoint 2000", "", 2000, 0, 1, 0},
        {"waypoint 2001", "", 2001, 0, 0, 1},
        {"waypoint 2001 on a stop point", "m_bIsBusStopPoint=TRUE", 2001, 0, 0, 1},
        {"an unset waypoint", "", -1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        const float position[3] = {0, 0, 0};
        auto* pNode = static_cast<PathNode*>(
            VisEntityManager::Instance().CreateEntity("PathNode", position, nullptr, c.szProperties));
        // What the scene gave is what the converter sees, whatever the read rules did.
        pNode->SetVariablesByString(c.szProperties);
        if (c.iWaypoint != -2) {
            auto* pStop = new BusStopComponent;
            pStop->m_iWaypointID = c.iWaypoint;
            pStop->m_iStopType = BusStopComponent::STOP_STREETCAR;
            pNode->AddComponent(pStop);
        }
        PathPoint point;
        point.InitFromNode(*pNode);
        EXPECT_EQ(point.m_bIsSpawnPoint, c.bSpawn);
        EXPECT_EQ(point.m_bIsBusStopPoint, c.bBusStop);
        EXPECT_EQ(point.m_bIsBusExitPoint, c.bExit);
        // A stop record follows from the component, not from the bus stop flag. A node merely
        // marked as a bus stop point gets none, while a rear door waypoint does get one.
        ASSERT_EQ(point.m_pBusStop != nullptr, c.iWaypoint != -2);
        if (point.m_pBusStop) {
            EXPECT_EQ(point.m_pBusStop->m_iWaypointID, c.iWaypoint);
            EXPECT_EQ(point.m_pBusStop->m_iStopType, BusStopComponent::STOP_STREETCAR);
        }
        EXPECT_TRUE(
            ComponentManager::Instance().m_BusStops.empty()); // the converter's records never enter the list
    }
}

// A light standing in for the traffic lights: only its control source and its unique id count.
class FixtureLight : public TrafficController
{
public:
    explicit FixtureLight(uint64_t iID)
    {
        SetUniqueID(iID);
        InitFunction();
    }
    // Links this light's source to the control target of the node. One light can control several
    // nodes, and a node can be linked from several lights.
    void Control(PathNode* pNode)
    {
        GetControlPathSource()->LinkTo(pNode->GetTrigger(PathNode::CONTROL_PATH_TARGET));
    }
};

TEST_F(SpawnRuleTest, ThePointOfANodeCarriesTheIdsOfTheLightsThatControlItInSectorOrder)
{
    BuildGrid(2, 1);
    const float position[3] = {0, 0, 0};
    auto* pNode = static_cast<PathNode*>(VisEntityManager::Instance().CreateEntity("PathNode", position));
    auto* pOther = static_cast<PathNode*>(VisEntityManager::Instance().CreateEntity("PathNode", position));
    // The ids and the linking order are set against each other: east is linked to pNode first, but
    // west sits in sector 0 and so comes first in the result. The light called elsewhere shares
    // that sector yet controls pOther alone, so pNode's list must not contain it.
    FixtureLight east(0x5000000000000002), west(0x5000000000000001), elsewhere(0x5000000000000003);
    east.Control(pNode);
    west.Control(pOther);
    west.Control(pNode);
    elsewhere.Control(pOther);
    SectorManager::Instance().GetSector(1)->AddTrafficController(&east);
    SectorManager::Instance().GetSector(0)->AddTrafficController(&west);
    SectorManager::Instance().GetSector(0)->AddTrafficController(&elsewhere);
    PathPoint point;
    point.InitFromNode(*pNode);
    EXPECT_EQ(point.m_TrafficLights, (std::vector<uint64_t>{0x5000000000000001, 0x5000000000000002}));
    std::vector<TrafficController*> lights;
    EXPECT_TRUE(PathManager::CollectTrafficControllers(*pOther, lights));
    // Within one sector the lights keep the order in which they were added.
    EXPECT_EQ(lights, (std::vector<TrafficController*>{&west, &elsewhere}));
    for (int i = 0; i < 2; ++i)
        for (TrafficController* pLight : SectorManager::Instance().GetSector(i)->GetTrafficControllers())
            SectorManager::Instance().GetSector(i)->RemoveTrafficController(pLight);
}

TEST_F(SpawnRuleTest, ThePointNamesTheZoneThatHoldsItsNodeByItsBareFileName)
{
    std::filesystem::create_directories(m_dir / "world/Zones");
    std::ofstream(m_dir / "world/Zones/Block_A.vzone")
        << "<zone><shape class=\"PathNode\"><property name=\"ObjectKey\" value=\"inZone\" />"
           "<property name=\"UniqueID\" value=\"77\" /></shape></zone>";
    const float vMin[3] = {0, 0, 0}, vMax[3] = {100, 100, 100};
    auto* pZone = new VisZoneResource_cl("\\Zones\\Block_A.vzone", VisBoundingBox(vMin, vMax));
    VisZoneResourceManager::Instance().AddZone(pZone);
    // The node exists as an entity after the zone has been loaded, so the lookup by key has to
    // come after this.
    ASSERT_TRUE(pZone->EnsureLoaded());
    const auto* pNode = static_cast<PathNode*>(VisEntityManager::Instance().FindEntityByKey("inZone"));
    ASSERT_NE(pNode, nullptr);
    PathPoint point;
    point.InitFromNode(*pNode);
    // Folder and extension are dropped: \Zones\Block_A.vzone becomes Block_A. The object key turns
    // into the point's name and the unique id into its node id.
    EXPECT_EQ(point.m_szZone, "Block_A");
    EXPECT_EQ(point.m_iNodeID, 77u);
    EXPECT_EQ(point.m_szName, "inZone");
    VisZoneResourceManager::Instance().RemoveAllZones();
}

class NodeSceneTest : public PathFileTest
{
protected:
    void SetUp() override
    {
        PathFileTest::SetUp();
        VFileManager::Instance().AddDataDirectory(SOLVARA_FIXTURES);
        // Empties the waiting lists before the scene is read, so that the pairs found afterwards
        // come from this scene.
        PathManager::Instance().ConnectStraightPairs();
        ASSERT_TRUE(VisWorld::LoadWorld("paths\\Nodes.vscene")) << VisWorld::GetLastError();
        // The waypoints are set before the think functions run and before a test converts the
        // nodes, since they decide between bus stop (2000) and rear door (2001). A fatal failure
        // in here makes the test framework skip the test body.
        SetWaypoint("C", 2000);
        SetWaypoint("D", 2001);
        VisEntityManager::Instance().RunThinkFunctions();
    }
    static void SetWaypoint(const char* szKey, int iWaypoint)
    {
        VisBaseEntity_cl* pNode = VisEntityManager::Instance().FindEntityByKey(szKey);
        ASSERT_NE(pNode, nullptr);
        pNode->FindComponent<BusStopComponent>()->m_iWaypointID = iWaypoint;
    }
    // Returns the first point of that name, or null. The point belongs to PathManager, so the
    // pointer must not be used after the network has been loaded again or cleared.
    static const PathPoint* Point(const char* szName)
    {
        for (const PathPoint* pPoint : PathManager::Instance().m_Points)
            if (pPoint->m_szName == szName)
                return pPoint;
        return nullptr;
    }
};

TEST_F(NodeSceneTest, TheSceneReadsItsNodesWithTheirPairsAndSpawnFlags)
{
    const PathNode* pC = static_cast<PathNode*>(VisEntityManager::Instance().FindEntityByKey("C"));
    EXPECT_EQ(pC->m_bIsSpawnPoint, 1); // FALSE in the scene
    // The pair is noted while the scene is read but not yet connected: one node waits with an out
    // id and C with the matching in id. Saving connects them.
    EXPECT_EQ(PathManager::Instance().GetPairOutNodes().size(), 1u);
    EXPECT_EQ(PathManager::Instance().GetPairInNodes(), std::vector<PathNode*>{const_cast<PathNode*>(pC)});
}

TEST_F(NodeSceneTest, TheWriterTurnsTheNodesIntoAFileTheReaderAndTheToolAgreeOn)
{
    // The writer does not create the folder itself, so without this the save would end in the
    // warning that NothingIsSavedWhenTheFileCannotBeCreated expects.
    MakeNetworkFolder();
    int iConnected = 0, iSaved = 0, iStops = 0, iValid = 0;
    PathManager::Instance().SavePathSystem(iConnected, iSaved, iStops, iValid);
    // This is the link from B to C, made from the pair ids during the save. The link from A to B
    // is not part of the count.
    EXPECT_EQ(iConnected, 1);
    EXPECT_EQ(iSaved, 5);
    EXPECT_EQ(iStops, 1); // D's waypoint makes it a rear door
    EXPECT_EQ(iValid, 1);
    // The records made for writing stay out of the stop list; it fills when the file is loaded.
    EXPECT_TRUE(ComponentManager::Instance().m_BusStops.empty());

    ASSERT_TRUE(PathManager::Instance().LoadPathSystem());
    ASSERT_EQ(PathManager::Instance().m_Points.size(), 5u);
    const PathPoint* pA = Point("A");
    const PathPoint* pB = Point("B");
    const PathPoint* pC = Point("C");
    const PathPoint* pD = Point("D");
    const PathPoint* pE = Point("E");
    ASSERT_TRUE(pA && pB && pC && pD && pE);
    // Ids are given out from 0 in the order of the nodes, so A to E become 0 to 4. They are
    // separate from the node ids: A has id 0 but node id 1.
    EXPECT_EQ(pA->m_iID, 0);
    EXPECT_EQ(pA->m_pStraight, pB);
    EXPECT_EQ(pA->m_pLeft, pC); // not D, its second link
    EXPECT_EQ(pB->m_pStraight, pC);
    EXPECT_EQ(pD->m_pRight, pE);
    EXPECT_EQ(pA->m_fSpeedLimit, 30.0f);
    EXPECT_EQ(pA->m_bNoTrucks, 1);
    EXPECT_EQ(pA->m_iNodeID, 1u);
    EXPECT_EQ(pA->m_vPosition[0], 1000.0f);
    EXPECT_EQ(pD->m_iCableCarLine, 3);
    EXPECT_EQ(Describe(*pC), "2 -1 -1 -1 100000 busstop 2000:0 -");
    // Reads as id 3, no left, right to 4 (E), no straight, passengers alone, rear door, waypoint
    // 2001 of type 0, no lights.
    EXPECT_EQ(Describe(*pD), "3 -1 4 -1 001000 exit 2001:0 -");
    EXPECT_EQ(Describe(*pE), "4 -1 -1 -1 001000 access - -");
    // Two here against the one counted while saving: D is a rear door and not a bus stop, but its
    // stop record is written and listed all the same.
    EXPECT_EQ(ComponentManager::Instance().m_BusStops.size(), 2u);

    int iCode = -1;
    const std::string listed = RunTool("--check " + NetworkFile(), m_dir / "check.txt", iCode);
    EXPECT_EQ(iCode, 0);
    EXPECT_EQ(listed, DescribeNetwork());
}

TEST_F(PathFileTest, AFileTheToolWritesFromADescriptionReadsAsDescribed)
{
    MakeNetworkFolder();
    // Each part starts with the id and the position, and the last point is written as a version 1
    // record, so one file mixes record versions. The single quotes added below keep the shell from
    // splitting the text at its spaces and semicolons.
    const std::string description = "0 0 0 0 car spawn S=1 L=2 light=0x5000000000000001;"
                                    "1 100 0 0 car busonly critical R=0 waypoint=1000:2 busstop;"
                                    "2 0 100 0 ped pass access name=Door zone=Zone_0_0 node=0x42;"
                                    "3 5 5 0 trolley version=1";
    int iCode = -1;
    RunTool("--describe '" + description + "' " + NetworkFile(), m_dir / "describe.txt", iCode);
    ASSERT_EQ(iCode, 0);
    ASSERT_TRUE(PathManager::Instance().LoadPathSystem());
    // The file is read twice, by the game and by the tool that wrote it, and the two listings must
    // be equal. The checks that follow compare with the description itself, including name and
    // node id, which the listing does not show.
    const std::string listed = RunTool("--check " + NetworkFile(), m_dir / "check.txt", iCode);
    EXPECT_EQ(iCode, 0);
    EXPECT_EQ(listed, DescribeNetwork());
    const std::vector<PathPoint*>& points = PathManager::Instance().m_Points;
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0]->m_pLeft, points[2]);
    EXPECT_EQ(points[2]->m_szName, "Door");
    EXPECT_EQ(points[2]->m_iNodeID, 0x42u);
    EXPECT_EQ(points[1]->m_pBusStop->m_iStopType, 2);
}

TEST_F(PathFileTest, TheToolRefusesAFileItCannotTrust)
{
    const std::string good = FileOf({PointRecord(4, 2, 1)});
    for (const std::string& bytes :
         {good.substr(0, good.size() - 1), good + "x", FileOf({PointRecord(4, 0, 1)}, 7)}) {
        ProvideNetwork(bytes);
        int iCode = -1;
        RunTool("--check " + NetworkFile(), m_dir / "check.txt", iCode);
        EXPECT_EQ(iCode, 1);
    }
    // A successor nobody carries is reported too (the game leaves it null).
    ProvideNetwork(good);
    int iCode = -1;
    RunTool("--check " + NetworkFile(), m_dir / "check.txt", iCode);
    EXPECT_EQ(iCode, 1);
}

} // namespace
