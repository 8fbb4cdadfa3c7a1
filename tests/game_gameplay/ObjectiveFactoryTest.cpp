// The timetable reader: the words of the "General" record (capitals count), the start times, the
// stops with the values a Node without them carries over, a stop id the network lacks, and files
// that are missing, cut short or not XML at all.
#include "ScheduleTestSupport.h"

#include "game/gameplay/ObjectiveFactory.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Writes small timetable texts into a temporary data directory and checks what
// ObjectiveFactory::LoadSchedule makes of them. The text goes to disk under a real path, while the
// reader gets the same place as a backslashed path relative to the data directory, so the file
// lookup is exercised too. Refused files are also passed to ObjectiveManager::AddScheduleMission,
// which must then hold no mission for them. The final case loads two timetables into the manager
// and drives them frame by frame, the second taking over from the first.
constexpr const char* kPath = "Strings\\Schedules\\Bus\\Test.sch";

class ObjectiveFactoryTest : public ::testing::Test, public ScheduleScene
{
protected:
    ObjectiveFactoryTest()
    {
        // An output stream creates a file but not its folders, so they must exist before the first
        // Write.
        std::filesystem::create_directories(m_dir / "Strings/Schedules/Bus");
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
    }
    void Write(const std::string& text, const std::string& file = "Test.sch") const
    {
        // The temporary stream truncates an earlier file and closes at the end of the statement,
        // so a load that follows sees this text and nothing older.
        std::ofstream(m_dir / ("Strings/Schedules/Bus/" + file)) << text;
    }
    bool Read(const std::string& text)
    {
        Write(text);
        return ObjectiveFactory::LoadSchedule(kPath, m_schedule);
    }

    TempDir m_dir;
    Schedule m_schedule;
};

TEST_F(ObjectiveFactoryTest, TheGeneralRecordsWordsGiveTheKindsExactlyAsWritten)
{
    // Cross Town and Express give route 1 and 2, other words 0; Bus, Trolley Bus and Street Car
    // give vehicle 0, 1 and 2, other words 3; Day and Night give daytime 0 and 1, other words 2.
    // An empty General therefore reads as 0, 3, 2, while without the element the schedule keeps
    // its initial 0, 0, 0.
    struct Case
    {
        const char* general; // the attributes, or null for no "General" at all
        int route, vehicle, daytime;
    } cases[] = {
        {"Route=\"Cross Town\" Vehicle=\"Bus\" Daytime=\"Day\"", 1, 0, 0},
        {"Route=\"Express\" Vehicle=\"Trolley Bus\" Daytime=\"Night\"", 2, 1, 1},
        {"Route=\"City\" Vehicle=\"Street Car\" Daytime=\"Evening\"", 0, 2, 2},
        {"Route=\"cross town\" Vehicle=\"bus\" Daytime=\"night\"", 0, 3, 2},
        {"Route=\"Express \" Vehicle=\"StreetCar\" Daytime=\"DAY\"", 0, 3, 2},
        {"", 0, 3, 2},
        {nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.general ? c.general : "no General");
        // A new schedule for each case: the one without a General would otherwise still show the
        // kinds read before it.
        Schedule schedule;
        Write(std::string("<Schedule>") + (c.general ? std::string("<General ") + c.general + "/>" : "") +
              "</Schedule>");
        ASSERT_TRUE(ObjectiveFactory::LoadSchedule(kPath, schedule));
        EXPECT_EQ(schedule.m_iRoute, c.route);
        EXPECT_EQ(schedule.m_iVehicle, c.vehicle);
        EXPECT_EQ(schedule.m_iDaytime, c.daytime);
        EXPECT_EQ(schedule.m_szName, kPath);
    }
}

TEST_F(ObjectiveFactoryTest, ANodeWithoutAValueCarriesOverTheOneReadBefore)
{
    // The root is named Timetable here and Schedule elsewhere; the reader accepts both. The
    // carried travel time is shared with the Time records: the first Node has none of its own and
    // so takes the 7.30 of the last Time.
    ASSERT_TRUE(
        Read("<Timetable>"
             "<General LineNumber=\"42\" TourID=\"3\" StartName=\"Depot\" DestinationName=\"Harbour\" "
             "MapFile=\"Maps\\Line42\" NextScheduleFile=\"Strings\\Schedules\\Bus\\Back.sch\"/>"
             "<Time value=\"6.15\"/><Time value=\"7.30\"/>"
             "<Node ID=\"100\"/>"
             "<Node ID=\"101\" TravelTime=\"4\" Price=\"2.5\"/>"
             "<Node TravelTime=\"3\"/>"
             "<Node ID=\"103\"/>"
             "</Timetable>"));
    EXPECT_EQ(m_schedule.m_iLineNumber, 42);
    EXPECT_EQ(m_schedule.m_iTourID, 3);
    EXPECT_EQ(m_schedule.m_szStartName, "Depot");
    EXPECT_EQ(m_schedule.m_szDestinationName, "Harbour");
    EXPECT_EQ(m_schedule.m_szMapFile, "Maps\\Line42");
    EXPECT_EQ(m_schedule.m_szNextScheduleFile, "Strings\\Schedules\\Bus\\Back.sch");
    EXPECT_EQ(m_schedule.m_StartTimes.size(), 2u);
    // The third Node has no ID and becomes a second stop at 101 with its own 3 minutes. The fourth
    // keeps those 3 minutes and the price 2.5 set by the second. Before a price has been read it
    // is 0.
    struct Expected
    {
        int id;
        float minutes;
        float price;
    } expected[] = {{100, 7.30f, 0}, {101, 4, 2.5f}, {101, 3, 2.5f}, {103, 3, 2.5f}};
    ASSERT_EQ(m_schedule.m_Waypoints.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Waypoint& waypoint = *m_schedule.m_Waypoints[i];
        EXPECT_EQ(waypoint.m_iWaypoint, expected[i].id);
        EXPECT_EQ(waypoint.m_pBusStop, &m_stops[expected[i].id - kFirstStopID]);
        EXPECT_FLOAT_EQ(waypoint.m_fTravelTime, expected[i].minutes * kMinute);
        EXPECT_FLOAT_EQ(waypoint.m_fPrice, expected[i].price);
        EXPECT_EQ(waypoint.m_pBusStop->m_pSchedule, &m_schedule);
    }
    // 7.30 + 4 + 3 + 3 = 17.3 minutes, the carried 7.30 included.
    EXPECT_FLOAT_EQ(m_schedule.GetTotalTravelTime(), 17.3f * kMinute) << "the first stop's counts";
    // From 100 to 101 is one spacing, from 101 to itself none, from 101 to 103 two.
    EXPECT_FLOAT_EQ(m_schedule.m_fRouteLength, 3 * kStopSpacing);
    EXPECT_EQ(m_schedule.m_iProgressPointer, 0);
    // Stop 101 stands at index 1 and again at 2; the lookup gives the first.
    EXPECT_EQ(m_schedule.GetWaypointIndex(101), 1);
    EXPECT_EQ(m_schedule.FindWaypoint(103), m_schedule.m_Waypoints[3]);
    EXPECT_FALSE(m_schedule.HasWaypoint(102));
}

TEST_F(ObjectiveFactoryTest, AStopTheNetworkLacksRejectsTheTimetable)
{
    EXPECT_FALSE(Read("<Schedule><Time value=\"7.00\"/><Node ID=\"100\"/><Node ID=\"777\"/>"
                      "<Node ID=\"101\"/></Schedule>"));
    // Nodes are taken in file order: 100 is already in the list when 777 ends the reading, and 101
    // is not reached. The name stays empty, unlike after a successful load.
    EXPECT_EQ(m_schedule.m_Waypoints.size(), 1u);
    EXPECT_TRUE(m_schedule.m_szName.empty());
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "ObjectiveFactory - " + std::string(kPath)), 1);

    // The refused file is still on disk, so the manager meets the same failure and must keep
    // neither the mission nor its schedule.
    ObjectiveManager::Instance().AddScheduleMission(kPath);
    EXPECT_TRUE(ObjectiveManager::Instance().m_Missions.empty());
    EXPECT_TRUE(ObjectiveManager::Instance().m_Schedules.empty());
}

TEST_F(ObjectiveFactoryTest, AFileThatDoesNotReadLeavesNoScheduleAndSaysSo)
{
    struct Case
    {
        const char* name;
        const char* text; // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"cut short", "<Schedule><General Route=\"Express\" LineNumber=\"4"},
        {"not XML", "Route: Express\nTime 7.30\n"},
        {"no root element", "<?xml version=\"1.0\"?>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the text of the case before, so that "missing" really finds no file; removing a
        // file that does not exist is no error.
        std::filesystem::remove(m_dir / "Strings/Schedules/Bus/Test.sch");
        if (c.text)
            Write(c.text);
        m_log.Clear();
        Schedule schedule;
        EXPECT_FALSE(ObjectiveFactory::LoadSchedule(kPath, schedule));
        // An unreadable file is a System message, whereas an unknown stop is a Warning.
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System,
                                          std::string("ObjectiveFactory - cannot open: ") + kPath),
                  1);
        EXPECT_TRUE(schedule.m_szName.empty());
        EXPECT_EQ(schedule.m_iVehicle, Schedule::VEHICLE_BUS);
        ObjectiveManager::Instance().AddScheduleMission(kPath);
        EXPECT_TRUE(ObjectiveManager::Instance().m_Missions.empty());
    }
}

TEST_F(ObjectiveFactoryTest, ValuesThatAreNoNumbersKeepTheirDefaults)
{
    ASSERT_TRUE(Read("<Schedule><General LineNumber=\"four\" TourID=\"\"/><Time value=\"soon\"/>"
                     "<Node ID=\"100\" TravelTime=\"later\" Price=\"cheap\"/></Schedule>"));
    EXPECT_EQ(m_schedule.m_iLineNumber, 0);
    EXPECT_EQ(m_schedule.m_iTourID, 0);
    // A Time whose value is no number still adds a start time, of 0, so the list must hold one
    // entry before it is indexed.
    ASSERT_EQ(m_schedule.m_StartTimes.size(), 1u);
    EXPECT_EQ(m_schedule.m_StartTimes[0], 0.0f);
    ASSERT_EQ(m_schedule.m_Waypoints.size(), 1u);
    EXPECT_EQ(m_schedule.m_Waypoints[0]->m_fTravelTime, 0.0f);
    EXPECT_EQ(m_schedule.m_Waypoints[0]->m_fPrice, 0.0f);
}

TEST_F(ObjectiveFactoryTest, TwoTimetablesChainedByTheirFileNamesRunOneAfterTheOther)
{
    // The next file is spelled "line2.SCH" although the other timetable is loaded as "Line2.sch":
    // the match ignores case.
    Write("<Schedule><General LineNumber=\"4\" NextScheduleFile=\"Strings\\Schedules\\Bus\\line2.SCH\"/>"
          "<Time value=\"7.00\"/><Node ID=\"100\" TravelTime=\"0\"/><Node ID=\"101\" "
          "TravelTime=\"5\"/></Schedule>",
          "Line1.sch");
    Write("<Schedule><General LineNumber=\"4\" TourID=\"2\" "
          "NextScheduleFile=\"Strings\\Schedules\\Bus\\Line2.sch\"/>"
          "<Time value=\"7.30\"/><Node ID=\"101\" TravelTime=\"0\"/><Node ID=\"102\" "
          "TravelTime=\"5\"/></Schedule>",
          "Line2.sch");
    ObjectiveManager& objectives = ObjectiveManager::Instance();
    objectives.AddScheduleMission("Strings\\Schedules\\Bus\\Line1.sch");
    objectives.AddScheduleMission("Strings\\Schedules\\Bus\\Line2.sch");
    ASSERT_EQ(objectives.m_Schedules.size(), 2u);
    Schedule& first = *objectives.m_Schedules[0];
    Schedule& second = *objectives.m_Schedules[1];
    EXPECT_EQ(first.FindNextSchedule(), &second);
    EXPECT_EQ(second.FindNextSchedule(), nullptr) << "it names itself";

    DebriefingWindow::s_eCloseButton = DebriefingWindow::NEXT_SCHEDULE;
    // The counter is static and may already have been raised, so only the difference is compared.
    const int iOpened = DebriefingWindow::s_iOpenCount;
    RunFromFirstStop(first, At(7, 0));
    Frame(1, At(7, 5));
    ASSERT_EQ(objectives.GetActiveMission(), second.m_pOwnerMission) << "the same bus goes on";
    Frame(1, At(7, 6));
    EXPECT_FALSE(second.m_bStopChecking) << "held until the driver enters its tour";
    EnterRoute(IBIS(), 4, 2);
    Frame(1, At(7, 6));
    EXPECT_TRUE(second.m_bStopChecking) << "anchored at its own first stop, where the first run ended";
    Frame(kBetweenStops, At(7, 8));
    Frame(2, At(7, 12));
    // One debriefing for each of the two runs. No mission follows the second, since it has no next
    // schedule.
    EXPECT_EQ(DebriefingWindow::s_iOpenCount, iOpened + 2);
    EXPECT_EQ(objectives.GetActiveMission(), nullptr);
}

} // namespace
