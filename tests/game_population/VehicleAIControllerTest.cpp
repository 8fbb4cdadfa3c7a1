// The road vehicle's AI: how far it looks ahead, which stops it serves and how long it stands at
// them, its horn, what it does about something in the way of a turn, its indicators and lights,
// and a blocker right at its bumper.
#include "AITestSupport.h"

#include "engine/core/VisDebugDraw.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/BusStopComponent.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/population/Sector.h"
#include "game/vehicles/data/RoadSound.h"
#include "game_vehicles/VehicleBaseTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

// A car that counts its horn.
class AIHornCar : public AITestCar
{
    V_DECLARE_TYPE(AIHornCar)

public:
    // Adds the comparison's 1 or 0, so other sounds leave the count alone; the base class is not
    // called, so nothing else happens on a sound.
    void PlaySound(int iSoundType) override { m_iHorns += iSoundType == RoadSound::SOUND_HORN; }
    int m_iHorns = 0;
};

V_IMPLEMENT_TYPE(AIHornCar, AITestCar)

namespace {

constexpr float CAR_Y = 5000.0f;
// Half of the length along the road: a car centred at x = 1000 has its front at 3500 and its rear
// at -1500.
constexpr float HALF_LENGTH = 2500.0f; // the fixture bus's

class VehicleAIControllerTest : public AITest
{
protected:
    // The braking distance is static and the weather manager a singleton, so both would leak into
    // later tests. They are put back before the base fixture takes its own things down.
    void TearDown() override
    {
        VehicleAIController::SetBrakingDistance(0.0f);
        WeatherManager::Instance().ResetSceneState();
        AITest::TearDown();
    }

    // A due step of the whole update at the car's place, one fixed frame later.
    static void Step(AITestCar& car, float fSpeed, float fMaxSpeed = 20.0f)
    {
        // The timer moves first, so that the controller sees the time of the new frame; what is
        // timed over many Steps, such as the horn's 30 s, counts these updates.
        VTimer::Instance().Update();
        float direction[3];
        car.GetDirection(direction);
        car.Controller().m_bUpdated = false;
        car.Controller().Update(car.GetPosition(), fSpeed, fMaxSpeed, direction);
    }
    // Runs the obstacle part alone, with no timer step and no other part of the update, so
    // throttle, brake and target change only through AvoidObstacles.
    static void Avoid(AITestCar& car, float fSpeed, float fMaxSpeed = 20.0f)
    {
        float direction[3];
        car.GetDirection(direction);
        car.Controller().AvoidObstacles(car.GetPosition(), direction, fSpeed, fMaxSpeed);
    }
    // A straight road along y = CAR_Y with a speed limit of 50 km/h.
    static PathPoint* Road(int iID, float x, PathPoint* pFrom = nullptr)
    {
        // Each call appends one point to the chain when pFrom is given. In nested calls the inner
        // one runs first, so Road(3, 19000, Road(2, 15000, pStart)) links pStart to 2 and 2 to 3.
        PathPoint* pPoint = AddOpenPoint(iID, x, CAR_Y);
        pPoint->m_fSpeedLimit = 50.0f;
        if (pFrom)
            pFrom->m_pStraight = pPoint;
        return pPoint;
    }
};

TEST_F(VehicleAIControllerTest, ThePedestrianProbeReachesFurtherWithSpeedAndLessWhileSteering)
{
    const struct
    {
        // The expected values fit length / 2 + 100 + speed x 100 x (1 - |steer|). For a length of
        // 400 at speed 10 and steer 0.5 that is 200 + 100 + 500 = 800; at full steer the speed
        // adds nothing and 300 remains. The sign of the steering does not matter.
        float length, speed, steer, probe;
    } cases[] = {{400, 10, 0, 1300}, {400, 10, 0.5f, 800}, {400, 10, -0.5f, 800},
                 {400, 0, 0, 300},   {400, 10, 1, 300},    {1200, 5, 0, 1200}};
    for (const auto& c : cases) {
        VehicleAIController controller;
        controller.m_fLength = c.length;
        controller.m_fSteer = c.steer;
        EXPECT_FLOAT_EQ(controller.GetProbeLength(c.speed), c.probe)
            << c.length << " " << c.speed << " " << c.steer;
    }
}

TEST_F(VehicleAIControllerTest, TheRaysReachFromNearToFarSensingWithSpeedAndShortenWhileSteering)
{
    const struct
    {
        // The expected values fit (500 + 2000 x speed / maxSpeed) x (1 - |steer|): 5 of 20 at -0.5
        // gives 1000 x 0.5 = 500. At steer 0.95 this would be 25, but the ray keeps 50, a tenth of
        // the near range. A maximum speed of 0 must not be divided by and gives the near range of
        // 500.
        float speed, maxSpeed, steer, length;
    } cases[] = {{10, 20, 0, 1500}, {10, 20, 0.5f, 750}, {0, 20, 0.95f, 50}, {0, 20, 0, 500},
                 {20, 20, 0, 2500}, {5, 20, -0.5f, 500}, {10, 0, 0, 500}};
    for (const auto& c : cases) {
        VehicleAIController controller;
        controller.m_fNearSensing = 500.0f;
        controller.m_fFarSensing = 1500.0f;
        controller.m_fSteer = c.steer;
        EXPECT_FLOAT_EQ(controller.GetRayLength(c.speed, c.maxSpeed), c.length)
            << c.speed << " of " << c.maxSpeed << " at " << c.steer;
    }
}

TEST_F(VehicleAIControllerTest, AVehicleServesTheStopsOfItsKind)
{
    // Short names for the table. The shared type is served by streetcars and trolley buses but
    // neither by buses nor by cable cars, and UNKNOWN stands for a value that has to be refused.
    enum
    {
        BUS = BusStopComponent::STOP_BUS,
        TROLLEY = BusStopComponent::STOP_TROLLEY_BUS,
        STREETCAR = BusStopComponent::STOP_STREETCAR,
        CABLE_CAR = BusStopComponent::STOP_CABLECAR,
        SHARED = BusStopComponent::STOP_STREETCAR_TROLLEY_BUS,
        UNKNOWN = 5
    };
    const struct
    {
        const char* category;
        int type;
        bool serves;
    } cases[] = {
        {"BUS", BUS, true},
        {"ARTICULATED_BUS", BUS, true},
        {"BUS", TROLLEY, false},
        {"BUS", SHARED, false},
        {"TROLLEY_BUS", TROLLEY, true},
        {"TROLLEY_BUS", SHARED, true},
        {"TROLLEY_BUS", BUS, false},
        {"STREETCAR", STREETCAR, true},
        {"STREETCAR", SHARED, true},
        {"STREETCAR", CABLE_CAR, false},
        {"CABLE_CAR", CABLE_CAR, true},
        {"CABLE_CAR", SHARED, false},
        {"CAR", BUS, false},
        {"BUS", UNKNOWN, false},
        {"TROLLEY_BUS", UNKNOWN, false},
    };
    for (const auto& c : cases) {
        TestVehicle vehicle;
        VehicleData data("Test.xml");
        data.category = c.category;
        vehicle.m_pData = &data;
        VehicleAIController controller;
        controller.m_pVehicle = &vehicle;
        PathPoint stop;
        stop.m_bIsBusStopPoint = 1;
        stop.m_pBusStop = new BusStopProperty;
        stop.m_pBusStop->m_iStopType = c.type;
        EXPECT_EQ(controller.ServesStop(&stop), c.serves) << c.category << " at type " << c.type;
        // The record and its matching type stay in place, so a refusal here can come only from the
        // flag.
        stop.m_bIsBusStopPoint = 0;
        EXPECT_FALSE(controller.ServesStop(&stop)) << "not a stop point";
    }
    VehicleAIController controller;
    EXPECT_FALSE(controller.ServesStop(nullptr));
    PathPoint recordless;
    recordless.m_bIsBusStopPoint = 1;
    EXPECT_FALSE(controller.ServesStop(&recordless));
}

// A bus 1000 short of its stop, slow enough to stop there.
class VehicleAIControllerStopTest : public VehicleAIControllerTest
{
protected:
    // The distances are set by hand because the tests call HandleBusStop directly, without the
    // update around it. The category is needed because ServesStop compares it with the stop's
    // type; the record keeps its default type here, which has to be one that a BUS serves for a
    // halt to happen.
    void SetUp() override
    {
        VehicleAIControllerTest::SetUp();
        m_pStop = Road(1, 3000);
        m_pStop->m_bIsBusStopPoint = 1;
        m_pStop->m_pBusStop = new BusStopProperty;
        m_pBus = &SpawnCar(2000, CAR_Y, m_pStop, AIController::KIND_BUS);
        m_pBus->m_data.category = "BUS";
        Controller().m_bStopsAtBusStops = true;
        Controller().m_fTargetDistance = 1000.0f;
        Controller().m_fPreviousDistance = 1000.0f;
    }
    VehicleAIController& Controller() { return m_pBus->Controller(); }
    // Frames at a stand until the stop ends; its seconds, or -1 when it lasted longer than that.
    float SecondsStopped(float fLongest)
    {
        const double fStart = VTimer::Instance().GetTime();
        while (Controller().m_bHaltedAtBusStop) {
            // The limit keeps a stop that never ends from hanging the test; the -1 then fails the
            // lower bound of the caller.
            if (VTimer::Instance().GetTime() - fStart > fLongest)
                return -1.0f;
            // Time has to advance before the stop is looked at; without it the halt would never
            // run out.
            VTimer::Instance().Update();
            Controller().HandleBusStop(0.0f, 20.0f);
        }
        return static_cast<float>(VTimer::Instance().GetTime() - fStart);
    }

    PathPoint* m_pStop = nullptr;
    AITestCar* m_pBus = nullptr;
};

TEST_F(VehicleAIControllerStopTest, ABusStopsWithinItsStoppingDistanceAndOnlyOnceAtAStop)
{
    const struct
    {
        const char* what;
        // The distances are compared strictly: 1249 halts and 1250 does not, and 15000, exactly
        // three lengths of 5000, leaves the throttle alone. The maximum speed is 20, so a speed of
        // 10 gives (0.5 + 0.25) x 5000 = 3750.
        float speed, distance;
        bool stops;
        float throttle;
    } cases[] = {
        // (v / vmax + 0.25) x 5000: 1250 standing, 3750 at half speed; slowing within 15000.
        {"standing, within 1250", 0, 1249, true, 0},
        {"standing, at 1250", 0, 1250, false, 0.5f},
        {"at half speed, within 3750", 10, 3700, true, 0},
        {"at half speed, at 3800", 10, 3800, false, 0.5f},
        {"farther than three lengths", 10, 15000, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Controller().m_bHaltedAtBusStop = false;
        // m_pCurrentStop remembers the stop already served, and the point counts who stands at it;
        // left over from the case before, the first would keep the bus from halting again.
        Controller().m_pCurrentStop = nullptr;
        m_pStop->m_iOccupancy = 0;
        Controller().m_fThrottle = 1.0f;
        Controller().m_fBrake = 0.0f;
        Controller().m_fTargetDistance = Controller().m_fPreviousDistance = c.distance;
        Controller().HandleBusStop(c.speed, 20.0f);
        EXPECT_EQ(Controller().m_bHaltedAtBusStop, c.stops);
        EXPECT_FLOAT_EQ(Controller().m_fThrottle, c.throttle);
        EXPECT_EQ(Controller().m_pCurrentStop, c.stops ? m_pStop : nullptr);
        EXPECT_EQ(m_pStop->m_iOccupancy, c.stops ? 1 : 0);
        EXPECT_FLOAT_EQ(Controller().m_fBrake, c.stops ? 2.0f : 0.0f);
    }
    // Once left, the same stop is not served again.
    Controller().m_pCurrentStop = nullptr;
    Controller().m_fTargetDistance = 100.0f;
    Controller().HandleBusStop(0.0f, 20.0f);
    ASSERT_TRUE(Controller().m_bHaltedAtBusStop);
    // Ends the halt but leaves m_pCurrentStop on the stop, which is what refuses the second halt
    // at the same distance.
    Controller().m_bHaltedAtBusStop = false;
    Controller().HandleBusStop(0.0f, 20.0f);
    EXPECT_FALSE(Controller().m_bHaltedAtBusStop);
}

TEST_F(VehicleAIControllerStopTest, ABusStandsTenSecondsAndUpToSixtyWhilePassengersGetOnOrOff)
{
    const struct
    {
        const char* what;
        int boarding, leaving;
        // The stop ends on the first frame past its limit, so the upper bounds leave it 0.05 s,
        // three frames of 1/60 s.
        float fewest, most;
    } cases[] = {
        {"nobody", 0, 0, 10.0f, 10.05f},
        {"one boarding", 1, 0, 60.0f, 60.05f},
        {"one leaving", 0, 1, 60.0f, 60.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Controller().m_pCurrentStop = nullptr;
        Controller().m_fTargetDistance = 100.0f;
        Controller().HandleBusStop(0.0f, 20.0f);
        ASSERT_TRUE(Controller().m_bHaltedAtBusStop);
        // Nobody gets on or off in this test, so a count of 1 stays and holds the bus until the 60
        // s cap.
        Controller().m_iBoarding = c.boarding;
        Controller().m_iLeaving = c.leaving;
        // A speed below 1 counts as standing, so the bus need not be wholly still to let
        // passengers on.
        Controller().m_fLastSpeed = 0.5f;
        EXPECT_TRUE(Controller().IsStandingAtStop());
        EXPECT_TRUE(m_pBus->IsBoardingAllowed(m_pStop, true));
        const float fSeconds = SecondsStopped(100.0f);
        EXPECT_GT(fSeconds, c.fewest);
        EXPECT_LT(fSeconds, c.most);
        EXPECT_FLOAT_EQ(Controller().m_fStopArrivalTime, -1.0f);
        EXPECT_FALSE(m_pBus->IsBoardingAllowed(m_pStop, true));
    }
}

TEST_F(VehicleAIControllerStopTest, PassengersBoardOnlyWhileTheBusStandsAtItsStop)
{
    Controller().m_fTargetDistance = 100.0f;
    Controller().HandleBusStop(0.0f, 20.0f);
    const struct
    {
        bool stopping;
        float speed;
        // Both conditions have to hold, and the speed limit is strict: 0.99 still lets passengers
        // on, 1.0 does not.
        bool boards;
    } cases[] = {{true, 0.0f, true}, {true, 0.99f, true}, {true, 1.0f, false}, {false, 0.0f, false}};
    for (const auto& c : cases) {
        Controller().m_bHaltedAtBusStop = c.stopping;
        Controller().m_fLastSpeed = c.speed;
        EXPECT_EQ(m_pBus->IsBoardingAllowed(m_pStop, false), c.boards) << c.stopping << " at " << c.speed;
    }
    Controller().m_iBoarding = 1;
    // One was expected and two come: the count of those aboard rises to 2, while the count of
    // those boarding stops at 0 and does not go negative.
    Controller().OnPassengerBoarded();
    Controller().OnPassengerBoarded();
    EXPECT_EQ(Controller().m_iAboard, 2);
    EXPECT_EQ(Controller().m_iBoarding, 0);
}

TEST_F(VehicleAIControllerTest, APedestrianAheadBrakesTheCarAndSoundsTheHornOnceInThirtySeconds)
{
    VehicleAIController::SetBrakingDistance(1000.0f);
    const struct
    {
        const char* what;
        // With the braking distance at 1000, a walker at 500 is reacted to and one at 1200 is not.
        // Creeping at 0.05, the car brakes as well but keeps its horn silent.
        float speed, ahead; // the walker's distance from the front
        int horns;
        bool brakes;
    } cases[] = {
        {"moving, within the braking distance", 10, 500, 1, true},
        {"creeping", 0.05f, 50, 0, true},
        {"beyond the braking distance", 10, 1200, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PathPoint* pStart = Road(1, 1000);
        Road(3, 19000, Road(2, 15000, pStart));
        auto& car = SpawnCar<AIHornCar>(1000, CAR_Y, pStart);
        SpawnWalker(1000 + HALF_LENGTH + c.ahead, CAR_Y);
        Step(car, c.speed);
        EXPECT_EQ(car.m_iHorns, c.horns);
        EXPECT_EQ(car.Controller().m_pBlocker.Get() != nullptr, c.brakes);
        // Held up by the walker, the car is never stuck; with nothing in its way it would be.
        if (c.brakes) {
            // The brake is the speed plus 2: 12 at speed 10 and 2.05 when creeping.
            EXPECT_FLOAT_EQ(car.Controller().m_fBrake, c.speed + 2.0f);
            // 29.9 s more, then past the 30.
            for (int i = 0; i < 1794; ++i)
                Step(car, c.speed);
            // 1794 frames of 1/60 s make 29.9 s, so the horn is still at its first count; the 12
            // frames that follow bring the time to 30.1 s and a second horn.
            EXPECT_EQ(car.m_iHorns, c.horns);
            for (int i = 0; i < 12; ++i)
                Step(car, c.speed);
            EXPECT_EQ(car.m_iHorns, 2 * c.horns);
        }
        // The agents go before the points, because they keep pointers to them.
        VisEntityManager::Instance().RemoveAll();
        PathManager::ClearPoints(PathManager::Instance().m_Points);
    }
}

// The fault: a vehicle ahead right at the bumper made the brake the speed over zero.
TEST_F(VehicleAIControllerTest, AVehicleAheadAtTheBumperBrakesFinitely)
{
    VehicleAIController::SetBrakingDistance(1000.0f);
    PathPoint* pFrom = Road(1, 1000);
    PathPoint* pTarget = Road(2, 15000, pFrom);
    Road(3, 19000, pTarget);
    const struct
    {
        // The expected brakes fit 0.15 + 200 / gap with the gap taken as at least 1: 200 / 100 +
        // 0.15 = 2.15, while 0, 0.5 and 1 all give 200.15.
        float gap, brake;
    } cases[] = {{0.0f, 200.15f}, {0.5f, 200.15f}, {1.0f, 200.15f}, {100.0f, 2.15f}};
    for (const auto& c : cases) {
        auto& car = SpawnCar(1000, CAR_Y, pFrom);
        auto& ahead = SpawnCar(1000 + 2 * HALF_LENGTH + c.gap, CAR_Y, pFrom);
        for (AITestCar* pCar : {&car, &ahead}) {
            // Both get the same target and next point, so that the car in front is on this one's
            // way and is taken as the agent ahead.
            pCar->Controller().m_pTargetPoint = pTarget;
            pCar->Controller().m_pNextPoint = pTarget->m_pStraight;
        }
        Avoid(car, 10.0f);
        EXPECT_TRUE(std::isfinite(car.Controller().m_fBrake)) << c.gap;
        EXPECT_NEAR(car.Controller().m_fBrake, c.brake, 1e-3f) << c.gap;
        EXPECT_EQ(car.Controller().m_fThrottle, 0.0f) << c.gap;
        EXPECT_EQ(car.Controller().m_pBlocker.Get(), &ahead) << c.gap;
        VisEntityManager::Instance().RemoveAll();
    }
}

// A left turn off a straight road, with something standing in the way of the turn: the car goes
// straight on instead.
TEST_F(VehicleAIControllerTest, SomethingStandingInTheWayOfATurnSendsTheCarStraightOn)
{
    VehicleAIController::SetBrakingDistance(50.0f);
    const struct
    {
        const char* what;
        float blockerSpeed;
        // In these cases the turn is given up for a blocker that stands still, unless this car
        // already holds the junction. A car that is going straight has no other way to take and
        // brakes instead.
        bool holdsTurn, targetStraight;
        bool goesStraight;
        float brake;
    } cases[] = {
        {"a parked car", 0.0f, false, false, true, 0.0f},
        {"a car driving on", 5.0f, false, false, false, 0.0f},
        {"the junction held by this car", 0.0f, true, false, false, 0.0f},
        {"already going straight", 0.0f, false, true, true, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PathPoint* pJunction = Road(1, 1000);
        PathPoint* pStraight = Road(2, 9000, pJunction);
        PathPoint* pBeyond = Road(3, 15000, pStraight);
        PathPoint* pLeft = AddOpenPoint(4, 4000, 8000);
        PathPoint* pAfterLeft = AddOpenPoint(5, 4000, 9500);
        pJunction->m_pLeft = pLeft;
        pLeft->m_pStraight = pAfterLeft;
        auto& car = SpawnCar(1000, CAR_Y, pJunction);
        VehicleAIController& controller = car.Controller();
        controller.m_pPreviousPoint = pJunction;
        controller.m_pTargetPoint = c.targetStraight ? pStraight : pLeft;
        controller.m_pNextPoint = c.targetStraight ? pBeyond : pAfterLeft;
        controller.m_fSteer = -0.3f;
        controller.m_fThrottle = 0.5f;
        if (c.holdsTurn) {
            // With itself as the holder of the turn's critical point, the car keeps to its turn.
            pLeft->m_bCriticalPoint = 1;
            pLeft->m_pCriticalHolder = &controller;
        }
        // Across the left front corner's ray, some 400 from the front.
        const float blockerX = c.targetStraight ? 3700.0f : 3560.0f;
        const float blockerY = c.targetStraight ? 5125.0f : 5400.0f;
        auto& blocker = SpawnCar(blockerX, blockerY, nullptr);
        blocker.m_fSpeed = c.blockerSpeed;
        // The rays find physics bodies, so the blocker needs one, tied to its entity so that a hit
        // leads back to it.
        auto body = std::make_unique<vPhysXObject>(&blocker, &vPhysXModule::Instance());
        const float centre[3] = {0, 0, 0}, half[3] = {60, 60, 200};
        ASSERT_TRUE(body->CreateDynamicBox(centre, half, 1000.0f, -1.0f));
        Avoid(car, 3.0f);
        EXPECT_EQ(controller.m_pBlocker.Get(), &blocker);
        EXPECT_EQ(controller.m_pTargetPoint, c.goesStraight ? pStraight : controller.m_pTargetPoint);
        if (!c.goesStraight)
            EXPECT_EQ(controller.m_pTargetPoint, c.targetStraight ? pStraight : pLeft);
        // Taking the straight point is not enough: its own follower has to replace pAfterLeft, or
        // the car would head for the left branch after it.
        if (c.goesStraight && !c.targetStraight)
            EXPECT_EQ(controller.m_pNextPoint, pBeyond);
        EXPECT_FLOAT_EQ(controller.m_fBrake, c.brake);
        EXPECT_LE(controller.m_fThrottle, 0.1f);
        // The body refers to the blocker's entity and has to go before it.
        body.reset();
        VisEntityManager::Instance().RemoveAll();
        PathManager::ClearPoints(PathManager::Instance().m_Points);
    }
}

// Of the agents heading to or from the point, the nearest one in front of this one's front.
TEST_F(VehicleAIControllerTest, TheVehicleAheadIsTheNearestOfItsClassOnTheWayToThePoint)
{
    PathPoint* pFrom = Road(1, 1000);
    PathPoint* pTarget = Road(2, 19000, pFrom);
    PathPoint* pElsewhere = Road(3, 15000);
    const struct
    {
        const char* what;
        float x;           // the other car's centre; this one stands at 1000, its front at 3500
        PathPoint* target; // the other car's
        bool walker;
        bool found;
        // The other car's rear is at 9000 - 2500 = 6500 and this one's front at 3500, hence 3000.
        // When nobody is found the distance reads 1000000.
        float distance; // from the other's rear to this one's front
    } cases[] = {
        {"ahead on the way to the point", 9000, pTarget, false, true, 3000},
        {"ahead, having left the point", 9000, nullptr, false, true, 3000},
        {"ahead, going elsewhere", 9000, pElsewhere, false, false, 1000000},
        {"behind", -4000, pTarget, false, false, 1000000},
        {"a walker ahead", 9000, pTarget, true, false, 1000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& car = SpawnCar(1000, CAR_Y, pFrom);
        car.Controller().m_pTargetPoint = pTarget;
        AIController* pOther = nullptr;
        if (c.walker) {
            pOther = SpawnWalker(c.x, CAR_Y).GetController();
            // The walker has the very target the search asks for, so only his class can exclude
            // him.
            pOther->m_pTargetPoint = pTarget;
        } else {
            auto& other = SpawnCar(c.x, CAR_Y, pFrom);
            pOther = &other.Controller();
            pOther->m_pTargetPoint = c.target;
            // A car with no target is given the point as the one it came from: an agent that has
            // just passed the point still counts as ahead.
            pOther->m_pPreviousPoint = c.target ? pFrom : pTarget;
        }
        AIController* pAhead = nullptr;
        float fDistance = 0.0f;
        EXPECT_EQ(car.Controller().FindAgentAhead(pTarget, pAhead, fDistance), c.found);
        EXPECT_EQ(pAhead, c.found ? pOther : nullptr);
        EXPECT_FLOAT_EQ(fDistance, c.distance);
        VisEntityManager::Instance().RemoveAll();
    }
}

TEST_F(VehicleAIControllerTest, TheNearestOfTwoVehiclesAheadIsTaken)
{
    PathPoint* pFrom = Road(1, 1000);
    PathPoint* pTarget = Road(2, 19000, pFrom);
    auto& car = SpawnCar(1000, CAR_Y, pFrom);
    // The farther car is spawned first, so that simply taking the first match in spawn order would
    // fail: its gap is 8000 against 2000 for the near one.
    auto& far = SpawnCar(14000, CAR_Y, pFrom);
    auto& near = SpawnCar(8000, CAR_Y, pFrom);
    for (AITestCar* pCar : {&car, &far, &near})
        pCar->Controller().m_pTargetPoint = pTarget;
    AIController* pAhead = nullptr;
    float fDistance = 0.0f;
    ASSERT_TRUE(car.Controller().FindAgentAhead(pTarget, pAhead, fDistance));
    EXPECT_EQ(pAhead, &near.Controller());
    EXPECT_FLOAT_EQ(fDistance, 2000.0f);
}

TEST_F(VehicleAIControllerTest, TheLookForTheVehicleAheadGoesOnlyToTheSectorsNearThePoint)
{
    BuildGrid(8, 1);
    PathPoint* pFrom = Road(1, 1000);
    PathPoint* pTarget = Road(2, 19000, pFrom);
    const struct
    {
        const char* what;
        float listedAt; // where the other car started and was listed; it stands at 12000
        bool found;
    } cases[] = {
        {"listed across the border, in the point's sector", 12000, true},
        {"listed in a sector out of reach", 75000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& car = SpawnCar(5000, CAR_Y, nullptr);
        auto& other = SpawnCar(c.listedAt, CAR_Y, nullptr);
        // Moves the car without filing it again. In the second case it therefore stands ahead at
        // 12000 but is still listed where it started, and the search must miss it, which shows
        // that it goes by the lists.
        other.SetPosition(12000, CAR_Y, 0);
        car.Controller().m_pTargetPoint = other.Controller().m_pTargetPoint = pTarget;
        AIController* pAhead = nullptr;
        float fDistance = 0.0f;
        EXPECT_EQ(car.Controller().FindAgentAhead(pTarget, pAhead, fDistance), c.found);
        EXPECT_EQ(pAhead, c.found ? &other.Controller() : nullptr);
        VisEntityManager::Instance().RemoveAll();
    }
}

TEST_F(VehicleAIControllerTest, TheScanSeesWalkersInANarrowVolumeAheadWithinItsRange)
{
    const struct
    {
        const char* what;
        // The range is counted from the car's centre at 1000, so 4000 reaches to 5000: 4950 is
        // seen and 5100 is not. At 3000 ahead, 300 to the side is inside the volume and 1500 is
        // outside.
        float x, y; // the walker's, the car standing at (1000, CAR_Y) facing +x
        bool seen;
    } cases[] = {
        {"straight ahead", 4000, CAR_Y, true},           {"just inside the range", 4950, CAR_Y, true},
        {"beyond the range", 5100, CAR_Y, false},        {"a little to the side", 4000, CAR_Y + 300, true},
        {"well to the side", 4000, CAR_Y + 1500, false}, {"behind", -2000, CAR_Y, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& car = SpawnCar(1000, CAR_Y, nullptr);
        AnimatedCharacter_cl& walker = SpawnWalker(c.x, c.y);
        AIPerception& perception = car.Controller().m_Perception;
        EXPECT_EQ(perception.Scan(car.GetPosition(), car.GetRotationMatrix(), 4000.0f, 15.0f), c.seen);
        // Set by the scan itself, also when it found nobody.
        EXPECT_TRUE(perception.m_bActive);
        VisBaseEntity_cl* pNearest = nullptr;
        float fDistance = 0.0f;
        perception.FindNearest(pNearest, fDistance);
        EXPECT_EQ(pNearest, c.seen ? &walker : nullptr);
        // The distance counts from the front at 3500, not from the centre as the range does: a
        // walker at 4000 and 300 to the side is the hypotenuse of 500 and 300 away, about 583.
        // With nobody seen it is -1.
        if (c.seen)
            EXPECT_NEAR(fDistance, std::hypot(c.x - 3500.0f, c.y - CAR_Y), 1.0f);
        else
            EXPECT_FLOAT_EQ(fDistance, -1.0f);
        VisEntityManager::Instance().RemoveAll();
    }
}

// The scan asks the sectors its volume can reach for their walkers, not every agent: a walker is
// found through the list of the sector he was last filed in.
TEST_F(VehicleAIControllerTest, TheScanLooksOnlyAtTheWalkersListedInTheSectorsItsVolumeReaches)
{
    BuildGrid(8, 1);
    const struct
    {
        const char* what;
        float listedAt; // where the walker started and was listed; he stands at 10500, in view
        bool passenger;
        bool seen;
    } cases[] = {
        {"listed across the border, where he stands", 10500, false, true},
        {"listed before he crossed the border", 9900, false, true},
        {"a passenger listed where he waits", 10500, true, true},
        {"listed in a sector out of reach", 75000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& car = SpawnCar(7000, CAR_Y, nullptr);
        AnimatedCharacter_cl& walker =
            c.passenger ? SpawnPassenger(c.listedAt, CAR_Y) : SpawnWalker(c.listedAt, CAR_Y);
        // Only the position changes, not the list he is filed in. At 10500 he is 3500 from the
        // car's centre and within the 4000 in all four cases, so the list alone decides.
        walker.SetPosition(10500, CAR_Y, 0);
        AIPerception& perception = car.Controller().m_Perception;
        EXPECT_EQ(perception.Scan(car.GetPosition(), car.GetRotationMatrix(), 4000.0f, 15.0f), c.seen);
        VisBaseEntity_cl* pNearest = nullptr;
        float fDistance = 0.0f;
        perception.FindNearest(pNearest, fDistance);
        EXPECT_EQ(pNearest, c.seen ? &walker : nullptr);
        VisEntityManager::Instance().RemoveAll();
    }
}

TEST_F(VehicleAIControllerTest, TheBoxCornersGoXThenYThenZTurnedAndMoved)
{
    const float vMin[3] = {-200, -100, 0}, vMax[3] = {200, 100, 50};
    // The first index is the row, so (x, y) becomes (-y, x). The first corner (-200, -100, 0)
    // turns to (100, -200, 0) and with the offset gives (1100, 1800, 10).
    VisMatrix3x3 quarterTurn; // x forward becomes y
    quarterTurn.m[0][0] = 0;
    quarterTurn.m[0][1] = -1;
    quarterTurn.m[1][0] = 1;
    quarterTurn.m[1][1] = 0;
    const float at[3] = {1000, 2000, 10};
    glm::vec3 corners[8];
    AIController::GetBoxCorners(VisBoundingBox(vMin, vMax), quarterTurn, at, corners);
    // z changes fastest, then y, then x: the upper z adds 1 to the corner's index, the upper y 2
    // and the upper x 4.
    const glm::vec3 expected[8] = {{1100, 1800, 10}, {1100, 1800, 60}, {900, 1800, 10}, {900, 1800, 60},
                                   {1100, 2200, 10}, {1100, 2200, 60}, {900, 2200, 10}, {900, 2200, 60}};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_FLOAT_EQ(corners[i][j], expected[i][j]) << i << " " << j;
}

TEST_F(VehicleAIControllerTest, AVehicleIsListedInTheSectorItDrivesInUntilItGoes)
{
    auto& car = SpawnCar(1000, CAR_Y, nullptr);
    VehicleAIController& controller = car.Controller();
    // Counts instead of merely looking, so that a controller filed twice in one sector would show
    // as 2.
    const auto listed = [&controller](int iSector) {
        const std::vector<VehicleAIController*> list =
            SectorManager::Instance().GetSector(iSector)->GetVehicleControllers();
        return std::count(list.begin(), list.end(), &controller);
    };
    const struct
    {
        float x;
        // 1500 lies in the same sector as 1000 and must not list the car again; 25000 is in
        // neither of the two, and 3000 shows a return to the first.
        long first, second;
    } cases[] = {{1000, 1, 0}, {1500, 1, 0}, {15000, 0, 1}, {25000, 0, 0}, {3000, 1, 0}};
    for (const auto& c : cases) {
        const float at[3] = {c.x, CAR_Y, 0};
        controller.UpdateSector(at);
        EXPECT_EQ(listed(0), c.first) << c.x;
        EXPECT_EQ(listed(1), c.second) << c.x;
    }
    VisEntityManager::Instance().RemoveEntity(&car);
    // The car is gone by now, and &controller is used only as an address to look for.
    EXPECT_EQ(listed(0), 0);
}

TEST_F(VehicleAIControllerTest, ABusThatGoesTakesItsPassengersWithIt)
{
    auto& bus = SpawnCar(1000, CAR_Y, nullptr, AIController::KIND_BUS);
    AnimatedCharacter_cl& first = SpawnWalker(1000, CAR_Y);
    AnimatedCharacter_cl& second = SpawnWalker(1100, CAR_Y);
    AnimatedCharacter_cl& left = SpawnWalker(1200, CAR_Y);
    bus.Controller().m_Passengers = {first.GetController(), second.GetController()};
    bus.Controller().RemovePassengers();
    EXPECT_TRUE(bus.Controller().m_Passengers.empty());
    EXPECT_FALSE(IsAlive(&first));
    EXPECT_FALSE(IsAlive(&second));
    EXPECT_TRUE(IsAlive(&left));
    // Now the bus itself is removed, which must take the passengers along without a call to
    // RemovePassengers.
    bus.Controller().m_Passengers = {left.GetController()};
    VisEntityManager::Instance().RemoveEntity(&bus);
    EXPECT_FALSE(IsAlive(&left));
    // Also when the whole world goes at once.
    auto& another = SpawnCar(1000, CAR_Y, nullptr, AIController::KIND_BUS);
    AnimatedCharacter_cl& rider = SpawnWalker(1000, CAR_Y);
    another.Controller().m_Passengers = {rider.GetController()};
    VisEntityManager::Instance().RemoveAll();
    EXPECT_FALSE(IsAlive(&rider));
    EXPECT_TRUE(AIManager::Instance().GetAgents().empty());
}

TEST_F(VehicleAIControllerTest, TheDebugViewShowsTheOutputsTheRaysTheTargetAndTheFrustum)
{
    VehicleAIController::SetBrakingDistance(1000.0f);
    PathPoint* pStart = Road(1, 1000);
    Road(3, 19000, Road(2, 15000, pStart));
    auto& car = SpawnCar(1000, CAR_Y, pStart);
    SpawnWalker(1000 + HALF_LENGTH + 500, CAR_Y);
    VisDebugDraw& draw = VisDebugDraw::Instance();
    draw.Clear();
    car.Controller().m_bDebugDraw = true;
    Step(car, 10.0f);
    ASSERT_EQ(draw.GetTexts().size(), 1u);
    const VisDebugDraw::Text& text = draw.GetTexts()[0];
    // rfind at position 0 tests for a beginning only, so the steering value that follows is left
    // open. The 12 is the speed of 10 plus 2, the walker standing 500 ahead, within the braking
    // distance of 1000.
    EXPECT_EQ(text.text.rfind("B: 12.0000\nT: 0.0000\n Blocked\n0(+) | 0(-) | (0/0)\nMoving\nSteer: ", 0), 0u)
        << text.text;
    EXPECT_FLOAT_EQ(text.position[2], 200.0f);
    // No rays were cast for a walker in the way: three of them at the origin, then the target,
    // the blocker and the frustum's eight edges.
    EXPECT_EQ(draw.GetLines().size(), 3u + 2u + 8u);
    draw.Clear();
}

TEST_F(VehicleAIControllerTest, TheIndicatorsAreWantedBeforeATurnAndClearedAfterIt)
{
    PathPoint target, left, right, straight;
    target.m_pLeft = &left;
    target.m_pRight = &right;
    target.m_pStraight = &straight;
    const struct
    {
        const char* what;
        PathPoint* next;
        // With an arrival radius of 100 a turn is signalled within three radii, strictly: 299 yes,
        // 300 no. The request is dropped once the previous point is far enough behind, kept at 149
        // and gone at 151, but not while the target is still far off, as the case with 500 shows.
        float targetDistance, previousDistance;
        bool leftBefore;
        bool left, right;
    } cases[] = {
        {"a left turn ahead", &left, 299, 0, false, true, false},
        {"a right turn ahead", &right, 299, 0, false, false, true},
        {"a turn too far ahead", &left, 300, 0, false, false, false},
        {"straight on", &straight, 100, 0, false, false, false},
        {"past the turn", &straight, 100, 151, true, false, false},
        {"still at the turn", &straight, 100, 149, true, true, false},
        {"far from anything, the request stays", &straight, 500, 500, true, true, false},
        {"no next point", nullptr, 100, 0, false, false, false},
    };
    for (const auto& c : cases) {
        VehicleAIController controller;
        controller.m_fArrivalRadius = 100.0f;
        controller.m_pTargetPoint = &target;
        controller.m_pNextPoint = c.next;
        controller.m_fTargetDistance = c.targetDistance;
        controller.m_fPreviousDistance = c.previousDistance;
        controller.m_bLeftRequest = c.leftBefore;
        controller.UpdateIndicators();
        EXPECT_EQ(controller.m_bLeftRequest, c.left) << c.what;
        EXPECT_EQ(controller.m_bRightRequest, c.right) << c.what;
    }
}

TEST_F(VehicleAIControllerTest, LightsWipersAndIndicatorsFollowTheWeatherTheBrakeAndTheTurn)
{
    const uint32_t NIGHT = VehicleAIController::NIGHT_LIGHTS;
    const uint32_t BRAKE = VehicleAIController::BRAKE_LIGHTS;
    const struct
    {
        const char* what;
        int weather;
        bool lightsOn;
        // In rain the night lights come on from a fade of 0.8 and go off again at 0.79; the wipers
        // run in rain and snow whatever the fade.
        float rainFade, brake, speed, hold;
        uint32_t flagsBefore;
        bool left, right, stopping, hazard;
        uint32_t flags;
        bool wipers;
        // Braking while moving sets the hold to 2 s, and braking at a stand sets it to 0 even from
        // 1. Once the brake is released the brake lights stay on while the hold lasts: with 1 left
        // they stay, with 0 they go out.
        float holdAfter; // before this frame's count-down
        // -1 is left, 1 right, 2 both and 0 off. Hazard lights go before a turn, and a turn before
        // the halt at a stop.
        int indicator;
    } cases[] = {
        {"a dry day", 0, false, 0, 0, 10, 0, 0, false, false, false, false, 0, false, 0, 0},
        {"rain", 1, false, 0, 0, 10, 0, 0, false, false, false, false, 0, true, 0, 0},
        {"snow", 2, false, 0, 0, 10, 0, 0, false, false, false, false, 0, true, 0, 0},
        {"the lights on", 0, true, 0, 0, 10, 0, NIGHT, false, false, false, false, NIGHT, false, 0, 0},
        {"heavy rain fading in", 1, false, 0.8f, 0, 10, 0, 0, false, false, false, false, NIGHT, true, 0, 0},
        {"light rain", 1, false, 0.79f, 0, 10, 0, NIGHT, false, false, false, false, 0, true, 0, 0},
        {"braking while moving", 0, false, 0, 0.5f, 5, 0, 0, false, false, false, false, BRAKE, false, 2, 0},
        {"braking at a stand", 0, false, 0, 0.5f, 0.05f, 1, 0, false, false, false, false, BRAKE, false, 0,
         0},
        {"released, held on", 0, false, 0, 0, 5, 1, BRAKE, false, false, false, false, BRAKE, false, 1, 0},
        {"released, hold over", 0, false, 0, 0, 5, 0, BRAKE, false, false, false, false, 0, false, 0, 0},
        {"turning left", 0, false, 0, 0, 5, 0, 0, true, false, false, false, 0, false, 0, -1},
        {"turning right", 0, false, 0, 0, 5, 0, 0, false, true, false, false, 0, false, 0, 1},
        {"at a stop", 0, false, 0, 0, 0, 0, 0, false, false, true, false, 0, false, 0, 2},
        {"turning left at a stop", 0, false, 0, 0, 0, 0, 0, true, false, true, false, 0, false, 0, -1},
        {"hazard lights while turning", 0, false, 0, 0, 5, 0, 0, true, false, false, true, 0, false, 0, 2},
    };
    const float dt = 1.0f / 60.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WeatherManager& weather = WeatherManager::Instance();
        weather.m_iWeatherState = c.weather;
        weather.m_bLightsOn = c.lightsOn;
        weather.m_fRainFade = c.rainFade;
        VTimer::Instance().Reset();
        // One update after the reset gives a frame of 1/60 s, which is what UpdateLights takes off
        // the hold: 2 becomes about 1.9833.
        VTimer::Instance().Update();
        VehicleAIController controller;
        controller.m_fBrake = c.brake;
        controller.m_fLastSpeed = c.speed;
        controller.m_fBrakeLightHold = c.hold;
        controller.m_iLightFlags = c.flagsBefore;
        controller.m_bLeftRequest = c.left;
        controller.m_bRightRequest = c.right;
        controller.m_bHaltedAtBusStop = c.stopping;
        controller.m_bHazardLights = c.hazard;
        controller.UpdateLights();
        EXPECT_EQ(controller.m_iLightFlags, c.flags);
        EXPECT_EQ(controller.m_bWipers, c.wipers);
        EXPECT_NEAR(controller.m_fBrakeLightHold, std::max(c.holdAfter - dt, 0.0f), 1e-5f);
        EXPECT_EQ(controller.m_iIndicator, c.indicator);
    }
}

} // namespace
