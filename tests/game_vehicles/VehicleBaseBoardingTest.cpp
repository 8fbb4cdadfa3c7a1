// Whether a waiting passenger may board: the vehicle carries passengers, stands close to the
// stop, is in service on the running schedule and the stop is one of its stops; and the doors.
#include "IBISScreenTestSupport.h"
#include "VehicleBaseTestSupport.h"

#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/Waypoint.h"
#include "game/population/PathPoint.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/components/VehicleFareBoxComponent.h"
#include "game/vehicles/components/VehicleIBISComponent.h"

#include <functional>

namespace {

// Both the schedule and the route typed on the device take these numbers, and being in service
// depends on the two agreeing. One case types kTour + 1 to break the match.
constexpr int kLine = 45;
constexpr int kTour = 12;

// A player's bus in service on a running schedule of three stops (line 45, tour 12, entered on
// its IBIS screen), standing at the first.
struct BoardingScene : VehicleScene, IBISScreenScene
{
    // Links each stop to its property, waypoint and the schedule by plain pointers between
    // members, so a scene must not be copied or moved. The stops lie along x at 0, 1000 and 2000.
    BoardingScene()
    {
        for (int i = 0; i < 3; ++i) {
            m_stopProperties[i].m_pPathPoint = &m_stops[i];
            m_waypoints[i].m_pBusStop = &m_stopProperties[i];
            m_schedule.m_Waypoints.push_back(&m_waypoints[i]);
            m_stops[i].m_vPosition[0] = 1000.0f * i;
        }
        m_schedule.m_bActive = true;
        m_schedule.m_iLineNumber = kLine;
        m_schedule.m_iTourID = kTour;
        ObjectiveManager::Instance().m_Schedules.push_back(&m_schedule);
        // The manager owns the mission, but the schedule it points to is still a member of this
        // scene.
        auto pMission = std::make_unique<Mission>();
        pMission->m_iState = Mission::STATE_RUNNING;
        pMission->m_pSchedule = &m_schedule;
        ObjectiveManager::Instance().m_Missions.push_back(std::move(pMission));

        m_data.transportVehicle = true;
        // The component list has to be set before BuildComponents reads it, and the route can be
        // entered only once the device has been built.
        m_data.components = {&m_ibisData};
        m_vehicle.m_bPlayerOwned = true;
        m_vehicle.BuildComponents();
        EnterRoute(IBIS(), kLine, kTour);
    }
    // The managers are global and hold a pointer to this scene's schedule, which would dangle
    // after it is gone. Both lists are emptied completely, so two scenes cannot rely on them at
    // the same time.
    ~BoardingScene()
    {
        ObjectiveManager::Instance().m_Missions.clear();
        ObjectiveManager::Instance().m_Schedules.clear();
    }

    // Dereferences the result of the search unchecked, so the components must have been built and
    // still be there.
    VehicleIBISComponent& IBIS()
    {
        return static_cast<VehicleIBISComponent&>(*m_vehicle.FindComponent(VehicleComponentData::TAG_IBIS));
    }

    PathPoint m_stops[3];
    BusStopProperty m_stopProperties[3];
    Waypoint m_waypoints[3];
    Schedule m_schedule;
};

class VehicleBaseBoarding : public ::testing::Test, public BoardingScene
{
};

TEST_F(VehicleBaseBoarding, APassengerBoardsOnlyWhenEveryConditionHolds)
{
    struct Case
    {
        const char* name;
        std::function<void(BoardingScene&)> change;
        bool boards;
    } cases[] = {
        {"all hold", [](BoardingScene&) {}, true},
        {"2400 away and 500 higher", [](BoardingScene& t) { t.m_vehicle.SetPosition(-2400, 0, 500); }, true},
        {"2500 away", [](BoardingScene& t) { t.m_vehicle.SetPosition(0, 2500, 0); }, false},
        {"no transport vehicle", [](BoardingScene& t) { t.m_data.transportVehicle = false; }, false},
        {"rolling forwards", [](BoardingScene& t) { t.m_vehicle.m_fSpeed = 0.1f; }, false},
        {"rolling backwards", [](BoardingScene& t) { t.m_vehicle.m_fSpeed = -0.1f; }, false},
        {"creeping", [](BoardingScene& t) { t.m_vehicle.m_fSpeed = -0.09f; }, true},
        {"another tour entered", [](BoardingScene& t) { EnterRoute(t.IBIS(), kLine, kTour + 1); }, false},
        {"schedule not in service", [](BoardingScene& t) { t.m_schedule.m_bActive = false; }, false},
        {"no mission", [](BoardingScene&) { ObjectiveManager::Instance().m_Missions.clear(); }, false},
        {"mission not running",
         [](BoardingScene&) {
             ObjectiveManager::Instance().m_Missions[0]->m_iState = Mission::STATE_NOT_RUNNING;
         },
         false},
        {"side mission",
         [](BoardingScene&) { ObjectiveManager::Instance().m_Missions[0]->m_pSchedule = nullptr; }, false},
        {"stop not on the schedule",
         [](BoardingScene& t) { t.m_schedule.m_Waypoints.erase(t.m_schedule.m_Waypoints.begin()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the first case would find the fixture's mission at index 0 and change that
        // one instead of its own.
        ObjectiveManager::Instance().m_Missions.clear(); // the fixture's own
        ObjectiveManager::Instance().m_Schedules.clear();
        BoardingScene t;
        c.change(t);
        EXPECT_EQ(t.m_vehicle.CanPassengerBoard(&t.m_stops[0], false), c.boards);
        // For a player's vehicle both questions give the same answer; they part only for an AI
        // vehicle, tested further down.
        EXPECT_EQ(t.m_vehicle.IsBoardingAllowed(&t.m_stops[0], false), c.boards);
    }
}

TEST_F(VehicleBaseBoarding, TheLastStopCanBeLeftOut)
{
    // At x 2000 the bus is on the last stop and 1000 from the middle one, so both are in reach and
    // only the flag decides.
    m_vehicle.SetPosition(2000, 0, 0);
    EXPECT_TRUE(m_vehicle.CanPassengerBoard(&m_stops[2], false));
    EXPECT_FALSE(m_vehicle.CanPassengerBoard(&m_stops[2], true));
    EXPECT_TRUE(m_vehicle.CanPassengerBoard(&m_stops[1], true));
    PathPoint elsewhere;
    EXPECT_FALSE(m_vehicle.CanPassengerBoard(&elsewhere, false));
    // A null stop is a permitted argument and simply means no boarding.
    EXPECT_FALSE(m_vehicle.CanPassengerBoard(nullptr, false));
}

TEST_F(VehicleBaseBoarding, AVehicleWithoutAnIBISDeviceIsNotInService)
{
    // The schedule is still active and its mission running; only the device that ties the bus to
    // them is gone.
    m_vehicle.m_Components.clear();
    EXPECT_FALSE(m_vehicle.CanPassengerBoard(&m_stops[0], false));
}

TEST_F(VehicleBaseBoarding, AStreetcarServesThroughItsFareBoxKeypadAndSchedule)
{
    TestVehicle streetcar(VehicleBase::TAG_STREETCAR);
    VehicleComponentData fareData(VehicleComponentData::TAG_FARE_BOX);
    // The streetcar shares the scene's data record, but the bus built its components earlier and
    // is not rebuilt by this change.
    m_data.components = {&m_ibisData, &fareData};
    streetcar.m_pData = &m_data;
    streetcar.m_bPlayerOwned = true;
    streetcar.BuildComponents();
    auto& fareBox =
        static_cast<VehicleFareBoxComponent&>(*streetcar.FindComponent(VehicleComponentData::TAG_FARE_BOX));
    EnterRoute(static_cast<VehicleIBISComponent&>(*streetcar.FindComponent(VehicleComponentData::TAG_IBIS)),
               kLine, kTour);
    // The correct line and tour are entered by now, so the refusal comes from the fare box not
    // being set up yet.
    EXPECT_FALSE(streetcar.CanPassengerBoard(&m_stops[0], false)) << "the IBIS device does not count";
    fareBox.m_bKeypadEnabled = true;
    fareBox.m_pSchedule = &m_schedule;
    EXPECT_TRUE(streetcar.CanPassengerBoard(&m_stops[0], false));
    m_schedule.m_bActive = false;
    EXPECT_FALSE(streetcar.CanPassengerBoard(&m_stops[0], false));
}

TEST_F(VehicleBaseBoarding, AnAIVehicleWithoutItsControllerTakesNoPassengers)
{
    m_vehicle.m_bPlayerOwned = false;
    // Ownership does not enter into the first question. The second also wants an AI vehicle's
    // controller, which this scene never provides.
    EXPECT_TRUE(m_vehicle.CanPassengerBoard(&m_stops[0], false));
    EXPECT_FALSE(m_vehicle.IsBoardingAllowed(&m_stops[0], false));
}

TEST_F(VehicleBaseBoarding, DoorsOpenByGroup)
{
    VehicleDoorData front, back;
    front.group = VehicleDoorData::GROUP_FRONT;
    back.group = VehicleDoorData::GROUP_BACK;
    m_data.components = {&front, &back};
    TestVehicle bus;
    bus.m_pData = &m_data;
    // Asked before BuildComponents, so there are no doors yet: the front then counts as open and
    // the back as closed. The cable car at the end differs, its back counting as open without
    // doors.
    EXPECT_TRUE(bus.IsFrontDoorOpen()) << "a vehicle without doors";
    EXPECT_FALSE(bus.IsBackDoorOpen());
    bus.BuildComponents();
    ASSERT_EQ(bus.m_iDoorCount, 2);
    struct Case
    {
        // Door states as plain numbers: only 2 counts as open, while 1, 3 and 4 do not, and each
        // group answers for its own door.
        int front, back;
        bool frontOpen, backOpen;
    } cases[] = {{1, 1, false, false}, {2, 1, true, false}, {1, 2, false, true}, {4, 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.front << " " << c.back);
        // Doors are numbered in the order of the component list, so 0 is the front one and 1 the
        // back one.
        bus.GetDoor(0)->m_iState = c.front;
        bus.GetDoor(1)->m_iState = c.back;
        EXPECT_EQ(bus.IsFrontDoorOpen(), c.frontOpen);
        EXPECT_EQ(bus.IsBackDoorOpen(), c.backOpen);
    }
    // An index past the last door gives null, so callers can probe for a door.
    EXPECT_EQ(bus.GetDoor(2), nullptr);
    TestVehicle cableCar(VehicleBase::TAG_CABLECAR);
    EXPECT_TRUE(cableCar.IsBackDoorOpen());
}

} // namespace
