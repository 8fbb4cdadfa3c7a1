/*
 * Checks how a route network is read from its route file and point file, cached, searched and
 * drawn. Most of the work goes through GetOrLoad, which returns the same object for the same path,
 * and the tests then compare its tracks, switches and lines with the known contents of small
 * fixture files. Damaged files must still give a usable network, so those tests check the message
 * logged as well as what was kept. Tracks and switches are numbered from 1, while points, routes
 * and the lines vector count from 0.
 */
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game_vehicles/RouteTestSupport.h"
#include "support/TempDir.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

constexpr float FLOAT_MAX = std::numeric_limits<float>::max();

// Lists the counts in track order, with 0 for a track that got no points, so one comparison shows
// both which tracks were filled and that no other track was added.
std::vector<int> PointCounts(const RouteSystem& system)
{
    std::vector<int> counts;
    for (const auto& pTrack : system.tracks)
        counts.push_back(pTrack->GetPointCount());
    return counts;
}

using RouteSystemTest = RouteTest;

TEST_F(RouteSystemTest, ReadsTracksSwitchesAndLinesWithTheirPoints)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml");
    ASSERT_NE(pSystem, nullptr);
    EXPECT_EQ(pSystem->routeFile, "Small.points");
    EXPECT_EQ(pSystem->pointSetName, "Small");
    EXPECT_FALSE(pSystem->closed);
    ASSERT_EQ(pSystem->GetTrackCount(), 4);
    const RouteTrack& a = *pSystem->GetTrack(1);
    EXPECT_EQ(a.name, "A");
    EXPECT_EQ(a.id, 11u);
    EXPECT_EQ(a.nextLeft, 2);
    EXPECT_EQ(a.nextRight, 3);
    // Track numbers start at 1, which leaves 0 free to mean that there is no neighbour;
    // GetTrack(0) gives null.
    EXPECT_EQ(a.prevLeft, 0);
    EXPECT_EQ(a.switchID, 1u);
    EXPECT_EQ(a.system, pSystem);
    EXPECT_EQ(PointCounts(*pSystem), (std::vector<int>{5, 5, 5, 0})); // "Unfilled" is not in the point file
    EXPECT_EQ(a.points[1], glm::vec4(250, 0, 0, 1));
    // The box spans the points of all filled tracks together; the unfilled track adds nothing to
    // it.
    EXPECT_EQ(pSystem->boundsMin, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(pSystem->boundsMax, glm::vec4(2000, 1000, 0, 1));

    ASSERT_EQ(pSystem->GetSwitchCount(), 2);
    const RouteSwitch& first = *pSystem->GetSwitch(1);
    EXPECT_EQ(first.state, RouteSwitch::STATE_RIGHT); // no initial state given
    EXPECT_EQ(first.inTrack, 1);
    // The state is applied to the tracks while loading: a switch at right closes its left branch,
    // track 2, before any frame has run.
    EXPECT_TRUE(pSystem->GetTrack(2)->closedBySwitch);
    EXPECT_FALSE(pSystem->GetTrack(3)->closedBySwitch);
    EXPECT_EQ(pSystem->GetSwitch(2)->state, RouteSwitch::STATE_LEFT);

    ASSERT_EQ(pSystem->lines.size(), 2u);
    const RouteLine& line = *pSystem->FindLine("Small");
    EXPECT_EQ(line.GetName(), "Small");
    EXPECT_EQ(line.system, pSystem);
    EXPECT_EQ(line.startTrack[0], 1);
    EXPECT_EQ(line.nextTrack[0], 2);
    EXPECT_EQ(line.startTrack[1], 2);
    EXPECT_EQ(line.nextTrack[1], 1);
    // Route 2 gives no start point, change mode or angle: it keeps route 1's.
    EXPECT_EQ(line.startPoint[0], 1);
    EXPECT_EQ(line.startPoint[1], 1);
    EXPECT_FALSE(line.changeModeIsAngle[0]);
    EXPECT_FALSE(line.changeModeIsAngle[1]);
    EXPECT_EQ(line.targetAngle[1], 90.0f);
    EXPECT_EQ(line.alignmentSpeed, 3.0f); // one value, route 2's
    ASSERT_EQ(line.switchStates[0].size(), 1u);
    EXPECT_EQ(line.switchStates[0][0].id, 1);
    EXPECT_EQ(line.switchStates[0][0].state, RouteSwitch::STATE_LEFT);
    EXPECT_EQ(line.switchStates[1][0].state, RouteSwitch::STATE_RIGHT);
    EXPECT_TRUE(pSystem->FindLine("Stray")->changeModeIsAngle[0]); // no change mode at all
    EXPECT_TRUE(m_log.All().empty());
}

TEST_F(RouteSystemTest, ABadPointFileKeepsTheTracksReadWholeAndSaysWhy)
{
    // A point count that cannot be right, or is larger than the file can supply, ends the reading:
    // track A keeps its 5 points, and B and C stay empty. A track count that is too high does no
    // such harm, because the three tracks present are read before the file ends. An unknown track
    // name costs no other track its points. Each warning text is only the beginning of the
    // message.
    const struct
    {
        const char* file;
        std::vector<int> points;
        const char* warning;
    } cases[] = {
        {"Truncated.xml",
         {5, 0, 0, 0},
         "Route point file - track \"B\" has 5 points, more than the file holds"},
        {"NegativeCount.xml", {5, 0, 0, 0}, "Route point file - track \"B\" has -3 points"},
        {"HugeCount.xml", {5, 0, 0, 0}, "Route point file - track \"B\" has 2147483647 points"},
        {"HugeTrackCount.xml", {5, 5, 5, 0}, "Route point file ends after 3 of 4294967295 tracks"},
        {"UnknownTrack.xml", {5, 5, 5, 0}, "Route point file - no track named \"Nowhere\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        m_log.Clear();
        const RouteSystem* pSystem = RouteSystem::GetOrLoad(c.file);
        EXPECT_EQ(PointCounts(*pSystem), c.points);
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, c.warning), 1);
        // Together with the check above this means that the expected warning is the one and only
        // message.
        EXPECT_EQ(m_log.All().size(), 1u);
        EXPECT_EQ(pSystem->GetSwitchCount(), 2); // the rest of the route file is still read
        EXPECT_EQ(pSystem->lines.size(), 2u);
    }
}

TEST_F(RouteSystemTest, ANameFillingItsWholeFieldIsReadWithinIt)
{
    // A name of 256 letters leaves no room in its field for an ending zero, so reading up to a
    // zero would run on into the data behind it. That track 1 still gets its 5 points shows that
    // the name was matched and that the reading went on at the right place.
    const RouteSystem* pSystem = RouteSystem::GetOrLoad("LongName.xml");
    EXPECT_EQ(pSystem->GetTrack(1)->name, std::string(256, 'N'));
    EXPECT_EQ(PointCounts(*pSystem), (std::vector<int>{5, 5, 5, 0}));
    EXPECT_TRUE(m_log.All().empty());
}

TEST_F(RouteSystemTest, ACountAboveTheChildrenStopsAtTheLastChild)
{
    const RouteSystem* pSystem = RouteSystem::GetOrLoad("ShortLists.xml");
    EXPECT_EQ(pSystem->GetTrackCount(), 4);
    EXPECT_EQ(pSystem->GetSwitchCount(), 2);
    ASSERT_EQ(pSystem->lines.size(), 3u);
    EXPECT_EQ(pSystem->lines[0]->switchStates[0].size(), 1u);
    EXPECT_EQ(PointCounts(*pSystem), (std::vector<int>{5, 5, 5, 0}));
    // Each of the four lists claims more children than it has, and each is reported once by its
    // own name, while the children that do exist are kept.
    for (const char* list : {"tracks", "switches", "lines", "switchstates"})
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning,
                                          std::string("Route system file - \"") + list + "\" counts"),
                  1)
            << list;
}

TEST_F(RouteSystemTest, ALineWithoutItsSecondRouteKeepsTheFirstRoutesValues)
{
    const RouteLine& half = *RouteSystem::GetOrLoad("ShortLists.xml")->FindLine("Half");
    EXPECT_EQ(half.startTrack[1], 3);
    EXPECT_EQ(half.startPoint[1], 2);
    // The start values are taken over from the first route, but its switch states are not, so the
    // second route of this line sets no switch.
    EXPECT_TRUE(half.switchStates[1].empty());
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning,
                                      "Route system file - line \"Half\" has no \"route2\""),
              1);
}

TEST_F(RouteSystemTest, AMissingRouteFileLeavesAnEmptyNetworkCached)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Routes\\Nowhere.xml");
    ASSERT_NE(pSystem, nullptr);
    EXPECT_EQ(pSystem->GetTrackCount(), 0);
    EXPECT_EQ(pSystem->FindNearestTrack(glm::vec4(0, 0, 0, 1)), nullptr);
    // With no points read, the box is inside out: the minimum is at the largest float and the
    // maximum at the lowest. A first point would therefore replace both, and minimum above maximum
    // marks an empty network.
    EXPECT_EQ(pSystem->boundsMin, glm::vec4(FLOAT_MAX, FLOAT_MAX, FLOAT_MAX, 1));
    EXPECT_EQ(pSystem->boundsMax, glm::vec4(-FLOAT_MAX, -FLOAT_MAX, -FLOAT_MAX, 1));
    // The empty network is cached like any other, so asking again gives the same object and does
    // not try the file a second time. The single message counted below depends on that.
    EXPECT_EQ(RouteSystem::GetOrLoad("Routes\\Nowhere.xml"), pSystem);
    EXPECT_EQ(
        m_log.CountStartingWith(VMessageLevel::System, "Route system file cannot open: Routes\\Nowhere.xml"),
        1);
    EXPECT_EQ(m_log.All().size(), 1u);
}

TEST_F(RouteSystemTest, AMissingPointFileIsSilent)
{
    // A data folder with the network and not its point file.
    const TempDir data;
    std::filesystem::copy_file(std::string(SOLVARA_FIXTURES) + "/routes/Small.xml", data / "Small.xml");
    // The usual data folders have to go first, or the point file would still be found there.
    VFileManager::Instance().RemoveAllDataDirectories();
    VFileManager::Instance().AddDataDirectory(data.Path());
    const RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml");
    EXPECT_EQ(pSystem->GetTrackCount(), 4);
    // The tracks come from the route file and exist without points; only the point lists stay
    // empty.
    EXPECT_EQ(PointCounts(*pSystem), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(m_log.All().empty());
}

TEST_F(RouteSystemTest, TheCacheIsKeyedByTheExactPath)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml");
    // The switch loads at right, so left serves as a mark that reading the file again would wipe
    // out.
    pSystem->GetSwitch(1)->SetState(RouteSwitch::STATE_LEFT);
    EXPECT_EQ(RouteSystem::GetOrLoad("Small.xml"), pSystem);
    EXPECT_EQ(pSystem->GetSwitch(1)->state, RouteSwitch::STATE_LEFT); // not read again
    // The file is found under this spelling too, as its four tracks show, but the cache compares
    // the path letter by letter. The result is a second network with its own tracks and switches.
    RouteSystem* pOtherCase = RouteSystem::GetOrLoad("small.xml");
    EXPECT_NE(pOtherCase, pSystem);
    EXPECT_EQ(pOtherCase->GetTrackCount(), 4);
    EXPECT_EQ(RouteSystem::GetLoaded().size(), 2u);
}

TEST_F(RouteSystemTest, LoadingAgainReadsThePointsAndResetsTheSwitchesAddingNothing)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml");
    RouteTrack* pTrack = pSystem->GetTrack(2);
    // Spoils the track and turns both switches away from their initial states, so that each value
    // checked after the load must come from the files.
    pTrack->points.assign(2, glm::vec4(7, 7, 7, 1));
    pSystem->GetSwitch(1)->SetState(RouteSwitch::STATE_LEFT);
    pSystem->GetSwitch(2)->SetState(RouteSwitch::STATE_RIGHT);

    pSystem->Load();
    EXPECT_EQ(pSystem->GetTrackCount(), 4);
    EXPECT_EQ(pSystem->GetSwitchCount(), 2);
    EXPECT_EQ(pSystem->lines.size(), 2u);
    // The track object is reused and only its contents are replaced, so a pointer taken before the
    // load still leads to the same track.
    EXPECT_EQ(pSystem->GetTrack(2), pTrack);
    EXPECT_EQ(PointCounts(*pSystem), (std::vector<int>{5, 5, 5, 0}));
    EXPECT_EQ(pTrack->points[0], glm::vec4(1000, 0, 0, 1));
    EXPECT_EQ(pSystem->GetSwitch(1)->state, RouteSwitch::STATE_RIGHT);
    EXPECT_EQ(pSystem->GetSwitch(2)->state, RouteSwitch::STATE_LEFT);
    // Switch 1 at left had opened track 2; going back to right closes it again, so the flags
    // follow the reset as well.
    EXPECT_TRUE(pTrack->closedBySwitch);
}

TEST_F(RouteSystemTest, ApplySwitchStatesPassesOverIdsNamingNoSwitch)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml");
    const RouteLine& small = *pSystem->FindLine("Small");
    small.ApplySwitchStates(0);
    EXPECT_EQ(pSystem->GetSwitch(1)->state, RouteSwitch::STATE_LEFT);
    small.ApplySwitchStates(1);
    EXPECT_EQ(pSystem->GetSwitch(1)->state, RouteSwitch::STATE_RIGHT);

    const RouteLine& stray = *pSystem->FindLine("Stray"); // ids 0, 3, -1 and 2000000000
    // None of these ids may reach a switch that exists, so switch 1 stays at right, where the line
    // above left it, and switch 2 stays at its initial left.
    stray.ApplySwitchStates(0);
    stray.ApplySwitchStates(1);
    EXPECT_EQ(pSystem->GetSwitch(1)->state, RouteSwitch::STATE_RIGHT);
    EXPECT_EQ(pSystem->GetSwitch(2)->state, RouteSwitch::STATE_LEFT);
}

TEST_F(RouteSystemTest, FindsTracksAndLinesByExactName)
{
    const RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml");
    EXPECT_EQ(pSystem->FindTrack("C"), pSystem->GetTrack(3));
    EXPECT_EQ(pSystem->FindTrack("c"), nullptr);
    EXPECT_EQ(pSystem->FindTrack(""), nullptr);
    EXPECT_EQ(pSystem->FindLine("Stray"), pSystem->lines[1].get());
    EXPECT_EQ(pSystem->FindLine("small"), nullptr);
    EXPECT_EQ(pSystem->GetTrack(0), nullptr);
    EXPECT_EQ(pSystem->GetTrack(5), nullptr);
    // Track 4 does exist, but it has no points, and this getter treats such a track as missing.
    // GetTrack checks the number alone and accepts 1 to 4.
    EXPECT_EQ(pSystem->GetTrackWithPoints(4), nullptr);
    EXPECT_EQ(pSystem->GetSwitch(3), nullptr);
}

TEST_F(RouteSystemTest, FindsTheNearestTrackAndPoint)
{
    const RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml");
    EXPECT_EQ(pSystem->FindNearestTrack(glm::vec4(1900, 30, 0, 1)), pSystem->GetTrack(2));
    // This place is both the last point of track 1 and the first point of track 2.
    EXPECT_EQ(pSystem->FindNearestTrack(glm::vec4(1000, 0, 0, 1)), pSystem->GetTrack(1)); // a tie: the first
    // The search has a limited reach, so a far position gives no track at all instead of the least
    // distant one.
    EXPECT_EQ(pSystem->FindNearestTrack(glm::vec4(5e6f, 0, 0, 1)), nullptr);

    // The points are 250 apart. From x = 760 point 3 at 750 is nearest. At x = 750 the position is
    // on point 3 itself, which is passed over; points 2 and 4 are both 250 away, and the lower
    // number wins. Out of reach, only the first and the last point are compared.
    const RouteTrack& a = *pSystem->GetTrack(1); // x = 0, 250, ..., 1000
    const struct
    {
        glm::vec4 position;
        int nearest;
    } cases[] = {
        {{760, 10, 0, 1}, 3},  {{750, 0, 0, 1}, 2}, // on point 3: the nearest other point, the first of a tie
        {{0, 0, 0, 1}, 1},                          // on point 0
        {{-5e6f, 0, 0, 1}, 0},                      // nothing within reach: point 0 is nearer than the last
        {{5e6f, 0, 0, 1}, 4},                       // the last is nearer
    };
    for (const auto& c : cases)
        EXPECT_EQ(a.FindNearestPoint(c.position), c.nearest) << c.position.x;
}

struct DrawnTrack
{
    size_t lines;
    VColorRef colour;
};

TEST_F(RouteSystemTest, DebugDrawingShowsEachTrackOfTheNetworksThatAskForIt)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml");
    VisDebugDraw& draw = VisDebugDraw::Instance();
    // The drawer is one object shared by the whole program, so lines left from earlier would spoil
    // the counts.
    draw.Clear();
    RouteSystem::DebugDrawAll();
    EXPECT_TRUE(draw.GetLines().empty());

    pSystem->debugDraw = true;
    RouteSystem::DebugDrawAll();
    // Per segment a line back from the next point and a red tick; B is closed by its switch.
    ASSERT_EQ(draw.GetLines().size(), 3u * 4 * 2);
    // The first segment of A runs from x = 0 to x = 250. It is drawn from its far end back to its
    // start, 50 above the track, in green because A is open.
    const VisDebugDraw::Line& first = draw.GetLines()[0];
    EXPECT_EQ(first.from, (std::array<float, 3>{250, 0, 50}));
    EXPECT_EQ(first.to, (std::array<float, 3>{0, 0, 50}));
    EXPECT_EQ(first.color, VColorRef(0, 255, 0));
    // The tick stands at the start of the segment and rises 30 from the height of the line, from
    // 50 to 80.
    const VisDebugDraw::Line& tick = draw.GetLines()[1];
    EXPECT_EQ(tick.from, (std::array<float, 3>{0, 0, 50}));
    EXPECT_EQ(tick.to, (std::array<float, 3>{0, 0, 80}));
    EXPECT_EQ(tick.color, VColorRef(255, 0, 0));
    // A has 4 segments of 2 lines each, which fill entries 0 to 7, so entry 8 is the first line of
    // B, in the blue of a closed track.
    EXPECT_EQ(draw.GetLines()[8].color, VColorRef(0, 0, 255));
    ASSERT_EQ(draw.GetTexts().size(), 3u); // the unfilled track has no middle point
    // The label is the id of the track, not its number, and stands at the middle one of the 5
    // points, which for A is at x = 500.
    EXPECT_EQ(draw.GetTexts()[0].text, "11");
    EXPECT_EQ(draw.GetTexts()[0].position, (std::array<float, 3>{500, 0, 50}));

    // Within a distance only the segments starting near the camera.
    draw.Clear();
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0, 0, 0);
    // The segments of A start at x = 0, 250, 500 and 750. Only the first two start within 300 of
    // the camera, and B starts at 1000, so 2 segments with 2 lines each remain.
    pSystem->debugDrawDistance = 300;
    RouteSystem::DebugDrawAll();
    EXPECT_EQ(draw.GetLines().size(), 2u * 2);
    draw.Clear();
}

} // namespace
