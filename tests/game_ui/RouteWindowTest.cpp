// The depot's route window, opened as the supervisor opens it, with the player's clicks where
// the choice matters.
#include "game/ui/RouteWindow.h"
#include "WorkWindowsFixture.h"

namespace {

// Runs the depot's route window against a stocked catalogue and checks what it lists, selects and
// starts. A test puts vehicles into the reward catalogue and schedules beside them, hooks its
// actions onto the first frame or a scripted player, and then calls Open, which returns once the
// window is done with. The hook has to be in place before Open, because the checks that follow
// read what the window left behind: the schedule's active flag, the vehicle requests in the
// message queue and the player's vehicles. The managers are singletons, so tests that loop over
// cases put back or clear what one case would hand to the next.
class RouteWindows : public WorkWindows
{
protected:
    // With what the route window shows of each and the prefab it sends for.
    void StockVehicles(std::initializer_list<Catalogue> objects)
    {
        // Stock appends to the catalogue, which is what makes counting back from the end right.
        Stock(objects);
        auto& catalogue = RewardManager::Instance().m_RewardObjects;
        // The new objects are the last ones in the catalogue, in the order of the list. With three
        // objects already there and two added, this starts at index 3; an empty list gives end()
        // and the loop does not run.
        auto pObject = catalogue.end() - std::ptrdiff_t(objects.size());
        for (const Catalogue& c : objects) {
            // One star is for the iterator and one for the pointer it holds; the iterator moves on
            // after it is read.
            RewardObject& object = **pObject++;
            object.m_szCategory = c.category;
            object.m_szDesc = std::string(c.name) + " desc";
            object.m_szPrefab = std::string("Prefabs\\") + c.name + ".vprefab";
        }
    }
};

TEST_F(RouteWindows, ListsTheDepotsBusesWithTheLockedOnesGreyed)
{
    struct Case
    {
        const char* name;
        std::vector<Catalogue> catalogue;
        // Copied to the depot's m_bBuses. With false the list stays empty even though the
        // catalogue holds an unlocked bus.
        bool buses;
        std::vector<std::string> vehicles;
        // Index of the bus selected on opening, or -1 if none of the listed ones can be chosen.
        int selected;
        // Two schedules exist in each case, yet the list is expected to be empty when no vehicle
        // is selected.
        size_t schedules;
    };
    const std::vector<Case> cases = {
        {"an unlocked and a locked bus",
         {{"AN440", "BUS", true}, {"AN460", "BUS", false}},
         true,
         {"AN440 desc", "locked AN460 desc"},
         0,
         2},
        {"pickups, vans and service cars stay off",
         {{"Pickup", "PICKUP", true},
          {"Van", "VAN", true},
          {"Help", "SERVICE_CAR", true},
          {"AN440", "BUS", true}},
         true,
         {"AN440 desc"},
         0,
         2},
        {"a depot without buses", {{"AN440", "BUS", true}}, false, {}, -1, 0},
        {"only a locked bus", {{"AN460", "BUS", false}}, true, {"locked AN460 desc"}, -1, 0},
        {"an empty catalogue", {}, true, {}, -1, 0},
    };
    AddSchedule(7, {8.0f});
    AddSchedule(9, {9.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardManager::Instance().m_RewardObjects.clear();
        // A vector does not convert to an initializer_list, so the objects go in one by one.
        // Appending keeps their order.
        for (const Catalogue& object : c.catalogue)
            StockVehicles({object});
        m_spDepot->m_bBuses = c.buses;
        // The checks inside the callback count for nothing if the window never shows, so the
        // callback leaves a mark that is tested after Open.
        bool bShown = false;
        OnFirstFrame<RouteWindow>([&](RouteWindow& window) {
            bShown = true;
            EXPECT_EQ(Items(window, "VEHICLE_LIST"), c.vehicles);
            EXPECT_EQ(window.m_iSelectedVehicle, c.selected);
            EXPECT_EQ(Items(window, "SCHEDULE_LIST").size(), c.schedules);
            EXPECT_EQ(window.m_iSelectedSchedule, c.schedules ? 0 : -1);
            Click(window, "ACTIVATE");
            // Compares two truths: a result of 0 means the window is still open. With selected at
            // -1 ACTIVATE must leave it at 0, with selected at 0 it must change it.
            EXPECT_EQ(window.GetDialogResult() == 0, c.selected < 0) << "ACTIVATE closes only with a vehicle";
        });
        RouteWindow::Open(m_spDepot.GetPtr());
        EXPECT_TRUE(bShown);
        // The schedule preselected at index 0 is the one ACTIVATE starts, so it becomes active
        // exactly when there was a bus to send.
        EXPECT_EQ(m_schedules[0]->m_bActive, c.selected >= 0);
        EXPECT_EQ(PostedVehicles().size(), c.selected < 0 ? 0u : 1u);
        // The queue outlives the window. Without this the next case would count this one's request
        // as its own.
        g_pMessageManager->DeleteAllMessages();
        for (auto& pSchedule : m_schedules)
            pSchedule->Stop();
        // A mission's state also outlives the window, so the next case begins with none of them
        // running.
        for (auto& pMission : ObjectiveManager::Instance().m_Missions)
            pMission->m_iState = Mission::STATE_NOT_RUNNING;
    }
}

TEST_F(RouteWindows, ALockedBusCannotBeChosen)
{
    StockVehicles({{"AN440", "BUS", true}, {"AN460", "BUS", false}});
    AddSchedule(7, {8.0f});
    OnFirstFrame<RouteWindow>([](RouteWindow& window) {
        // Index 1 is the locked AN460. The window keeps its own index beside the list control's,
        // and both have to stay on the AN440 at 0.
        window.SelectVehicle(1);
        EXPECT_EQ(window.m_iSelectedVehicle, 0);
        EXPECT_EQ(window.FindControl<VListControl>("VEHICLE_LIST")->GetSelectionIndex(), 0);
    });
    RouteWindow::Open(m_spDepot.GetPtr());
}

TEST_F(RouteWindows, StartingARouteKeepsThePickupAndTheVan)
{
    StockVehicles({{"AN440", "BUS", true}});
    Schedule& schedule = AddSchedule(7, {8.0f});
    // Of these five only PICKUP and VAN are to stay. "Pickup" goes as well, so the match is exact
    // down to upper and lower case, and NOVA_BUS goes along with BUS.
    for (const char* szCategory : {"PICKUP", "BUS", "VAN", "NOVA_BUS", "Pickup"})
        AddPlayerVehicle(szCategory);
    // The depot's spawn point, on a child of the supervisor.
    const float at[3] = {500.0f, -200.0f, 0.0f};
    VisBaseEntity_cl* pSpawn = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
    pSpawn->AttachToParent(m_pDepotEntity);
    // Set again after attaching, so that the spawn point stands at 500, -200 whatever the
    // attachment did to its position. The request must carry these coordinates.
    pSpawn->SetPosition(at);
    pSpawn->AddComponent(new SpawnPointComponent());
    OnFirstFrame<RouteWindow>([](RouteWindow& window) { Click(window, "ACTIVATE"); });
    RouteWindow::Open(m_spDepot.GetPtr());

    std::vector<std::string> kept;
    for (const auto& pRecord : VehicleManager::Instance().m_PlayerVehicles)
        kept.push_back(pRecord->vehicle->GetCategory());
    // Comparing whole vectors checks the order and the number of the vehicles left as well as
    // their categories.
    EXPECT_EQ(kept, (std::vector<std::string>{"PICKUP", "VAN"}));
    EXPECT_TRUE(schedule.m_bActive);
    const auto posted = PostedVehicles();
    // An assertion and not an expectation, because the lines below index posted[0].
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->type, VehicleBase::TAG_CAR);
    EXPECT_EQ(posted[0]->name, "Prefabs\\AN440.vprefab");
    EXPECT_TRUE(posted[0]->playerOwned);
    EXPECT_EQ(posted[0]->schedule, nullptr) << "a bus gets into service through its IBIS";
    EXPECT_FLOAT_EQ(posted[0]->position[0], 500.0f);
    EXPECT_FLOAT_EQ(posted[0]->position[1], -200.0f);
}

// The sample data's rail networks: a streetcar line in both and only the cable car's California.
TEST_F(RouteWindows, RailRoutesAreRequestedOnTheirLines)
{
    struct Case
    {
        const char* name;
        int vehicle;
        int line;
        int tour;
        uint32_t type; // 0: nothing posted
        const char* vehicleName;
        // The tour picks the route on the line: tour 1 is expected to give routeIndex 1.
        int route;
    };
    const Case cases[] = {
        {"a streetcar", Schedule::VEHICLE_STREETCAR, 1, 0, VehicleBase::TAG_STREETCAR, "Tram", 0},
        {"a streetcar on its second tour", Schedule::VEHICLE_STREETCAR, 1, 1, VehicleBase::TAG_STREETCAR,
         "Tram", 1},
        {"the California cable car", Schedule::VEHICLE_CABLE_CAR, 2, 0, VehicleBase::TAG_CABLECAR,
         "CableCar_California", 0},
        {"a cable car line the network lacks", Schedule::VEHICLE_CABLE_CAR, 3, 0, 0, nullptr, 0},
        {"a cable car on an unknown line", Schedule::VEHICLE_CABLE_CAR, 5, 0, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done at the top of the loop because the cases without a request leave it early through
        // continue.
        g_pMessageManager->DeleteAllMessages();
        Schedule& schedule = AddSchedule(c.line, {8.0f}, c.vehicle);
        schedule.m_iTourID = c.tour;
        // Calls StartSchedule directly instead of clicking ACTIVATE: the catalogue is not stocked
        // here, so the window has no vehicle to select.
        OnFirstFrame<RouteWindow>([&](RouteWindow& window) { window.StartSchedule(schedule, "Tram"); });
        RouteWindow::Open(m_spDepot.GetPtr());
        const auto posted = PostedVehicles();
        ASSERT_EQ(posted.size(), c.type ? 1u : 0u);
        if (!c.type)
            continue;
        EXPECT_EQ(posted[0]->type, c.type);
        EXPECT_EQ(posted[0]->name, c.vehicleName);
        // The request points at this very schedule, unlike the one for a bus, which carries none.
        EXPECT_EQ(posted[0]->schedule, &schedule);
        EXPECT_TRUE(posted[0]->playerOwned);
        EXPECT_NE(posted[0]->line, nullptr);
        EXPECT_EQ(posted[0]->routeIndex, c.route);
        // Both sides are truth values: a streetcar needs a wire line with its request and a cable
        // car must have none.
        EXPECT_EQ(posted[0]->wireLine != nullptr, c.vehicle == Schedule::VEHICLE_STREETCAR);
    }
}

// Three boards stand for the stop some timetables share; a schedule shows the one of its stop.
TEST_F(RouteWindows, OnlyTheBoardOfTheSchedulesStopIsShown)
{
    struct Case
    {
        const char* name;
        std::vector<int> stops;
        bool allBoards;
        // One mask for each board made, 1 for shown and 0 for hidden. The last case makes only two
        // boards and expects both to keep VISIBLE_ALL, which means that nothing is switched while
        // a board is missing.
        std::vector<uint32_t> masks; // of BTL_658, BTL_659, BTL_660
    };
    const std::vector<Case> cases = {
        {"the first of two", {658, 660}, true, {1, 0, 0}},
        {"the second", {1, 659}, true, {0, 1, 0}},
        {"the third", {660}, true, {0, 0, 1}},
        {"none of them", {1, 2}, true, {0, 0, 0}},
        {"a board missing", {659}, false, {VisBaseEntity_cl::VISIBLE_ALL, VisBaseEntity_cl::VISIBLE_ALL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VisBaseEntity_cl*> boards;
        for (int iStop : {658, 659, 660}) {
            // 660 comes last, so leaving the loop here drops only that board.
            if (!c.allBoards && iStop == 660)
                break;
            const float at[3] = {0, 0, 0};
            boards.push_back(VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at));
            boards.back()->SetObjectKey(("BTL_" + std::to_string(iStop)).c_str());
        }
        Schedule schedule;
        for (int iStop : c.stops)
            schedule.AddWaypoint(iStop, 1.0f, nullptr, 0.0f);
        // Static, so it needs no open window, only the schedule's waypoints and the boards in the
        // entity manager.
        RouteWindow::ShowStopVariants(schedule);
        std::vector<uint32_t> masks;
        for (VisBaseEntity_cl* pBoard : boards) {
            // Read before the board is removed. The removal matters too: the next case makes
            // boards with the same keys.
            masks.push_back(pBoard->GetVisibleBitmask());
            VisEntityManager::Instance().RemoveEntity(pBoard);
        }
        EXPECT_EQ(masks, c.masks);
    }
}

// As the player does it: at the depot, the second timetable, then ACTIVATE.
TEST_F(RouteWindows, ThePlayerChoosesATimetableAndStartsIt)
{
    // Two timetable lines, so that a click in the middle of the list lands on the second.
    ProvideFile(
        "GUI/Dialogs/English/Dialog_Route.xml",
        "<dialog class=\"RouteWindow\" pos=\"0,0\" size=\"600,400\" font=\"Arial_20\">"
        "<control type=\"VListControl\" name=\"VEHICLE_LIST\" pos=\"10,10\" size=\"200,20\" "
        "itemHeight=\"20\" />"
        "<control type=\"VListControl\" name=\"SCHEDULE_LIST\" pos=\"10,100\" size=\"300,40\" "
        "itemHeight=\"20\" />"
        "<control type=\"VTextLabel\" name=\"LINE\" pos=\"320,100\" size=\"100,20\" text=\"\" />"
        "<control type=\"VPushButton\" name=\"ACTIVATE\" pos=\"10,300\" size=\"200,40\" text=\"Go\" />"
        "<control type=\"VPushButton\" name=\"LEAVE\" pos=\"300,300\" size=\"200,40\" text=\"Leave\" />"
        "</dialog>");
    StockVehicles({{"AN440", "BUS", true}});
    AddSchedule(7, {8.0f});
    Schedule& second = AddSchedule(9, {9.0f});
    VGUIScriptedDriver player;
    std::string line;
    // The click goes to the middle of the list. It starts at y 100 and is 40 high, so the click
    // lands at 120, which is (120 - 100) / 20 = row 1, the second timetable.
    player.Click("SCHEDULE_LIST")
        .Call([&line](IVGUIContext&, VDialog& dialog) { line = dialog.FindControl("LINE")->GetText(); })
        .Click("ACTIVATE");
    // The steps queued above are played while this call runs.
    RouteWindow::Open(m_spDepot.GetPtr());
    // The mouse belongs to a singleton that outlives the window, so the left button is released
    // here and not left down for later tests.
    VInputDeviceManager::Instance().GetMouse().SetButtonDown(VMOUSE_BUTTON_LEFT, false);
    EXPECT_FALSE(player.HasFailed()) << player.GetFailure();
    EXPECT_EQ(line, "9");
    EXPECT_EQ(RouteWindow::s_pInstance, nullptr);
    EXPECT_TRUE(second.m_bActive);
    EXPECT_EQ(PostedVehicles().size(), 1u);
}

TEST_F(RouteWindows, TheShippedLayoutsOpenWithoutAWarning)
{
    StockVehicles({{"AN440", "BUS", true}});
    AddSchedule(7, {8.0f});
    ObjectiveManager::Instance().m_Missions.back()->m_iState = Mission::STATE_RUNNING;
    const struct
    {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"route", [this] { RouteWindow::Open(m_spDepot.GetPtr()); }},
        {"mission", [] { MissionWindow::Open(); }},
        {"route info", [] { RouteInfoWindow::Open(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        int shown = 0;
        // Counts its calls and presses Escape in the first one. Exactly one call therefore shows
        // both that the window opened and that Escape closed it at once.
        IVGUIContext::SetModalFrameHook([&shown](IVGUIContext&, VDialog& dialog) {
            ++shown;
            dialog.OnKeyPressed(VGUIKeys::ESCAPE);
            return true;
        });
        c.open();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
        EXPECT_FALSE(GameManager::Instance().IsPaused()) << "Escape left the game paused";
    }
}

TEST_F(RouteWindows, ABrokenLayoutWarnsAndOpensNothing)
{
    const char* cases[] = {"", "<dialog class=\"RouteWindow\" pos=\"0,0\" size=\"600"};
    StockVehicles({{"AN440", "BUS", true}});
    for (const char* szLayout : cases) {
        SCOPED_TRACE(szLayout);
        // Both layouts are replaced before either window is opened, so the checks below hold for
        // the two together.
        ProvideFile("GUI/Dialogs/English/Dialog_Route.xml", szLayout);
        ProvideFile("GUI/Dialogs/English/Dialog_Mission.xml", szLayout);
        m_log.Clear();
        bool bShown = false;
        // Sets the mark and returns true in one expression.
        IVGUIContext::SetModalFrameHook([&bShown](IVGUIContext&, VDialog&) { return bShown = true; });
        RouteWindow::Open(m_spDepot.GetPtr());
        MissionWindow::Open();
        EXPECT_FALSE(bShown);
        EXPECT_EQ(RouteWindow::s_pInstance, nullptr);
        EXPECT_EQ(MissionWindow::s_pInstance, nullptr);
        EXPECT_GT(m_log.Count(VMessageLevel::Warning), 0);
        EXPECT_FALSE(GameManager::Instance().IsPaused())
            << "a window that never opened keeps the game paused";
    }
}

} // namespace
