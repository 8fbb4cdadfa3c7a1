/*
 * Checks which branch a route switch closes and which vehicle may set it. The tests load the small
 * network or build one by hand, place live vehicles with AddVehicle, let the switch pass run
 * through the early scene update or by a direct call, and then read the switch state and the
 * closed flags of the tracks. The fixture owns the vehicles while the vehicle manager holds plain
 * pointers to them, so cases sharing a test empty both before adding new ones. Where a vehicle is
 * to set the switch, it starts at right, so that left proves the vehicle did it.
 */
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "game/vehicles/VehicleBase.h"
#include "game_vehicles/RouteTestSupport.h"
#include "support/RailVehicle.h"

#include <deque>
#include <memory>

namespace {

class RouteSwitchTest : public RouteTest
{
protected:
    // A live vehicle of the category at the place, driving the route of the line.
    VehicleBase& AddVehicle(const char* category, glm::vec3 position, const RouteLine* pLine, int route)
    {
        RailVehicle& v = m_vehicles.emplace_back(category);
        v.SetPosition(position.x, position.y, position.z);
        v.m_pRouteLine = const_cast<RouteLine*>(pLine);
        v.m_pRouteSystem = pLine ? pLine->system : nullptr;
        v.m_iRouteIndex = route;
        VehicleManager::Instance().m_LiveVehicles.push_back(&v);
        return v;
    }
    static void EarlyUpdate() { VisEngineEvents::OnUpdateSceneBegin.TriggerCallbacks(); }

    // A deque keeps its elements in place when it grows at the end, so the pointers in the live
    // list and the references AddVehicle returns stay valid as more vehicles are added. A vector
    // could move them.
    std::deque<RailVehicle> m_vehicles;
};

TEST_F(RouteSwitchTest, ASwitchClosesTheBranchItDoesNotLeadInto)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml");
    RouteSwitch& points = *pSystem->GetSwitch(1);
    // State 5 stands for a value that is neither left nor right: it counts as not left, so it
    // closes the left branch, track 2, and opens track 3, just as right does.
    for (int state : {RouteSwitch::STATE_LEFT, RouteSwitch::STATE_RIGHT, 5}) {
        SCOPED_TRACE(state);
        points.SetState(state);
        EXPECT_EQ(points.state, state);
        EXPECT_EQ(pSystem->GetTrack(2)->closedBySwitch, state != RouteSwitch::STATE_LEFT);
        EXPECT_EQ(pSystem->GetTrack(3)->closedBySwitch, state == RouteSwitch::STATE_LEFT);
    }
}

TEST_F(RouteSwitchTest, TracksOutsideTheNetworkOrWithoutPointsAreLeftAlone)
{
    // Switch 2: in-track 9, left out-track 4 (never filled), right out-track -1.
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml");
    RouteSwitch& stray = *pSystem->GetSwitch(2);
    // The network has four tracks, so both branches of this switch, 7 and 5, lie past the end,
    // while its in-track 1 is a real one.
    RouteSwitch& beyond = *pSystem->switches.emplace_back(
        std::make_unique<RouteSwitch>(3, RouteSwitch::STATE_LEFT, 1, 7, 5, pSystem));
    for (int state : {RouteSwitch::STATE_LEFT, RouteSwitch::STATE_RIGHT}) {
        stray.SetState(state);
        beyond.SetState(state);
    }
    // Track 2 is closed by switch 1, which loads at right. Neither of the two odd switches may
    // have changed the flag of any other track.
    for (const auto& pTrack : pSystem->tracks)
        EXPECT_EQ(pTrack->closedBySwitch, pTrack.get() == pSystem->GetTrack(2)) << pTrack->name;

    AddVehicle("STREETCAR", {1000, 0, 0}, pSystem->FindLine("Stray"), 0);
    pSystem->switchPass.Run();
    EXPECT_FALSE(pSystem->GetTrack(4)->closedBySwitch);
}

TEST_F(RouteSwitchTest, TheNearestRailVehicleWhoseRouteNamesTheSwitchSetsIt)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml"); // junction at (1000, 0, 0)
    const RouteLine* pLine = pSystem->FindLine("Small");        // route 0 left, route 1 right
    const RouteLine* pStray = pSystem->FindLine("Stray");       // names other switches only
    RouteSwitch& points = *pSystem->GetSwitch(1);
    // The junction is at x = 1000, so a vehicle at x = 21001 is 20001 away and out of reach, while
    // one at x = -18999 is 19999 away and sets the switch. In "the nearer of two" the vehicle 800
    // away wins over the one 900 away, although it comes later in the list.
    const struct
    {
        const char* name;
        std::vector<std::tuple<const char*, glm::vec3, const RouteLine*, int>> vehicles;
        int state;
    } cases[] = {
        {"nobody: kept", {}, RouteSwitch::STATE_RIGHT},
        {"a streetcar", {{"STREETCAR", {1500, 0, 0}, pLine, 0}}, RouteSwitch::STATE_LEFT},
        {"a cable car", {{"CABLE_CAR", {1500, 0, 0}, pLine, 0}}, RouteSwitch::STATE_LEFT},
        {"the nearer of two",
         {{"STREETCAR", {1000, 900, 0}, pLine, 1}, {"MILAN_TRAM", {1000, 800, 0}, pLine, 0}},
         RouteSwitch::STATE_LEFT},
        {"a road vehicle never", {{"BUS", {1000, 10, 0}, pLine, 0}}, RouteSwitch::STATE_RIGHT},
        {"too far", {{"STREETCAR", {1000, 20001, 0}, pLine, 0}}, RouteSwitch::STATE_RIGHT},
        {"too far along x", {{"STREETCAR", {21001, 0, 0}, pLine, 0}}, RouteSwitch::STATE_RIGHT},
        {"just near enough along x", {{"STREETCAR", {-18999, 0, 0}, pLine, 0}}, RouteSwitch::STATE_LEFT},
        {"category case counts", {{"streetcar", {1000, 10, 0}, pLine, 0}}, RouteSwitch::STATE_RIGHT},
        {"a nearer one without an entry passes",
         {{"STREETCAR", {1000, 10, 0}, pStray, 0},
          {"STREETCAR", {1000, 10, 0}, nullptr, 0},
          {"STREETCAR", {1000, 5000, 0}, pLine, 0}},
         RouteSwitch::STATE_LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleManager::Instance().m_LiveVehicles.clear();
        m_vehicles.clear();
        for (const auto& [category, position, pVehicleLine, route] : c.vehicles)
            AddVehicle(category, position, pVehicleLine, route);
        // Right is the state the cases expect when no vehicle sets the switch, so it has to be
        // restored after a case that ended at left.
        points.SetState(RouteSwitch::STATE_RIGHT);
        EarlyUpdate();
        EXPECT_EQ(points.state, c.state);
        EarlyUpdate(); // and again every frame
        EXPECT_EQ(points.state, c.state);
    }
}

// A line has routes 0 and 1 only: any other route number sets no switch, neither when a spawn
// applies it nor in the frames of a vehicle driving it, and the route file is named once.
TEST_F(RouteSwitchTest, ARouteNumberTheLineDoesNotHaveSetsNoSwitch)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml"); // junction at (1000, 0, 0)
    RouteSwitch& points = *pSystem->GetSwitch(1);
    // The numbers lie just past the last route, further on, below zero and far outside, so both
    // ends of the range are tried.
    for (int route : {2, 3, -1, 1000000}) {
        SCOPED_TRACE(route);
        RouteLine line;
        line.name = "Both left";
        line.system = pSystem;
        // Both real routes ask for left, so a bad number that was taken for either of them would
        // show as a switch turned from right.
        line.switchStates[0] = line.switchStates[1] = {{1, RouteSwitch::STATE_LEFT}};
        points.SetState(RouteSwitch::STATE_RIGHT);
        m_log.Clear();
        line.ApplySwitchStates(route);
        m_vehicles.clear();
        VehicleManager::Instance().m_LiveVehicles.clear();
        AddVehicle("STREETCAR", {1000, 10, 0}, &line, route);
        // The vehicle stands 10 units from the junction, near enough to set the switch if its
        // route were valid. One warning has to cover the call above and these three frames
        // together.
        for (int frame = 0; frame < 3; ++frame)
            EarlyUpdate();
        EXPECT_EQ(points.state, RouteSwitch::STATE_RIGHT);
        ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        EXPECT_NE(m_log.All()[0].text.find("Small.xml"), std::string::npos) << m_log.All()[0].text;
    }
}

TEST_F(RouteSwitchTest, TheJunctionIsTheInTrackEndThatMeetsTheLeftBranch)
{
    // A long in-track; a vehicle near its far end is out of reach only if the junction is right.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        RouteSystem system("hand-made");
        if (reversed)
            AddTrack(system, {{30000, 0, 0}, {0, 0, 0}});
        else
            AddTrack(system, {{0, 0, 0}, {30000, 0, 0}});
        AddTrack(system, {{30000, 0, 0}, {40000, 0, 0}});
        AddTrack(system, {{30000, 0, 0}, {40000, 5000, 0}});
        RouteLine line;
        line.system = &system;
        line.switchStates[0] = {{1, RouteSwitch::STATE_LEFT}};
        line.switchStates[1] = {{1, RouteSwitch::STATE_RIGHT}};
        // The in-track meets the branches at x = 30000, so the vehicle at 29000 is 1000 away and
        // asks for left, while the one at 500 is 29500 away, beyond reach. Were x = 0 taken as the
        // junction, the vehicle at 500 would be the near one and keep the switch at right.
        RouteSwitch& points = *system.switches.emplace_back(
            std::make_unique<RouteSwitch>(1, RouteSwitch::STATE_RIGHT, 1, 2, 3, &system));
        m_vehicles.clear();
        VehicleManager::Instance().m_LiveVehicles.clear();
        AddVehicle("STREETCAR", {500, 0, 0}, &line, 1);
        AddVehicle("STREETCAR", {29000, 0, 0}, &line, 0);
        system.switchPass.Run();
        EXPECT_EQ(points.state, RouteSwitch::STATE_LEFT);
    }
}

TEST_F(RouteSwitchTest, SwitchesListenToTheEarlyUpdateAsLongAsTheirNetworkLives)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Small.xml");
    const RouteSwitchPass* pPass = &pSystem->switchPass;
    EXPECT_TRUE(VisEngineEvents::OnUpdateSceneBegin.IsRegistered(pPass));
    RouteSystem::DeleteAll();
    EXPECT_TRUE(RouteSystem::GetLoaded().empty());
    EXPECT_FALSE(VisEngineEvents::IsRegisteredAnywhere(pPass));
    // Not only this pass but every listener of the event is gone, so no other pass was left behind
    // either.
    EXPECT_EQ(VisEngineEvents::OnUpdateSceneBegin.GetCallbackCount(), 0);
}

} // namespace
