// The mission board and the running route's card, opened as the game opens them.
#include "WorkWindowsFixture.h"

namespace {

using MissionWindows = WorkWindows;

TEST_F(MissionWindows, TheMissionBoardOffersByAreaUnlockAndHour)
{
    struct AreaCase
    {
        float x, y;
        int area;
    };
    // A negative x gives area 0 whatever y is. From x = 0 on, y decides: -134999 is still area 1,
    // while -135000 itself already belongs to area 2.
    for (const AreaCase& c : std::initializer_list<AreaCase>{{-1.0f, 500000.0f, 0},
                                                             {-1.0f, -900000.0f, 0},
                                                             {0.0f, 0.0f, 1},
                                                             {10.0f, -134999.0f, 1},
                                                             {10.0f, -135000.0f, 2},
                                                             {10.0f, -200000.0f, 2}}) {
        const float position[4] = {c.x, c.y, 0, 1};
        EXPECT_EQ(MissionWindow::AreaAt(position), c.area) << c.x << ", " << c.y;
    }
    struct OfferCase
    {
        const char* name;
        int kind;
        std::vector<Catalogue> catalogue;
        bool lightsOn;
        bool offered;
    };
    // The catalogue entries hold the unlock state as their last value. A locked vehicle and one
    // absent from the catalogue both have to keep the mission off the board, and get change needs
    // two vehicles at once. Only the guard cases turn on the lights flag.
    const std::vector<OfferCase> cases = {
        {"shunt with the AN460", Mission::KIND_SHUNT, {{"AN460", "BUS", true}}, false, true},
        {"shunt with the AN460 locked", Mission::KIND_SHUNT, {{"AN460", "BUS", false}}, false, false},
        {"shunt without the AN460 in the catalogue", Mission::KIND_SHUNT, {}, false, false},
        {"guard by night", Mission::KIND_GUARD, {}, true, true},
        {"guard by day", Mission::KIND_GUARD, {}, false, false},
        {"get change with both",
         Mission::KIND_GET_CHANGE,
         {{"Nova", "NOVA_BUS", true}, {"AN460", "BUS", true}},
         false,
         true},
        {"get change without the Nova", Mission::KIND_GET_CHANGE, {{"AN460", "BUS", true}}, false, false},
        {"school bus unlocked", Mission::KIND_SCHOOLBUS, {{"School Bus", "SCHOOLBUS", true}}, false, true},
        {"school bus locked", Mission::KIND_SCHOOLBUS, {{"School Bus", "SCHOOLBUS", false}}, false, false},
        {"fuse at any time", Mission::KIND_FUSE, {}, false, true},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The catalogue is a singleton's and outlasts a case. Without this the Nova stocked for
        // "get change with both" would still be there for "get change without the Nova", which
        // expects no offer.
        RewardManager::Instance().m_RewardObjects.clear();
        for (const Catalogue& object : c.catalogue)
            Stock({object});
        WeatherManager::Instance().m_bLightsOn = c.lightsOn;
        Mission mission(c.kind);
        EXPECT_EQ(MissionWindow::IsOffered(mission), c.offered);
    }
    // The flag is shared state too, so it is left off for whatever runs next, whichever case came
    // last.
    WeatherManager::Instance().m_bLightsOn = false;
}

TEST_F(MissionWindows, TheMissionBoardShowsTheRunningJob)
{
    struct Case
    {
        const char* name;
        int kind;
        int state;
        // Compared as a whole and in order, so the names must stand in the order in which the loop
        // below asks for them, buttons before labels. A control that is visible but not named here
        // fails the case as well.
        std::vector<std::string> shown; // buttons and labels
        size_t items;
    };
    const std::vector<Case> cases = {
        {"a running route", Mission::KIND_SCHEDULE, Mission::STATE_RUNNING, {"SCHEDULE_RUNNING"}, 0},
        {"a running side mission",
         Mission::KIND_FUSE,
         Mission::STATE_RUNNING,
         {"ABORT", "MISSION_RUNNING"},
         1},
        {"a completed side mission",
         Mission::KIND_FUSE,
         Mission::STATE_COMPLETED,
         {"FINISH", "MISSION_COMPLETE"},
         1},
        {"nothing running",
         Mission::KIND_FUSE,
         Mission::STATE_NOT_RUNNING,
         {"ACTIVATE", "MISSION_AVAILIBLE"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One mission at a time: a job left from the case before would change both the list and
        // the state shown.
        ObjectiveManager::Instance().m_Missions.clear();
        auto pMission = std::make_unique<Mission>(c.kind);
        pMission->m_iState = c.state;
        pMission->m_szName = "The job";
        ObjectiveManager::Instance().m_Missions.push_back(std::move(pMission));
        std::vector<std::string> shown;
        // No case expects 99, so if the callback never runs the count fails, even for the running
        // route, whose right answer is 0.
        size_t items = 99;
        // Handed over before the window opens, because the controls can be read only while it is
        // up. The results go into locals by reference and are checked after Open() has returned.
        OnFirstFrame<MissionWindow>([&](MissionWindow& window) {
            for (const char* szName : {"ACTIVATE", "ABORT", "FINISH", "MISSION_AVAILIBLE", "MISSION_RUNNING",
                                       "SCHEDULE_RUNNING", "MISSION_COMPLETE"})
                if (window.FindControl(szName)->IsVisible())
                    shown.push_back(szName);
            items = Items(window, "MISSION_LIST").size();
        });
        MissionWindow::Open();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(MissionWindows, TimeLapseStopsShortlyBeforeTheNextDeparture)
{
    struct Case
    {
        const char* name;
        float now;
        // Written as hours.minutes and not as fractions of an hour: 8.30f is 08:30 and 0.03f is
        // three minutes past midnight.
        std::initializer_list<float> departures;
        bool anchored;
        float clock;
    };
    // The clock should stop five minutes before the departure. For 00:03 that is 23:58, still on
    // the evening before, so the sum has to cross midnight. At 07:00 the next departure is 08:30,
    // although 0.03 is the smaller number, which gives 08:25. Past the anchor the clock stays at
    // 07:00.
    const Case cases[] = {
        {"at 23:00 for 00:03", 23 * 60 * kMinute, {0.03f}, false, (23 * 60 + 58) * kMinute},
        {"at 07:00 for 08:30", 7 * 60 * kMinute, {8.30f, 0.03f}, false, (8 * 60 + 25) * kMinute},
        {"after the anchor", 7 * 60 * kMinute, {8.30f}, true, 7 * 60 * kMinute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectiveManager::Instance().m_Missions.clear();
        // The schedule's mission is reached through back() on the next line, so nothing may be
        // added to the list between the two.
        Schedule& schedule = AddSchedule(7, c.departures);
        ObjectiveManager::Instance().m_Missions.back()->m_iState = Mission::STATE_RUNNING;
        schedule.m_bStopChecking = c.anchored;
        WeatherManager::Instance().SetTimeOfDay(c.now);
        // Starts as the opposite of what is expected, so the check below fails if the hook never
        // runs.
        bool bEnabled = !c.anchored;
        IVGUIContext::SetModalFrameHook([&bEnabled](IVGUIContext&, VDialog& dialog) {
            // Read before the click, since the click closes the window.
            bEnabled = dialog.FindControl("TIME_LAPSE")->IsEnabled();
            Click(dialog, "TIME_LAPSE");
            return true;
        });
        RouteInfoWindow::Open();
        EXPECT_EQ(RouteInfoWindow::s_pInstance, nullptr) << "TIME_LAPSE closes the window";
        EXPECT_EQ(bEnabled, !c.anchored);
        // A tenth of a minute allows for float rounding and is far smaller than the five minutes
        // under test.
        EXPECT_NEAR(WeatherManager::Instance().m_fTimeOfDay, c.clock, 0.1f * kMinute);
    }
}

} // namespace
