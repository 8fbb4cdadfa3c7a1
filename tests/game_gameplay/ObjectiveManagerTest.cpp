// The objective manager over a world's life: the timetable files it finds, the side missions it
// makes once per loaded world, the per-frame step with its completion notice, the schedules a
// vehicle type collects, and the stop view.
#include "MissionTestSupport.h"

#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEngineEvents.h"
#include "engine_base/TempFolder.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/Waypoint.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"

#include <unistd.h>

namespace {

// Feeds engine events straight into the ObjectiveManager singleton and looks at the missions,
// schedules and screen text it holds afterwards. A scene load fills the mission list, each
// finished scene update steps it once GameManager has a player, and a world unload empties it. The
// remaining cases call the file search, the schedule collection and the debug drawing directly.
// The manager, GameManager and the debug drawer outlive a test, so whatever a test lends them by
// raw pointer has to be taken back before it ends.
class ObjectiveManagerTest : public MissionScene
{
protected:
    // GameManager holds a plain pointer to the fixture's player. This body runs before the members
    // are destroyed, so the pointer is cleared while the player still exists.
    ~ObjectiveManagerTest() override { GameManager::Instance().m_pPlayer = nullptr; }
    static ObjectiveManager& Objectives() { return ObjectiveManager::Instance(); }
    static void Send(VCallback& event)
    {
        // The manager tells events apart by the callback that the data object names as its sender,
        // so no event has to be broadcast to other listeners.
        IVisCallbackDataObject_cl data(&event);
        Objectives().OnHandleCallback(&data);
    }
    static std::vector<int> Kinds()
    {
        std::vector<int> kinds;
        for (const auto& pMission : Objectives().m_Missions)
            kinds.push_back(pMission->m_iKind);
        return kinds;
    }

    // Owned here but not yet known to GameManager; a test that wants missions stepped must hand it
    // over first.
    std::unique_ptr<Player> m_pPlayer = std::make_unique<Player>();
};

TEST_F(ObjectiveManagerTest, TimetablesAreSearchedFolderByFolderWithEachFoldersPrefix)
{
    TempFolder root;
    // Written b before a, yet expected a before b: names are sorted within a folder. The text file
    // and the subfolder Old are passed over, so the search goes by extension and does not descend.
    root.Write("Data/Strings/Schedules/Bus/b.sch", "");
    root.Write("Data/Strings/Schedules/Bus/a.sch", "");
    root.Write("Data/Strings/Schedules/Bus/notes.txt", "");
    root.Write("Data/Strings/Schedules/Bus/Old/c.sch", "");
    root.Write("Data/Strings/Schedules/TrolleyBus/Line1.sch", "");
    root.Write("Data/Strings/Schedules/StreetCar/Line1.sch", "");
    // Exists so that there is a Bin folder to change into; the search starts from the working
    // directory and finds Data beside it.
    root.Write("Bin/keep", "");
    ASSERT_EQ(::chdir(root.Abs("Bin").c_str()), 0);
    // The folders keep a fixed order of Bus, TrolleyBus, StreetCar, which is not alphabetical. The
    // results are backslashed paths below Data, the form in which timetables are loaded.
    EXPECT_EQ(ObjectiveManager::FindScheduleFiles(),
              (std::vector<std::string>{"Strings\\Schedules\\Bus\\a.sch", "Strings\\Schedules\\Bus\\b.sch",
                                        "Strings\\Schedules\\TrolleyBus\\Line1.sch",
                                        "Strings\\Schedules\\StreetCar\\Line1.sch"}))
        << "the cable-car folder is missing";
}

TEST_F(ObjectiveManagerTest, AWorldGetsItsSideMissionsOnceUntilItUnloads)
{
    // A value other than 0, so that the 0 expected after the load proves a reset.
    Step()->SetInt(5);
    Send(VisEngineEvents::OnAfterSceneLoaded);
    EXPECT_TRUE(Objectives().m_bInitialised);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(Objectives().m_Schedules.empty()) << "no timetable reads yet";
    EXPECT_EQ(Step()->GetInt(), 0);
    EXPECT_EQ(Objectives().m_Missions[2]->GetName(), "Belt");
    EXPECT_EQ(Objectives().m_szCompleteText, "Well done");

    // Kept to compare addresses: a list built anew would have the same size and kinds but other
    // objects.
    const Mission* pFirst = Objectives().m_Missions[0].get();
    // The state alone makes a mission the active one, with no call to Start.
    Objectives().m_Missions[0]->m_iState = Mission::STATE_RUNNING;
    Send(VisEngineEvents::OnAfterSceneLoaded);
    ASSERT_EQ(Objectives().m_Missions.size(), 8u) << "a second scene load loads nothing";
    EXPECT_EQ(Objectives().m_Missions[0].get(), pFirst);
    EXPECT_EQ(Objectives().GetActiveMission(), pFirst);

    Send(VisEngineEvents::OnWorldDeInit);
    EXPECT_FALSE(Objectives().m_bInitialised);
    EXPECT_TRUE(Objectives().m_Missions.empty());
    EXPECT_EQ(Objectives().GetActiveMission(), nullptr);

    // The mode change sets the initialised flag without creating missions, so the scene load after
    // it finds the flag set and does nothing.
    Send(VisEngineEvents::OnEditorModeChanged); // back to playing, nothing loaded
    EXPECT_TRUE(Objectives().m_bInitialised);
    EXPECT_TRUE(Objectives().m_Missions.empty());
    Send(VisEngineEvents::OnAfterSceneLoaded);
    EXPECT_TRUE(Objectives().m_Missions.empty()) << "prepared already";
}

TEST_F(ObjectiveManagerTest, NothingIsSteppedWithoutAPlayer)
{
    Send(VisEngineEvents::OnAfterSceneLoaded);
    // The belt mission is running from here on, so the line staying hidden in the first update is
    // due to the absent player alone.
    Objectives().m_Missions[2]->Start(nullptr);
    Send(VisEngineEvents::OnUpdateSceneFinished);
    EXPECT_FALSE(Line().m_bVisible);
    GameManager::Instance().m_pPlayer = m_pPlayer.get();
    Send(VisEngineEvents::OnUpdateSceneFinished);
    EXPECT_EQ(Line().m_szText, "Fit the belt");
}

TEST_F(ObjectiveManagerTest, ACompletedMissionKeepsItsNoticeUpButPushesNoOtherTextAside)
{
    // text and visible describe the line before the update, shown the text after it. "WELL DONE"
    // counts as the notice itself because the comparison ignores case, and it is rewritten as
    // "Well done"; a different visible text stays.
    struct Case
    {
        const char* name;
        const char* text;
        bool visible;
        int state;
        const char* shown;
    } cases[] = {
        {"free line", "", false, Mission::STATE_COMPLETED, "Well done"},
        {"notice again", "WELL DONE", true, Mission::STATE_COMPLETED, "Well done"},
        {"another text", "Press E to talk", true, Mission::STATE_COMPLETED, "Press E to talk"},
        {"failed", "", false, Mission::STATE_FAILED, ""},
        {"idle", "", false, Mission::STATE_NOT_RUNNING, ""},
    };
    GameManager::Instance().m_pPlayer = m_pPlayer.get();
    Send(VisEngineEvents::OnAfterSceneLoaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written directly, so the update sees the state without the mission having gone through
        // its own start or end.
        Objectives().m_Missions[0]->m_iState = c.state;
        Line().m_szText = c.text;
        Line().m_bVisible = c.visible;
        Line().m_fDuration = 0.05f;
        Send(VisEngineEvents::OnUpdateSceneFinished);
        EXPECT_EQ(Line().m_szText, c.shown);
    }
}

TEST_F(ObjectiveManagerTest, AVehicleTypeCollectsTheSchedulesOfItsKind)
{
    Schedule schedules[5];
    const int vehicles[5] = {Schedule::VEHICLE_BUS, Schedule::VEHICLE_TROLLEY_BUS,
                             Schedule::VEHICLE_STREETCAR, Schedule::VEHICLE_CABLE_CAR, Schedule::VEHICLE_BUS};
    for (int i = 0; i < 5; ++i) {
        schedules[i].m_iVehicle = vehicles[i];
        Objectives().m_Schedules.push_back(&schedules[i]);
    }
    // The type is searched for words in capitals. TROLLEY_ARTICULATED_BUS also contains BUS but
    // yields just the trolley schedule, so the trolley word has to take precedence over the bus
    // word.
    struct Case
    {
        const char* type;
        std::vector<Schedule*> collected;
    } cases[] = {
        {"BUS", {&schedules[0], &schedules[4]}},
        {"SCHOOLBUS", {&schedules[0], &schedules[4]}},
        {"Bus", {}},
        {"TROLLEY_ARTICULATED_BUS", {&schedules[1]}},
        {"MILAN_TRAM", {&schedules[2]}},
        {"CABLE_CAR", {&schedules[3]}},
        {"PICKUP", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<Schedule*> out{nullptr}, expected{nullptr}; // appended to, not replaced
        expected.insert(expected.end(), c.collected.begin(), c.collected.end());
        Objectives().CollectSchedules(c.type, out);
        EXPECT_EQ(out, expected);
    }
    // The manager holds plain pointers to the local array, which would dangle after this test.
    Objectives().m_Schedules.clear();
}

TEST_F(ObjectiveManagerTest, TheStopViewMarksTheCurrentStopAndLabelsEveryStop)
{
    PathPoint points[2];
    BusStopProperty stops[2];
    Waypoint waypoints[2];
    Schedule schedule;
    for (int i = 0; i < 2; ++i) {
        points[i].m_vPosition[0] = 1000.0f * i;
        stops[i].m_pPathPoint = &points[i];
        stops[i].m_iWaypointID = 7 + i;
        stops[i].m_iWaitingPassengers = 3 * i;
        waypoints[i].m_pBusStop = &stops[i];
        schedule.m_Waypoints.push_back(&waypoints[i]);
    }
    // Makes the second stop the current one: one box is drawn, at that stop, while both stops get
    // a label.
    schedule.m_iProgressPointer = 1;
    Mission mission(Mission::KIND_SCHEDULE);
    mission.m_pSchedule = &schedule;
    VisDebugDraw& draw = VisDebugDraw::Instance();
    draw.Clear();
    Objectives().DrawMissionDebug(mission);
    ASSERT_EQ(draw.GetBoxes().size(), 1u);
    // The box is relative to its position, so the two are added: the stop is at x = 1000 and the
    // box reaches 150 to its lower side, giving 850.
    EXPECT_FLOAT_EQ(draw.GetBoxes()[0].box.min[0] + draw.GetBoxes()[0].position[0], 850.0f);
    ASSERT_EQ(draw.GetTexts().size(), 2u);
    EXPECT_EQ(draw.GetTexts()[0].text, "BusStop: 7\nPassengers: 0");
    EXPECT_EQ(draw.GetTexts()[1].text, "BusStop: 8\nPassengers: 3");
    EXPECT_FLOAT_EQ(draw.GetTexts()[1].position[2], 500.0f);
    // The drawer is shared, so the boxes and labels are removed for whoever draws next.
    draw.Clear();
}

} // namespace
