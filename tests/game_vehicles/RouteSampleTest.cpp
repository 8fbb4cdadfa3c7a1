// The data set's route networks: each line's route is driven from its start track to its end
// track by a cursor, through the switch that the route asks for and that the rail vehicle on it
// sets as it comes near.
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/route/RouteCursor.h"
#include "game_vehicles/RouteTestSupport.h"
#include "support/RailVehicle.h"

#include <set>

namespace {

constexpr float STEP = 100.0f; // world units a frame

struct SampleLine
{
    const char* path;
    const char* line;
    const char* category;
};

const SampleLine SAMPLE_LINES[] = {
    {"Routes\\StreetCar\\StreetCar.xml", "StreetCar", "STREETCAR"},
    {"Routes\\StreetCar\\StreetCar_Trolley.xml", "StreetCar", "STREETCAR"},
    {"Routes\\CableCar\\CableCar.xml", "California", "CABLE_CAR"},
    {"Routes\\TrolleyBus\\TrolleyBus.xml", "TrolleyBus", "STREETCAR"},
};

class RouteSampleTest : public RouteTest
{
protected:
    struct Drive
    {
        std::vector<int> tracks; // the tracks driven, each once, in order
        int endState = RouteCursor::ON_TRACK;
    };

    // A vehicle of the category drives the route frame by frame: the switches run first, then the
    // cursor moves and the vehicle follows it.
    Drive DriveRoute(const RouteLine& line, int route, const char* category)
    {
        const RouteSystem& system = *line.system;
        RailVehicle vehicle(category);
        VisBaseEntity_cl& entity = vehicle;
        vehicle.m_pRouteSystem = line.system;
        vehicle.m_pRouteLine = const_cast<RouteLine*>(&line);
        vehicle.m_iRouteIndex = route;
        VehicleManager::Instance().m_LiveVehicles = {&vehicle};

        RouteCursor cursor;
        cursor.Init(system.GetTrack(line.startTrack[route]), line.system,
                    system.GetTrack(line.nextTrack[route]), line.startPoint[route]);
        Drive drive;
        for (int frame = 0; frame < 10000 && cursor.endState == RouteCursor::ON_TRACK; ++frame) {
            VisEngineEvents::OnUpdateSceneBegin.TriggerCallbacks();
            const glm::mat4 m = cursor.Advance(STEP);
            entity.SetPosition(m[3].x, m[3].y, m[3].z);
            const int track = TrackIndex(system, cursor.track);
            if (drive.tracks.empty() || drive.tracks.back() != track)
                drive.tracks.push_back(track);
        }
        drive.endState = cursor.endState;
        VehicleManager::Instance().m_LiveVehicles.clear();
        return drive;
    }
    static int TrackIndex(const RouteSystem& system, const RouteTrack* pTrack)
    {
        for (int i = 1; i <= system.GetTrackCount(); ++i)
            if (system.GetTrack(i) == pTrack)
                return i;
        return 0;
    }
};

TEST_F(RouteSampleTest, EveryRouteRunsFromItsStartTrackToItsEndTrack)
{
    for (const SampleLine& sample : SAMPLE_LINES) {
        SCOPED_TRACE(sample.path);
        RouteSystem* pSystem = RouteSystem::GetOrLoad(sample.path);
        const RouteLine* pLine = pSystem->FindLine(sample.line);
        ASSERT_NE(pLine, nullptr);
        for (int route = 0; route < RouteLine::ROUTE_COUNT; ++route) {
            SCOPED_TRACE(route);
            pSystem->Load(); // every switch back to its initial state, which is not the route's
            const Drive drive = DriveRoute(*pLine, route, sample.category);
            EXPECT_EQ(drive.endState, RouteCursor::END_AFTER_LAST);
            ASSERT_FALSE(drive.tracks.empty());
            EXPECT_EQ(drive.tracks.front(), pLine->startTrack[route]);
            EXPECT_EQ(drive.tracks.back(), pLine->endTrack[route]);
            EXPECT_EQ(std::set<int>(drive.tracks.begin(), drive.tracks.end()).size(), drive.tracks.size());
        }
    }
    EXPECT_TRUE(m_log.All().empty());
}

TEST_F(RouteSampleTest, WithoutARailVehicleToSetItTheSwitchSendsTheRouteAstray)
{
    RouteSystem* pSystem = RouteSystem::GetOrLoad("Routes\\StreetCar\\StreetCar.xml");
    const RouteLine& line = *pSystem->FindLine("StreetCar");
    const Drive astray = DriveRoute(line, 0, "BUS");
    EXPECT_NE(astray.tracks.back(), line.endTrack[0]);

    pSystem->Load();
    line.ApplySwitchStates(0); // as the console and the route window set them
    const Drive set = DriveRoute(line, 0, "BUS");
    EXPECT_EQ(set.tracks.back(), line.endTrack[0]);
}

} // namespace
