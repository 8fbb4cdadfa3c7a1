// An agent along the path network: started off it, it belongs to the sector it stands in and
// finds its first point there; it arrives inside its radius, moving the points' occupancy with
// it; a dead end removes every kind but passengers and cable cars, and a cable car turns there;
// the stuck rule removes a vehicle that stands still with nothing to wait for, unless the
// player is aboard; and an agent removed in its own step is gone without being touched again.
#include "AITestSupport.h"

#include "engine/base/VTimer.h"
#include "game/core/app/GameManager.h"
#include "game/population/AIManager.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/Player.h"
#include "game/population/Sector.h"
#include "game/ui/GUITextContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using AIControllerPathTest = AITest;

TEST_F(AIControllerPathTest, AnAgentStartedOffTheNetworkBelongsToTheSectorItStandsIn)
{
    PathPoint* pNear = AddOpenPoint(1, 14000, 500);
    AddOpenPoint(2, 4000, 500); // nearer, but in the other sector
    PlaceAll();
    AITestCar& car = SpawnCar(12000, 500, nullptr);
    VehicleAIController& controller = car.Controller();
    ASSERT_TRUE(controller.m_bStarted);
    EXPECT_EQ(controller.m_pTargetPoint, nullptr);
    EXPECT_EQ(controller.m_pPreviousPoint, nullptr);
    EXPECT_EQ(controller.m_pNextPoint, nullptr);
    EXPECT_EQ(controller.m_iCurrentSector, 1);
    EXPECT_EQ(controller.m_iSector, 1);
    EXPECT_TRUE(controller.m_bSectorKnown);

    controller.m_fTargetDistance = 5000.0f; // far from it yet
    EXPECT_TRUE(controller.FollowPath(car.GetPosition()));
    EXPECT_EQ(controller.m_pTargetPoint, pNear);
}

// Half the length, at least 100; the target is reached strictly inside the radius.
TEST_F(AIControllerPathTest, TheTargetIsReachedInsideTheArrivalRadius)
{
    const struct
    {
        float length;
        float distance;
        bool arrives;
    } cases[] = {{80, 99.9f, true}, {80, 100, false}, {500, 249.9f, true}, {500, 250, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " at " << c.distance);
        PathPoint start, middle, end;
        start.m_bCanBeUsedByCars = middle.m_bCanBeUsedByCars = end.m_bCanBeUsedByCars = 1;
        start.m_pStraight = &middle;
        middle.m_pStraight = &end;
        start.m_iOccupancy = 1; // the spawner's
        AIController agent(AIController::TAG_VEHICLE);
        const float box[2][3] = {{-c.length / 2, -100, 0}, {c.length / 2, 100, 200}};
        agent.m_BoundingBox = VisBoundingBox(box[0], box[1]);
        const int kind = AIController::KIND_CAR;
        agent.Start(&start, &kind, nullptr, nullptr);
        const float here[3] = {0, 0, 0};
        ASSERT_TRUE(agent.FollowPath(here)); // it stands at its start point
        ASSERT_EQ(agent.m_pTargetPoint, &middle);
        EXPECT_EQ(start.m_iOccupancy, 1);

        agent.m_fTargetDistance = c.distance;
        EXPECT_TRUE(agent.FollowPath(here));
        EXPECT_EQ(agent.m_pTargetPoint, c.arrives ? &end : &middle);
        EXPECT_EQ(agent.m_pPreviousPoint, c.arrives ? &middle : &start);
        EXPECT_EQ(agent.m_pNextPoint, c.arrives ? nullptr : &end); // the end leads nowhere
        EXPECT_EQ(start.m_iOccupancy, c.arrives ? 0 : 1);
        EXPECT_EQ(middle.m_iOccupancy, c.arrives ? 1 : 0);
    }
}

TEST_F(AIControllerPathTest, ADeadEndRemovesEveryKindButPassengersAndCableCars)
{
    const struct
    {
        int kind;
        bool removed;
    } cases[] = {{AIController::KIND_PEDESTRIAN, true},  {AIController::KIND_PASSENGER, false},
                 {AIController::KIND_CAR, true},         {AIController::KIND_BUS, true},
                 {AIController::KIND_TROLLEY_BUS, true}, {AIController::KIND_TRUCK, true},
                 {AIController::KIND_STREETCAR, true},   {AIController::KIND_CABLE_CAR, false}};
    PathPoint* pStart = AddOpenPoint(1, 1000, 500);
    PathPoint* pEnd = AddOpenPoint(2, 3000, 500);
    pStart->m_iStraightID = pEnd->m_iID;
    PlaceAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        AITestCar& car = SpawnCar(1000, 500, pStart, c.kind);
        VehicleAIController& controller = car.Controller();
        ASSERT_TRUE(controller.FollowPath(car.GetPosition()));
        ASSERT_EQ(controller.m_pTargetPoint, pEnd);
        EXPECT_EQ(controller.m_pNextPoint, nullptr);
        EXPECT_EQ(controller.FollowPath(car.GetPosition()), !c.removed);
        EXPECT_EQ(IsAlive(&car), !c.removed);
        if (IsAlive(&car)) {
            EXPECT_EQ(controller.m_pPreviousPoint, pEnd);
            VisEntityManager::Instance().RemoveEntity(&car);
        }
        EXPECT_TRUE(AIManager::Instance().GetAgents().empty());
        pStart->m_iOccupancy = pEnd->m_iOccupancy = 0;
    }
}

// The line's end E lies at x = 3000; a cable car facing towards it waits until it has passed
// it, then goes on from the nearest cable-car point of E's sector that leads somewhere.
TEST_F(AIControllerPathTest, ACableCarAtTheEndOfItsLineTurnsWhenItHasPassedIt)
{
    PathPoint* pStart = AddOpenPoint(1, 1000, 500);
    PathPoint* pEnd = AddOpenPoint(2, 3000, 500);
    PathPoint* pNearDeadEnd = AddOpenPoint(3, 3100, 500);
    PathPoint* pBack = AddOpenPoint(4, 3300, 600);
    PathPoint* pFarBack = AddOpenPoint(5, 5000, 600);
    PathPoint* pBeyond = AddOpenPoint(6, 1000, 600);
    PathPoint* pFarBeyond = AddOpenPoint(7, 100, 600);
    PathPoint* pCarsOnly = AddPoint(8, 3050, 500);
    pStart->m_iStraightID = pEnd->m_iID;
    pBack->m_iStraightID = pBeyond->m_iID;
    pFarBack->m_iStraightID = pFarBeyond->m_iID;
    pCarsOnly->m_iStraightID = pFarBeyond->m_iID;
    (void)pNearDeadEnd;
    PlaceAll();
    const struct
    {
        float x; // where the car stands, facing +x
        PathPoint* next;
    } cases[] = {{2950, nullptr}, {3050, pBeyond}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        AITestCar& car = SpawnCar(c.x, 500, pStart, AIController::KIND_CABLE_CAR);
        VehicleAIController& controller = car.Controller();
        ASSERT_TRUE(controller.FollowPath(car.GetPosition()));
        ASSERT_EQ(controller.m_pTargetPoint, pEnd);
        EXPECT_TRUE(controller.FollowPath(car.GetPosition()));
        EXPECT_EQ(controller.m_pNextPoint, c.next);
        EXPECT_EQ(controller.m_pTargetPoint, pEnd);
        EXPECT_TRUE(IsAlive(&car));
        VisEntityManager::Instance().RemoveEntity(&car);
    }
}

// A bus that stands for 4 s with nothing to wait for is stuck: removed, or, with the player's
// character inside its box, kept for good with "LeaveAIBus" shown and its hazard lights asked for.
class StuckRuleTest : public AITest
{
protected:
    void SetUp() override
    {
        AITest::SetUp();
        m_pStart = AddOpenPoint(1, 1000, 500);
        m_pStart->m_iStraightID = AddOpenPoint(2, 9000, 500)->m_iID;
        PlaceAll();
        GameManager& game = GameManager::Instance();
        game.m_spMessageContext = new GUITextContext();
        game.m_pPlayer = &m_player;
    }
    void TearDown() override
    {
        GameManager& game = GameManager::Instance();
        game.m_spMessageContext = nullptr;
        game.m_pPlayer = nullptr;
        AITest::TearDown();
    }
    AITestCar& SpawnBus()
    {
        AITestCar& bus = SpawnCar(5000, 500, m_pStart, AIController::KIND_BUS);
        bus.Controller().m_fTargetDistance = 4000.0f; // on its way
        return bus;
    }
    void PlacePlayer(float x, float y)
    {
        const float at[3] = {x, y, 100};
        m_player.m_pCharacter =
            VisEntityManager::Instance().CreateEntity(KeyControlledCharacter::s_Type.m_szName, at);
    }
    // Frames of 1/60 s, the bus's decision step in each; false once it was removed.
    static bool StandFor(AITestCar& bus, int iFrames)
    {
        for (int i = 0; i < iFrames; ++i) {
            VTimer::Instance().Update();
            if (!bus.Controller().FollowPath(bus.GetPosition()))
                return false;
        }
        return true;
    }
    static const GUITextContext& MessageLine() { return *GameManager::Instance().m_spMessageContext; }

    Player m_player;
    PathPoint* m_pStart = nullptr;
};

TEST_F(StuckRuleTest, AStuckBusIsRemovedUnlessThePlayerIsInsideIt)
{
    const struct
    {
        const char* what;
        float playerX, playerY; // 0, 0: no character
        bool kept;
    } cases[] = {{"no character", 0, 0, false},
                 {"the character outside", 5000, 800, false},
                 {"the character inside", 5000, 500, true},
                 {"the character at its rear end", 2501, 500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.playerX != 0)
            PlacePlayer(c.playerX, c.playerY);
        VTimer::Instance().Reset();
        AITestCar& bus = SpawnBus();
        ASSERT_TRUE(StandFor(bus, 240)) << "stuck after 4.0 s already";
        EXPECT_FALSE(MessageLine().m_bVisible);
        EXPECT_EQ(StandFor(bus, 6), c.kept);
        ASSERT_EQ(IsAlive(&bus), c.kept);
        if (c.kept) {
            EXPECT_TRUE(bus.Controller().m_bLeaveBusShown);
            EXPECT_TRUE(bus.Controller().m_bHazardLights);
            EXPECT_TRUE(MessageLine().m_bVisible);
            EXPECT_EQ(MessageLine().m_szText, "This bus goes no further. Please get off.");
            EXPECT_FLOAT_EQ(MessageLine().m_fDuration, 5.0f);
            EXPECT_TRUE(MessageLine().m_iOptions & GUITextContext::OPTION_BOTTOM_BOX);
            // The player may get off now: the bus stays.
            m_player.m_pCharacter->SetPosition(5000, 2000, 100);
            EXPECT_TRUE(StandFor(bus, 600));
            VisEntityManager::Instance().RemoveEntity(&bus);
        }
        VisEntityManager::Instance().RemoveEntity(m_player.m_pCharacter.Get());
        m_player.m_pCharacter = nullptr;
        GameManager::Instance().m_spMessageContext->m_bVisible = false;
    }
}

TEST_F(StuckRuleTest, ABusThatWaitsOrMovesIsNeverStuck)
{
    const struct
    {
        const char* what;
        float brake;
        bool blocked;
        bool atStop;
        float speed;
        bool removed;
    } cases[] = {{"braking at 0.2", 0.2f, false, false, 0, false},
                 {"braking at 0.1", 0.1f, false, false, 0, true},
                 {"blocked", 0, true, false, 0, false},
                 {"at a bus stop", 0, false, true, 0.9f, false},
                 {"at a bus stop, rolling", 0, false, true, 1.0f, true}};
    AnimatedCharacter_cl& walker = SpawnWalker(5000, 3000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VTimer::Instance().Reset();
        AITestCar& bus = SpawnBus();
        VehicleAIController& controller = bus.Controller();
        controller.m_fBrake = c.brake;
        controller.m_pBlocker = c.blocked ? &walker : nullptr;
        controller.m_bHaltedAtBusStop = c.atStop;
        controller.m_fLastSpeed = c.speed;
        EXPECT_EQ(StandFor(bus, 1200), !c.removed);
        if (!c.removed)
            VisEntityManager::Instance().RemoveEntity(&bus);
    }
}

TEST_F(StuckRuleTest, ABusCreepingOnByAMetreEveryFewSecondsIsNotStuck)
{
    AITestCar& bus = SpawnBus();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(StandFor(bus, 200)) << i;
        bus.SetPosition(bus.GetPosition()[0] + 100.0f, 500, 0);
    }
    EXPECT_TRUE(StandFor(bus, 200));
}

// Whatever removes an agent in its own step, the step's call answers false, and nothing of it
// touches the agent afterwards: in a frame the engine destroys the entity (and the controller it
// owns) at the frame's end, outside one at once. AddressSanitizer catches any touch after that.
TEST_F(AIControllerPathTest, AnAgentRemovedInItsOwnStepIsGoneAndUntouched)
{
    PathPoint* pStart = AddOpenPoint(1, 1000, 500);
    PathPoint* pEnd = AddOpenPoint(2, 3000, 500);
    pStart->m_iStraightID = pEnd->m_iID;
    PlaceAll();
    enum class Removal
    {
        DeadEnd,
        Stuck,
        Deadlock,
    };
    const struct
    {
        const char* what;
        Removal removal;
        bool inFrame;
    } cases[] = {{"dead end, in a frame", Removal::DeadEnd, true},  {"dead end", Removal::DeadEnd, false},
                 {"stuck, in a frame", Removal::Stuck, true},       {"stuck", Removal::Stuck, false},
                 {"deadlock, in a frame", Removal::Deadlock, true}, {"deadlock", Removal::Deadlock, false}};
    VisEntityManager& entities = VisEntityManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VTimer::Instance().Reset();
        AITestCar& car = SpawnCar(1000, 500, pStart);
        AITestCar& other = SpawnCar(1000, 3000, nullptr);
        VehicleAIController& controller = car.Controller();
        ASSERT_TRUE(controller.FollowPath(car.GetPosition()));
        if (c.removal == Removal::Stuck) {
            controller.m_fTargetDistance = 2000.0f;
            for (int i = 0; i < 250; ++i)
                VTimer::Instance().Update();
        }
        if (c.removal == Removal::Deadlock)
            controller.m_pBlocker = &other;
        other.Controller().m_pBlocker = &car;

        if (c.inFrame)
            entities.BeginFrame();
        const bool bKept = c.removal == Removal::Deadlock ? controller.ResolveDeadlock()
                                                          : controller.FollowPath(car.GetPosition());
        EXPECT_FALSE(bKept);
        EXPECT_EQ(other.Controller().m_pBlocker.Get(), nullptr) << "the gone car still blocks";
        if (c.inFrame) {
            EXPECT_TRUE(car.IsBeingRemoved());
            EXPECT_FALSE(IsListed(&controller)) << "still an agent once removed";
            entities.EndFrame();
        }
        EXPECT_FALSE(IsAlive(&car));
        EXPECT_EQ(AIManager::Instance().GetAgents(), std::vector<AIController*>{&other.Controller()});
        EXPECT_TRUE(other.Controller().ResolveDeadlock());
        entities.RemoveEntity(&other);
        pStart->m_iOccupancy = pEnd->m_iOccupancy = 0;
    }
}

} // namespace
