// A schedule's run: the start times read from hh.mm, the timetable it anchors (the first later
// start time in file order, the next day's first after the last one, delays taken across
// midnight), the IBIS gate at the first stop, a stop skipped on the way, the end at the last stop
// only once nobody rides, the next schedule, the passengers left behind, and the stops' links to
// a schedule that goes.
#include "ScheduleTestSupport.h"

#include "engine/base/VStringUtil.h"
#include "engine/core/VisDebugDraw.h"
#include "game/population/AIManager.h"
#include "game/population/PassengerAIController.h"
#include "game/population/SectorManager.h"
#include "game/population/VehicleAIController.h"
#include "game/ui/HUDContext.h"
#include "game/vehicles/components/VehicleFareBoxComponent.h"

#include <cmath>
#include <string>

namespace {

// The helpers stop at different points of a run. StartMission activates the schedule but leaves
// m_bStopChecking false, since the timetable has no anchor yet. RunFromFirstStop goes on until the
// timetable is anchored and the first stop is left, so m_iProgressPointer is 1. Frame then plays
// one frame at a stop index, or at kBetweenStops, at the given clock time.
class ScheduleTest : public ::testing::Test, public ScheduleScene
{
};

// Goes through all 24 * 60 = 1440 clock times, because a float can't hold most hundredths exactly
// and a truncated one would fall on the minute before. The failing times are collected and
// reported once instead of failing one by one.
TEST_F(ScheduleTest, EveryClockTimeWrittenHoursDotMinutesStartsOnItsMinute)
{
    Schedule schedule;
    std::vector<std::string> wrong;
    for (int iHours = 0; iHours < 24; ++iHours)
        for (int iMinutes = 0; iMinutes < 60; ++iMinutes) {
            const std::string text = VStringUtil::Format("%d.%02d", iHours, iMinutes);
            schedule.AddStartTime(std::stof(text));
            // A start time off the full hour carries an extra 0.001 minute: 18.45 becomes 18 hours
            // and 45.001 minutes, while 18.00 stays exactly 18 hours. The comparison below is
            // exact, so a change to that small offset fails here too.
            const float fMinutes = iMinutes == 0 ? 0.0f : float(iMinutes) + 0.001f;
            if (schedule.m_StartTimes.back() !=
                fMinutes * kMinute + float(iHours) * WeatherManager::GAME_HOUR)
                wrong.push_back(text);
        }
    EXPECT_EQ(schedule.m_StartTimes.size(), 1440u);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of 1440 start a minute early, the first "
                               << (wrong.empty() ? "" : wrong.front());
}

TEST_F(ScheduleTest, ItsMissionPutsItInServiceOnItsMapAndTheEndTakesItOutAgain)
{
    GameManager& game = GameManager::Instance();
    // Both textures start out as the city's, so the end of the mission has a known map to put back
    // after the line's own map was shown.
    game.m_szMapTexture = game.m_szMiniMapTexture = "Maps\\City";
    Schedule& schedule = AddSchedule({7.00f}, {0, 5, 5});
    schedule.m_szMapFile = "Maps\\Line1";
    // Counts left over from an earlier run; they must be gone once the mission has started.
    schedule.m_iTakenPassengers = schedule.m_iLeavedPassengers = 3;
    StartMission(schedule);
    EXPECT_TRUE(schedule.m_bActive);
    EXPECT_FALSE(schedule.m_bStopChecking) << "provisional until the bus is ready at the first stop";
    EXPECT_EQ(schedule.m_iState, Schedule::STATE_RUNNING);
    EXPECT_EQ(schedule.m_iProgressPointer, 0);
    EXPECT_EQ(schedule.m_iTakenPassengers + schedule.m_iLeavedPassengers, 0);
    EXPECT_EQ(game.m_szMiniMapTexture, "Maps\\Line1");
    ASSERT_TRUE(m_pPlayer->m_pMapPanel);
    EXPECT_TRUE(m_pPlayer->m_pMapPanel->IsActive());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_stops[i].m_pSchedule, &schedule);

    // Holding a reference keeps the old panel alive past the end of the mission. Its state can
    // still be read then, and a new panel can't be given the same address and pass for the old
    // one.
    const VSmartPtr<HUDContext> spRunningPanel = m_pPlayer->m_pMapPanel;
    schedule.m_pOwnerMission->End();
    EXPECT_FALSE(schedule.m_bActive);
    EXPECT_EQ(schedule.m_iState, Schedule::STATE_IDLE);
    EXPECT_EQ(game.m_szMiniMapTexture, "Maps\\City");
    ASSERT_TRUE(m_pPlayer->m_pMapPanel);
    EXPECT_NE(m_pPlayer->m_pMapPanel.GetPtr(), spRunningPanel.GetPtr()) << "the map panel is made again";
    EXPECT_FALSE(spRunningPanel->IsActive());
    EXPECT_TRUE(m_pPlayer->m_pMapPanel->IsActive());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_stops[i].m_pSchedule, nullptr);
}

// The schedule is linked to the fare box of the vehicle the player drives, so the streetcar must
// have its components and be the player's vehicle before the mission starts.
TEST_F(ScheduleTest, AStreetcarsFareBoxCarriesTheScheduleWhileItRuns)
{
    TestVehicle streetcar(VehicleBase::TAG_STREETCAR);
    VehicleData data("Streetcar.xml");
    VehicleComponentData fareBoxData{VehicleComponentData::TAG_FARE_BOX};
    data.components = {&fareBoxData};
    // The data has to be in place before BuildComponents, or there would be no fare box for
    // FindComponent to return and the reference below would be bound through null.
    streetcar.m_pData = &data;
    streetcar.BuildComponents();
    m_pPlayer->m_pVehicle = &streetcar;
    auto& fareBox =
        static_cast<VehicleFareBoxComponent&>(*streetcar.FindComponent(VehicleComponentData::TAG_FARE_BOX));
    Schedule& schedule = AddSchedule({7.00f}, {0, 5});
    StartMission(schedule);
    EXPECT_EQ(fareBox.m_pSchedule, &schedule);
    schedule.m_pOwnerMission->End();
    EXPECT_EQ(fareBox.m_pSchedule, nullptr);
    // The streetcar is a local of this test, so the player must not keep pointing at it.
    m_pPlayer->m_pVehicle = nullptr;
}

// A run needs at least two stops and an index within the start times: with two start times 0 and 1
// are valid, and 2 is already past the end.
TEST_F(ScheduleTest, AScheduleThatCannotRunRefusesToStartAfterItsReset)
{
    struct Case
    {
        const char* name;
        std::vector<float> startTimes;
        int stops;
        int index;
    } cases[] = {
        {"one stop", {7.00f}, 1, 0},
        {"no start time", {}, 3, 0},
        {"an index past the start times", {7.00f, 8.00f}, 3, 2},
        {"a negative index", {7.00f}, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Schedule& schedule = AddSchedule(c.startTimes, std::vector<float>(size_t(c.stops), 5.0f));
        // A leftover from an earlier run. Start clears it even though it then refuses, which shows
        // that the reset runs before the checks.
        schedule.m_iCorrectCashCount = 2;
        schedule.Start(&c.index, false);
        EXPECT_FALSE(schedule.m_bActive);
        EXPECT_EQ(schedule.m_iState, Schedule::STATE_IDLE);
        EXPECT_EQ(schedule.m_iCorrectCashCount, 0) << "the reset comes first";
    }
}

// Planned times are kept unwrapped while the clock wraps at midnight, so the delay has to be
// brought back to the nearer side of the day. Started at 19:00 on the 6.00 departure, the second
// stop is planned for 06:05 and reached at 19:05: 780 minutes late becomes 780 - 1440 = -660,
// eleven hours early.
TEST_F(ScheduleTest, TheTimetableAnchorsOnTheNextStartTimeAndDelaysCrossMidnight)
{
    // In the first case 9.00 is chosen although 7.30 is nearer to 07:00, because the search takes
    // the first later time in file order and doesn't sort. When no start time is later, it falls
    // back to the first one in the list.
    struct Case
    {
        const char* name;
        std::vector<float> startTimes;
        float travel;  // minutes to the second stop
        float anchor;  // at the first stop
        float arrival; // at the second stop
        float first;   // the first stop's planned time
        float delay;   // at the second stop, minutes
    } cases[] = {
        {"out of order: the first later one in file order",
         {9.00f, 7.30f, 8.00f},
         10,
         At(7, 0),
         At(9, 10),
         At(9, 0),
         0},
        {"6.00 and 18.45 started at 07:00",
         {6.00f, 18.45f},
         5,
         At(7, 0),
         At(18, 50),
         At(18, 45) + 0.001f * kMinute,
         0},
        {"6.00 and 18.45 started at 19:00: the next day's 06:00",
         {6.00f, 18.45f},
         5,
         At(19, 0),
         At(19, 5),
         At(6, 0),
         -11 * 60},
        {"23:50 to 00:10 on time", {23.50f}, 20, At(23, 50), At(0, 10), At(23, 50) + 0.001f * kMinute, 0},
        {"23:50 to 00:12 two minutes late",
         {23.50f},
         20,
         At(23, 50),
         At(0, 12),
         At(23, 50) + 0.001f * kMinute,
         2},
        {"the last departure long gone", {8.00f}, 5, At(23, 0), At(23, 5), At(8, 0), -9 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third stop keeps the run going when the second is reached; with only two, that
        // arrival would end the schedule.
        Schedule& schedule = AddSchedule(c.startTimes, {0, c.travel, 5});
        RunFromFirstStop(schedule, c.anchor);
        ASSERT_TRUE(schedule.m_bStopChecking);
        EXPECT_NEAR(schedule.m_Waypoints[0]->m_fScheduledTime, c.first, 1e-6f);
        // No wrap at midnight here: 23:50 plus 20 minutes is planned as 24:10, and only the delay
        // below takes into account that the clock then shows 00:10.
        EXPECT_NEAR(schedule.m_Waypoints[1]->m_fScheduledTime, c.first + c.travel * kMinute, 1e-6f);
        Frame(1, c.arrival);
        // The tolerance of 0.01 minute leaves room for the 0.001 minute that start times off the
        // full hour carry.
        EXPECT_NEAR(schedule.m_Waypoints[1]->m_fDelay / kMinute, c.delay, 0.01f);
        // The cases share the same stops, so this run must let go of them before the next schedule
        // starts.
        schedule.m_pOwnerMission->End();
    }
}

// The run is held while the IBIS screen shows any other line and tour than the schedule's (or
// while the line is being retyped); the keys are typed after the schedule's own were entered.
TEST_F(ScheduleTest, AtTheFirstStopTheIBISHoldsTheRunUntilItsRouteIsInService)
{
    struct Case
    {
        const char* name;
        bool ibis;
        std::vector<const char*> keys;
        bool driving;
        bool anchored;
    } cases[] = {
        {"no IBIS device", false, {}, true, true},
        {"its line and tour entered", true, {}, true, true},
        {"both cleared", true, {"LINE", "DELETE", "ENTER", "ROUTE", "DELETE", "ENTER"}, true, false},
        {"another line", true, {"LINE", "NUM_0", "NUM_4", "NUM_6", "ENTER"}, true, false},
        {"another tour", true, {"ROUTE", "NUM_0", "NUM_9", "ENTER"}, true, false},
        {"the line being retyped", true, {"LINE", "NUM_0"}, true, false},
        {"the player on foot", true, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vehicle is shared by the cases, so its components are dropped and rebuilt from this
        // case's data; otherwise the IBIS of one case would still be there in the next.
        m_vehicle.m_Components.clear();
        m_data.components =
            c.ibis ? std::vector<VehicleComponentData*>{&m_ibisData} : std::vector<VehicleComponentData*>{};
        m_vehicle.BuildComponents();
        m_pPlayer->m_pVehicle = c.driving ? &m_vehicle : nullptr;
        Schedule& schedule = AddSchedule({7.00f}, {0, 5, 5});
        StartMission(schedule);
        // IBIS() is reached only when there are keys to press, so the case without a device never
        // asks for it. The last entry typed without ENTER leaves the line unfinished, which holds
        // the run just as a wrong line does.
        for (const char* szKey : c.keys)
            Click(*IBIS().GetDialog(), szKey);
        ASSERT_TRUE(schedule.m_bActive);
        // Two frames at the first stop, a minute apart, so a held run is seen to stay held and not
        // merely to start late. An anchored run already points to stop 1, the one it heads for
        // next.
        Frame(0, At(7, 2));
        Frame(0, At(7, 3));
        EXPECT_EQ(schedule.m_bStopChecking, c.anchored);
        EXPECT_EQ(schedule.m_iProgressPointer, c.anchored ? 1 : 0);
        schedule.m_pOwnerMission->End();
    }
}

// Stop 1 is served normally and the pointer moves on to 2. The bus then appears at stop 3, so stop
// 2 gets a departure time of 07:12 but no arrival and no valid stopping, and whoever stands there
// counts as left behind.
TEST_F(ScheduleTest, ReachingALaterStopSkipsTheOneBetweenAndLeavesItsPassengersBehind)
{
    PassengerAIController waiting, walking;
    for (PassengerAIController* pPassenger : {&waiting, &walking}) {
        pPassenger->m_iKind = AIController::KIND_PASSENGER;
        pPassenger->m_pTargetPoint = &m_points[2];
        AIManager::Instance().RegisterAgent(pPassenger);
    }
    // The other passenger keeps the default motion, which counts as standing.
    walking.m_iMotion = CharacterAIController::MOTION_WALK;
    Schedule& schedule = AddSchedule({7.00f}, {0, 5, 5, 5});
    RunFromFirstStop(schedule, At(7, 0));
    Frame(1, At(7, 5));
    Frame(kBetweenStops, At(7, 6));
    ASSERT_EQ(schedule.m_iProgressPointer, 2);
    Frame(3, At(7, 12));
    EXPECT_EQ(schedule.m_iProgressPointer, 3);
    EXPECT_FLOAT_EQ(schedule.m_Waypoints[2]->m_fTimeOfDeparture, At(7, 12));
    EXPECT_EQ(schedule.m_Waypoints[2]->m_fTimeOfArrival, 0.0f);
    EXPECT_FALSE(schedule.m_Waypoints[2]->m_bValidStopping);
    EXPECT_TRUE(schedule.m_Waypoints[3]->m_bValidStopping);
    EXPECT_EQ(schedule.m_iLeavedPassengers, 1) << "only the one standing at the stop was left behind";
    EXPECT_EQ(PassengersLost(), 1);
    // The manager holds pointers to the two passengers of this test, so it must forget them before
    // they go out of scope.
    AIManager::Instance().Clear();
}

// Four cases that differ from the first in one thing each: motion, target stop or kind. They run
// once without sectors and once with the grid, since finding the passengers at a stop must give
// the same answer either way.
TEST_F(ScheduleTest, PassengersLeftBehindAreThoseStandingAtTheStopLeft)
{
    struct Case
    {
        const char* name;
        int kind;
        int stop;
        int motion;
        bool left;
    } cases[] = {
        {"a passenger standing at the stop", AIController::KIND_PASSENGER, 0,
         CharacterAIController::MOTION_STAND, true},
        {"a passenger walking there", AIController::KIND_PASSENGER, 0, CharacterAIController::MOTION_WALK,
         false},
        {"a passenger standing at the next stop", AIController::KIND_PASSENGER, 1,
         CharacterAIController::MOTION_STAND, false},
        {"a pedestrian standing at the stop", AIController::KIND_PEDESTRIAN, 0,
         CharacterAIController::MOTION_STAND, false},
    };
    // The box is wide enough to take in the stops used here, so the passengers fall inside the
    // grid.
    const float lo[3] = {-20000, -20000, -1000}, hi[3] = {50000, 20000, 1000};
    for (bool bGrid : {false, true}) {
        if (bGrid)
            SectorManager::Instance().BuildGrid(VisBoundingBox(lo, hi));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bGrid ? " in the sector grid" : " without a grid"));
            PassengerAIController passenger;
            passenger.m_iKind = c.kind;
            passenger.m_pTargetPoint = &m_points[c.stop];
            passenger.m_iMotion = c.motion;
            // Places the passenger in the sector of its stop, so that a search by sector can find
            // it there.
            passenger.UpdateSector(m_points[c.stop].m_vPosition);
            AIManager::Instance().RegisterAgent(&passenger);
            Schedule& schedule = AddSchedule({7.00f}, {0, 5, 5});
            // The game variable goes on counting from case to case, so only its growth is
            // compared, while the schedule's own count starts at zero with each run.
            const int iLostBefore = PassengersLost();
            RunFromFirstStop(schedule, At(7, 0));
            EXPECT_FLOAT_EQ(schedule.m_Waypoints[0]->m_fTimeOfDeparture, At(7, 0));
            EXPECT_EQ(schedule.m_iLeavedPassengers, int(c.left));
            EXPECT_EQ(PassengersLost() - iLostBefore, int(c.left));
            schedule.m_pOwnerMission->End();
            AIManager::Instance().Clear();
        }
    }
    // The grid belongs to a singleton and would otherwise still be there for later tests that
    // expect none.
    SectorManager::Instance().FreeGrid();
}

// The schedule's own count and the game variable are kept apart: with the variable missing, the
// departure and the schedule's count go on as usual and one warning is logged.
TEST_F(ScheduleTest, WithoutThePassengersLostVariableOnlyThatCountIsSkipped)
{
    State().m_Variables.clear();
    PassengerAIController passenger;
    passenger.m_iKind = AIController::KIND_PASSENGER;
    passenger.m_pTargetPoint = &m_points[0];
    AIManager::Instance().RegisterAgent(&passenger);
    Schedule& schedule = AddSchedule({7.00f}, {0, 5, 5});
    RunFromFirstStop(schedule, At(7, 0));
    EXPECT_FLOAT_EQ(schedule.m_Waypoints[0]->m_fTimeOfDeparture, At(7, 0));
    EXPECT_EQ(schedule.m_iLeavedPassengers, 1);
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Schedule - the game variables have no"), 1);
    AIManager::Instance().Clear();
}

// While someone rides, the bus may stand at the last stop for as long as it likes, and the arrival
// time follows the clock from 07:06 to 07:08. The run ends at 07:09, four minutes after the
// planned 07:05.
TEST_F(ScheduleTest, TheRunEndsAtTheLastStopOnTheFirstFrameNobodyRides)
{
    VehicleAIController controller;
    PassengerAIController rider;
    controller.m_Passengers.push_back(&rider);
    m_vehicle.m_pAIController = &controller;
    Schedule& schedule = AddSchedule({7.00f}, {0, 5});
    RunFromFirstStop(schedule, At(7, 0));
    // The count is static and may already include windows opened by other tests, so the checks are
    // relative to this value.
    const int iOpened = DebriefingWindow::s_iOpenCount;
    Frame(1, At(7, 6));
    Frame(1, At(7, 8));
    EXPECT_EQ(DebriefingWindow::s_iOpenCount, iOpened) << "no debriefing while a passenger rides";
    EXPECT_FLOAT_EQ(schedule.m_Waypoints[1]->m_fTimeOfArrival, At(7, 8));
    controller.m_Passengers.clear();
    Frame(1, At(7, 9));
    EXPECT_EQ(DebriefingWindow::s_iOpenCount, iOpened + 1);
    // The window sees the schedule finished but not yet reset; only after it opens does the
    // mission end and the state go back to idle.
    EXPECT_EQ(DebriefingWindow::s_iScheduleStateSeen, Schedule::STATE_FINISHED);
    EXPECT_NEAR(DebriefingWindow::s_fDelaySeen / kMinute, 4.0f, 0.01f) << "measured on the last frame";
    EXPECT_EQ(schedule.m_iState, Schedule::STATE_IDLE);
    EXPECT_FALSE(schedule.m_bActive);
    EXPECT_EQ(schedule.m_pOwnerMission->m_iState, Mission::STATE_NOT_RUNNING);
    EXPECT_EQ(m_stops[1].m_pSchedule, nullptr);
    // The controller is a local and the vehicle outlives it, so the link is cut here.
    m_vehicle.m_pAIController = nullptr;
}

// Unlike the normal end, this one doesn't wait for the last stop or for the riders to get off: it
// happens between stops, empties the passenger list itself and clears the request flag.
TEST_F(ScheduleTest, TheDispatchersEndOpensTheDebriefingAndTakesTheRidersOff)
{
    VehicleAIController controller;
    PassengerAIController rider;
    controller.m_Passengers.push_back(&rider);
    m_vehicle.m_pAIController = &controller;
    Schedule& schedule = AddSchedule({7.00f}, {0, 5, 5});
    RunFromFirstStop(schedule, At(7, 0));
    const int iOpened = DebriefingWindow::s_iOpenCount;
    schedule.m_bEndedByDispatcher = true;
    Frame(kBetweenStops, At(7, 3));
    EXPECT_EQ(DebriefingWindow::s_iOpenCount, iOpened + 1);
    EXPECT_TRUE(controller.m_Passengers.empty());
    EXPECT_FALSE(schedule.m_bEndedByDispatcher);
    EXPECT_EQ(schedule.m_pOwnerMission->m_iState, Mission::STATE_NOT_RUNNING);
    m_vehicle.m_pAIController = nullptr;
}

// The next schedule is looked up by file name among the loaded ones, ignoring case. A schedule
// that names itself gets null, so it can't restart itself endlessly.
TEST_F(ScheduleTest, NextScheduleGoesOnWithTheScheduleItNamesButNeverWithItself)
{
    Schedule& first = AddSchedule({7.00f}, {0, 5});
    Schedule& second = AddSchedule({8.00f}, {0, 5});
    first.m_szName = "Strings\\Schedules\\Bus\\Line1.sch";
    second.m_szName = "Strings\\Schedules\\Bus\\Line2.sch";
    struct Case
    {
        const char* name;
        const char* next;
        Schedule* found;
    } cases[] = {
        {"the other one, capitals aside", "strings\\schedules\\BUS\\line2.sch", &second},
        {"its own file", "Strings\\Schedules\\Bus\\Line1.sch", nullptr},
        {"a file not loaded", "Strings\\Schedules\\Bus\\Line3.sch", nullptr},
        {"none", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first.m_szNextScheduleFile = c.next;
        EXPECT_EQ(first.FindNextSchedule(), c.found);
    }

    first.m_szNextScheduleFile = second.m_szName;
    // Stands for the player's choice in the debriefing; the first run's end then starts the second
    // schedule's mission.
    DebriefingWindow::s_eCloseButton = DebriefingWindow::NEXT_SCHEDULE;
    RunFromFirstStop(first, At(7, 0));
    // Stop 1 is the last one and nobody rides, so this single frame ends the first run.
    Frame(1, At(7, 5));
    EXPECT_EQ(first.m_pOwnerMission->m_iState, Mission::STATE_NOT_RUNNING);
    EXPECT_EQ(second.m_pOwnerMission->m_iState, Mission::STATE_RUNNING);
    EXPECT_TRUE(second.m_bActive);
    EXPECT_FALSE(second.m_bStopChecking) << "the next run waits to be anchored at its own first stop";
}

// The stops outlive the schedule and are linked to it by Start, so its destructor has to clear
// those links or they would dangle. The schedule is built by hand here, so that the test owns it
// and can delete it in the middle of a run.
TEST_F(ScheduleTest, AScheduleDeletedWhileItRunsLeavesNoStopLinkedToIt)
{
    auto pSchedule = std::make_unique<Schedule>();
    for (int i = 0; i < 3; ++i)
        pSchedule->AddWaypoint(kFirstStopID + i, 5, &m_stops[i], 0);
    pSchedule->AddStartTime(7.00f);
    int iFirst = 0;
    pSchedule->Start(&iFirst, false);
    // Kept only to compare addresses; it is not dereferenced once the schedule is gone.
    const Schedule* pGone = pSchedule.get();
    pSchedule.reset();
    for (const BusStopProperty& stop : m_stops)
        EXPECT_NE(stop.m_pSchedule, pGone);
}

TEST_F(ScheduleTest, TheDebugTextHangsAboveTheBusWithALineToTheStopItHeadsFor)
{
    Schedule& schedule = AddSchedule({7.00f}, {0, 5, 5});
    schedule.m_szName = "Strings\\Schedules\\Bus\\Line1.sch";
    schedule.m_bShowDebug = true;
    RunFromFirstStop(schedule, At(7, 0));
    VisDebugDraw& draw = VisDebugDraw::Instance();
    // Drops what the earlier frames drew, so the counts below belong to the one frame between the
    // stops.
    draw.Clear();
    Frame(kBetweenStops, At(7, 1));
    ASSERT_EQ(draw.GetTexts().size(), 1u);
    const std::string& text = draw.GetTexts()[0].text;
    EXPECT_NE(text.find("  0 waypoint:   100 validStopping:  1 scheduledTime: 07:00 timeOfArrival: 00:00 "
                        "timeOfDeparture: 07:00 triggerState: 0\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nName: Strings\\Schedules\\Bus\\Line1.sch\nProgressPointer: 1\n"),
              std::string::npos);
    // Three stops make two legs of 100 m, and the bus is halfway along the first.
    EXPECT_NE(text.find("RouteLength: 200m DrivenDistance: 50m"), std::string::npos) << text;
    ASSERT_EQ(draw.GetLines().size(), 1u);
    // The line runs from stop 1, the next stop, to the bus at half the spacing, and ends at the
    // height of 200 where the text hangs.
    EXPECT_FLOAT_EQ(draw.GetLines()[0].from[0], kStopSpacing);
    EXPECT_FLOAT_EQ(draw.GetLines()[0].to[0], kStopSpacing * 0.5f);
    EXPECT_FLOAT_EQ(draw.GetLines()[0].to[2], 200.0f);
    draw.Clear();
}

} // namespace
