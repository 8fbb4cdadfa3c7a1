/*
 * Drives a cursor over small hand-made track networks and checks its place, the point it heads for
 * and the track it is on. The tests add tracks to a route system, place the cursor with Init, move
 * it with Advance and turn it with SetDirection; driving back takes both a direction of -1 and
 * negative steps. Tracks name their neighbours by number, counted from 1 in the order they were
 * added, with 0 for none, so the order of the calls that add them matters. Points mostly lie 100
 * apart, which lets the expected places be worked out by hand.
 */
#include "game/vehicles/route/RouteCursor.h"
#include "game_vehicles/RouteTestSupport.h"

#include <glm/geometric.hpp>

namespace {

// Matrices and vectors compared to within float rounding.
void ExpectNear(const glm::dvec3& actual, const glm::dvec3& expected, double tolerance = 1e-3)
{
    // Compared axis by axis, so a failure names the axis. Tests that stop somewhere within a step
    // pass a much wider tolerance.
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The columns of the matrix hold forward, side, up and place, in that order; the fourth component
// is dropped.
glm::dvec3 Column(const glm::mat4& m, int i)
{
    return glm::dvec3(m[i]);
}

class RouteCursorTest : public RouteTest
{
protected:
    // The name is what the test of impossible starts looks for in the warning.
    RouteSystem m_system{"hand-made"};
    RouteCursor m_cursor;

    // A straight track along x of n points 100 apart from x0.
    RouteTrack* Straight(float x0, int n, int nextLeft = 0, int prevLeft = 0)
    {
        RouteTrack* pTrack = AddTrack(m_system, {}, nextLeft, 0, prevLeft);
        // Straight(-500, 6) therefore runs from -500 to 0 and ends exactly where Straight(0, n)
        // begins, which is how the tests make two tracks touch.
        for (int i = 0; i < n; ++i)
            pTrack->points.emplace_back(x0 + 100.0f * i, 0.0f, 0.0f, 1.0f);
        return pTrack;
    }
    void AdvanceUntilEnd(float step, int maxSteps = 1000)
    {
        // The limit keeps a cursor that never reaches an end from hanging the test; the check of
        // endState after the call then fails instead.
        for (int i = 0; i < maxSteps && m_cursor.endState == RouteCursor::ON_TRACK; ++i)
            m_cursor.Advance(step);
    }
};

TEST_F(RouteCursorTest, ANextTrackTouchingTheFirstPointReversesTheTrack)
{
    RouteTrack* pTrack = Straight(0, 10, 0, 2);
    RouteTrack* pBefore = Straight(-500, 6, 1); // ends at x = 0
    // The start is counted in the track's own order: point 3 lies at x = 300. The next track
    // touches x = 0, so the copy runs from 900 down to 0 and the same point has index 9 - 3 = 6
    // there.
    m_cursor.Init(pTrack, &m_system, pBefore, 3);
    EXPECT_EQ(m_cursor.system, &m_system);
    EXPECT_EQ(m_cursor.track, pTrack);
    EXPECT_EQ(m_cursor.index, 7); // placed at 6 of the reversed copy, heading for 7
    EXPECT_EQ(m_cursor.points.front().x, 900.0f);
    ExpectNear(m_cursor.position, {300, 0, 0});
    ExpectNear(m_cursor.directionVector, {-1, 0, 0}); // towards increasing index of the copy
    EXPECT_EQ(m_cursor.segmentLength, 100.0f);
}

TEST_F(RouteCursorTest, WithoutANextTrackTheTrackKeepsItsOrder)
{
    RouteTrack* pTrack = Straight(0, 10);
    m_cursor.Init(pTrack, &m_system, nullptr, 3);
    // Same track and same start as above, but with the order kept the cursor stands on 3 and heads
    // for 4.
    EXPECT_EQ(m_cursor.index, 4);
    EXPECT_EQ(m_cursor.points.front().x, 0.0f);
    ExpectNear(m_cursor.position, {300, 0, 0});
}

TEST_F(RouteCursorTest, AdvancingBuildsTheMatrixOfPlaceAndOrientation)
{
    RouteTrack* pTrack = AddTrack(m_system, {{0, -100, 0}, {0, 0, 0}, {0, 100, 0}, {0, 200, 0}});
    m_cursor.Init(pTrack, &m_system, nullptr, 1);
    // Placed at the origin and facing along y, so 40 forward is (0, 40, 0), and left of that
    // heading is the negative x axis.
    const glm::mat4 m = m_cursor.Advance(40);
    ExpectNear(Column(m, 3), {0, 40, 0});
    EXPECT_EQ(m[3][3], 1.0f);
    ExpectNear(Column(m, 0), {0, 1, 0});  // forward
    ExpectNear(Column(m, 1), {-1, 0, 0}); // side: to the left
    ExpectNear(Column(m, 2), {0, 0, 1});  // up
}

TEST_F(RouteCursorTest, PlacedAtTheFirstPointOfAnOpenTrackItFacesAlongTheTrack)
{
    RouteTrack* pTrack = Straight(0, 4);
    m_cursor.Init(pTrack, &m_system, nullptr, 0);
    // An open track has no point before its first, so the heading comes from the segment ahead.
    ExpectNear(m_cursor.directionVector, {1, 0, 0});
    const glm::mat4 m = m_cursor.Advance(50);
    ExpectNear(Column(m, 0), {1, 0, 0});
    ExpectNear(Column(m, 1), {0, 1, 0});

    // The segment behind the first point now runs from the last point at x = 300 back to 0, so the
    // heading is the opposite one although the start is the same.
    m_system.closed = true; // a loop's first point follows its last
    m_cursor.Init(pTrack, &m_system, nullptr, 0);
    ExpectNear(m_cursor.directionVector, {-1, 0, 0});
}

TEST_F(RouteCursorTest, AStepPastTheTargetFollowsTheChordTowardsTheFirstPointFarEnough)
{
    RouteTrack* pTrack = AddTrack(m_system, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {100, 200, 0}});
    m_cursor.Init(pTrack, &m_system, nullptr, 0);
    // The cursor does not follow the corner by arc length: it moves 150 along the straight line to
    // the point chosen. That line is about 223.6 long, so the cursor ends near (67.1, 134.2).
    m_cursor.Advance(150);
    // (100, 100) is only 141 away; (100, 200) is the first point at least 150 away.
    EXPECT_EQ(m_cursor.index, 3);
    ExpectNear(m_cursor.position, glm::dvec3(100, 200, 0) * (150.0 / std::sqrt(50000.0)));
}

TEST_F(RouteCursorTest, TheForwardVectorTurnsOverTheSegmentAfterACorner)
{
    RouteTrack* pTrack = AddTrack(m_system, {{-100, 0, 0}, {0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    m_cursor.Init(pTrack, &m_system, nullptr, 1);
    // Stops 10 short of the corner, so that the next step has to go past it.
    m_cursor.Advance(90);
    ExpectNear(m_cursor.directionVector, {1, 0, 0});
    // Past the corner: towards (100, 100) along the chord, turning linearly over that segment.
    m_cursor.Advance(40);
    // From (90, 0) the corner is only 10 away, less than the step of 40, so the target becomes
    // (100, 100), offset by (10, 100) and about 100.5 away.
    const glm::dvec3 chord = glm::normalize(glm::dvec3(10, 100, 0));
    const double segment = std::sqrt(10100.0);
    ExpectNear(m_cursor.position, glm::dvec3(90, 0, 0) + 40.0 * chord);
    ExpectNear(m_cursor.directionVector,
               glm::dvec3(1, 0, 0) + (chord - glm::dvec3(1, 0, 0)) * (40.0 / segment));
    // Blending two unit vectors in a straight line cuts across the circle between them: after 40
    // of 100.5 the length is about 0.75. Whoever uses the vector as a unit direction has to
    // normalise it.
    EXPECT_LT(glm::length(m_cursor.directionVector), 1.0); // not renormalised
}

TEST_F(RouteCursorTest, ATrackEndWithoutNeighbourStopsTheCursorForGood)
{
    RouteTrack* pTrack = Straight(0, 3);
    m_cursor.Init(pTrack, &m_system, nullptr, 0);
    AdvanceUntilEnd(30);
    EXPECT_EQ(m_cursor.endState, RouteCursor::END_AFTER_LAST);
    EXPECT_EQ(m_cursor.index, 2);
    const glm::dvec3 stopped = m_cursor.position;
    // Neither another step nor turning round frees a cursor that has reached an end, not even a
    // long step back over the track.
    m_cursor.Advance(30);
    m_cursor.SetDirection(-1);
    m_cursor.Advance(-500);
    ExpectNear(m_cursor.position, stopped);
    EXPECT_EQ(m_cursor.endState, RouteCursor::END_AFTER_LAST);

    // A second cursor is needed, since the first one stays stopped. It shows that the other end
    // has a state of its own, with the index left on the first point.
    RouteCursor backwards;
    backwards.Init(pTrack, &m_system, nullptr, 1);
    backwards.SetDirection(-1);
    for (int i = 0; i < 100 && backwards.endState == RouteCursor::ON_TRACK; ++i)
        backwards.Advance(-30);
    EXPECT_EQ(backwards.endState, RouteCursor::END_BEFORE_FIRST);
    EXPECT_EQ(backwards.index, 0);
}

// Route data that points outside itself: a start point the track does not hold, a track the point
// file never filled, a track index naming none. The cursor is said once, with the route file, and
// then stays where it is however it is driven.
TEST_F(RouteCursorTest, AStartTheTrackDoesNotHoldLeavesTheCursorStoppedWhereItIs)
{
    // For the reversed cases the start is mirrored: of ten points, 12 would become 9 - 12 = -3 and
    // -7 would become 16. A start outside the track stays outside but changes sides, so both ends
    // have to be checked.
    RouteTrack* pTrack = Straight(0, 10, 0, 2);
    RouteTrack* pBefore = Straight(-500, 6, 1); // ends at x = 0: the track is driven reversed
    RouteTrack* pEmpty = AddTrack(m_system, {});
    const struct
    {
        const char* what;
        RouteTrack* track;
        RouteTrack* next;
        int start;
    } cases[] = {
        {"just past the end", pTrack, nullptr, 10},
        {"far past the end", pTrack, nullptr, 5000},
        {"past the end of a reversed track", pTrack, pBefore, 12},
        {"before the first point", pTrack, nullptr, -1},
        {"before the first point of a reversed track", pTrack, pBefore, -7},
        {"a track without points", pEmpty, pTrack, 0},
        {"no track", nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.Clear();
        RouteCursor cursor;
        cursor.Init(c.track, &m_system, c.next, c.start);
        // Asserted, not merely expected, because the next line reads the first entry of the log.
        ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        EXPECT_NE(m_log.All()[0].text.find("hand-made"), std::string::npos) << m_log.All()[0].text;
        EXPECT_NE(cursor.endState, RouteCursor::ON_TRACK);
        const glm::dvec3 placed = cursor.position;
        cursor.Advance(150);
        cursor.SetDirection(-1);
        cursor.Advance(-150);
        ExpectNear(cursor.position, placed);
        // Still one: driving the stopped cursor does not repeat the warning each step.
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    }

    // Placed again onto a track it cannot stand on, a driving cursor stops where it was.
    m_cursor.Init(pTrack, &m_system, nullptr, 3);
    m_cursor.Advance(50);
    m_log.Clear();
    // PlaceOnTrack is a second way onto a track and has to refuse like Init. The cursor had come
    // from 300 to 350 and must still be there after a step of 500.
    m_cursor.PlaceOnTrack(pEmpty, nullptr);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    m_cursor.Advance(500);
    ExpectNear(m_cursor.position, {350, 0, 0});
}

TEST_F(RouteCursorTest, ReversingRightAfterPlacingDrivesBackFromThere)
{
    RouteTrack* pTrack = Straight(0, 6);
    m_cursor.Init(pTrack, &m_system, nullptr, 2);
    m_cursor.SetDirection(-1);
    EXPECT_EQ(m_cursor.direction, -1);
    // The cursor stands exactly on point 2, so the next point behind is 1. Heading for 2 would
    // leave it a target with no distance to cover.
    EXPECT_EQ(m_cursor.index, 1);
    m_cursor.Advance(-30);
    ExpectNear(m_cursor.position, {170, 0, 0});
    // Point 1 is 70 away, so this step of 100 goes past it to 70 on the way to point 0.
    m_cursor.Advance(-100);
    ExpectNear(m_cursor.position, {70, 0, 0});
    ExpectNear(m_cursor.directionVector, {1, 0, 0}); // still towards increasing index
}

TEST_F(RouteCursorTest, ReversingWithinASegmentHeadsForThePointJustPassed)
{
    RouteTrack* pTrack = Straight(0, 6);
    m_cursor.Init(pTrack, &m_system, nullptr, 2);
    m_cursor.Advance(50); // at 250, heading for 300
    m_cursor.SetDirection(-1);
    // Unlike the reversal on a point, the cursor is between 2 and 3 here, so the point behind it
    // is 2 itself. Turning forward again picks 3, the other end of the same segment.
    EXPECT_EQ(m_cursor.index, 2);
    m_cursor.Advance(-30);
    ExpectNear(m_cursor.position, {220, 0, 0});
    m_cursor.SetDirection(1);
    EXPECT_EQ(m_cursor.index, 3);
    m_cursor.Advance(60);
    ExpectNear(m_cursor.position, {280, 0, 0});
}

// Track 1 runs into a switch towards track 2 (left, its primary neighbour) or track 3 (right).
class RouteCursorSwitchTest : public RouteCursorTest
{
protected:
    void SetUp() override
    {
        RouteCursorTest::SetUp();
        // The adding order makes these tracks 1, 2 and 3, the numbers used as neighbours here and
        // given to the switch. All three meet at x = 300.
        m_pIn = Straight(0, 4, 2);
        m_pIn->nextRight = 3;
        m_pLeft = Straight(300, 4, 0, 1);
        m_pRight = AddTrack(m_system, {{300, 0, 0}, {400, 100, 0}, {500, 200, 0}}, 0, 0, 1);
    }
    RouteTrack* DriveOffTheInTrack()
    {
        m_cursor.Init(m_pIn, &m_system, nullptr, 0);
        // The in-track is 300 long, so about 15 steps of 20 cross the junction; the limit of 100
        // only ends the loop when the cursor never leaves, and the in-track is then returned.
        for (int i = 0; i < 100 && m_cursor.track == m_pIn; ++i)
            m_cursor.Advance(20);
        return m_cursor.track;
    }
    RouteTrack* m_pIn = nullptr;
    RouteTrack* m_pLeft = nullptr;
    RouteTrack* m_pRight = nullptr;
};

TEST_F(RouteCursorSwitchTest, TheSwitchDecidesWhichOutTrackIsEntered)
{
    // Building the switch already sets the flags of both out-tracks, before any call of SetState.
    RouteSwitch points(1, RouteSwitch::STATE_LEFT, 1, 2, 3, &m_system);
    EXPECT_FALSE(m_pLeft->closedBySwitch);
    EXPECT_TRUE(m_pRight->closedBySwitch);
    EXPECT_EQ(DriveOffTheInTrack(), m_pLeft);

    points.SetState(RouteSwitch::STATE_RIGHT);
    EXPECT_TRUE(m_pLeft->closedBySwitch);
    EXPECT_FALSE(m_pRight->closedBySwitch);
    // The cursor is placed on the in-track anew, so the second drive does not depend on where the
    // first one ended.
    EXPECT_EQ(DriveOffTheInTrack(), m_pRight);
    AdvanceUntilEnd(20);
    // The tolerance is wider than one step of 20, since the cursor need not stop exactly on the
    // last point.
    ExpectNear(m_cursor.position, {500, 200, 0}, 30.0);
}

TEST_F(RouteCursorSwitchTest, AClosedPrimaryWithoutAlternativeIsStillEntered)
{
    // The closed flag chooses between two out-tracks but is no barrier: with the right neighbour
    // gone, the closed left one is entered all the same.
    m_pIn->nextRight = 0;
    m_pLeft->closedBySwitch = true;
    EXPECT_EQ(DriveOffTheInTrack(), m_pLeft);
}

TEST_F(RouteCursorSwitchTest, ANeighbourOutsideTheNetworkOrWithoutPointsIsNone)
{
    // Only four tracks exist, so 9 names none, and 4 is the one without points added below. The
    // right neighbour is still track 3, yet the end is expected: a primary neighbour that does not
    // exist is not replaced by the other one.
    m_pIn->nextLeft = 9;
    m_pIn->prevLeft = 4;
    AddTrack(m_system, {});
    m_cursor.Init(m_pIn, &m_system, nullptr, 0);
    AdvanceUntilEnd(20);
    EXPECT_EQ(m_cursor.endState, RouteCursor::END_AFTER_LAST);
    EXPECT_EQ(m_cursor.track, m_pIn);
}

TEST_F(RouteCursorSwitchTest, DrivingBackwardCrossesOntoTheTrackBehind)
{
    // Placed on the left track in its own order, then driven back over its first point.
    m_cursor.Init(m_pLeft, &m_system, nullptr, 1);
    // Heading back from point 1 of the left track leads over its first point at x = 300, where its
    // previous neighbour, track 1, ends.
    m_cursor.SetDirection(-1);
    for (int i = 0; i < 100 && m_cursor.track == m_pLeft; ++i)
        m_cursor.Advance(-20);
    EXPECT_EQ(m_cursor.track, m_pIn);
    EXPECT_EQ(m_cursor.points.back().x, 300.0f); // the junction end is the last index
    // The steps stay negative on the new track, so the indices keep falling until the first point
    // of the network at x = 0.
    AdvanceUntilEnd(-20);
    EXPECT_EQ(m_cursor.endState, RouteCursor::END_BEFORE_FIRST);
    ExpectNear(m_cursor.position, {0, 0, 0}, 20.0);
}

TEST_F(RouteCursorTest, OnAClosedNetworkTheCursorWrapsOnItsOwnTrack)
{
    m_system.closed = true;
    RouteTrack* pLoop = AddTrack(m_system, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 2, 0, 2);
    // Touching both ends and named as a neighbour on both sides, this track would reverse or take
    // over the cursor on an open network; on a closed one it must do neither.
    RouteTrack* pOther = AddTrack(m_system, {{0, 100, 0}, {0, 0, 0}}, 1, 0, 1); // touches both ends
    m_cursor.Init(pLoop, &m_system, pOther, 1);
    EXPECT_EQ(m_cursor.points.front(), pLoop->points.front()); // never reversed
    int wraps = 0;
    for (int i = 0; i < 100; ++i) {
        const int before = m_cursor.index;
        m_cursor.Advance(35);
        ASSERT_EQ(m_cursor.track, pLoop);
        // A wrap is counted when the target changes from the last point, 3, to the first. A
        // hundred steps of 35 make 3500 units against a loop of 400, which leaves ample room for
        // the five rounds asked for, even with the corners cut.
        wraps += before == 3 && m_cursor.index == 0;
    }
    EXPECT_EQ(m_cursor.endState, RouteCursor::ON_TRACK);
    EXPECT_GE(wraps, 5);
}

TEST(SegmentInterpolator, BlendsOverItsLengthAndRefusesNone)
{
    SegmentInterpolator blend;
    // A length of zero leaves nothing to blend over, so the start is refused and the caller learns
    // it from the return value.
    EXPECT_FALSE(blend.Start({0, 0, 0}, {10, 0, 0}, 0.0f));
    EXPECT_EQ(blend.length, 0.0f);
    ASSERT_TRUE(blend.Start({0, 0, 0}, {10, 20, 0}, 10.0f));
    // 2.5 of 10 is a quarter of the way, so (10, 20, 0) gives (2.5, 5, 0) with 7.5 left. These
    // numbers are exact in binary, which allows comparing without a tolerance.
    blend.Apply(2.5f);
    EXPECT_EQ(blend.value, glm::dvec3(2.5, 5, 0));
    EXPECT_EQ(blend.remaining, 7.5f);
    EXPECT_EQ(blend.lastStep, 2.5f);
    EXPECT_FALSE(blend.Start({0, 0, 0}, {1, 0, 0}, -1.0f));
    // The refused start must not disturb the blend already under way: the value is still the one
    // from the step before.
    EXPECT_EQ(blend.value, glm::dvec3(2.5, 5, 0));
}

} // namespace
