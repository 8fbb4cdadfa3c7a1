// The rules every agent shares outside the path: who yields when two agents block each other,
// when the player is the one in the way, how a walker steers, and the road speed rules before a
// closed or held point, in a sharp turn and with the wheels turned.
#include "AITestSupport.h"

#include "game/population/AIManager.h"
#include "game/population/KeyControlledCharacter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pedestrians, cars, a transport vehicle (a bus) and a streetcar, each blocked by the other one
// of the pair that it blocks.
class AIDeadlockTest : public AITest
{
protected:
    // The values show up as numbers in the trace of a failed case: "1 blocked by 0" is a car
    // blocked by a pedestrian, "3 blocked by 2" a streetcar blocked by a bus.
    enum class Agent
    {
        Pedestrian,
        Car,
        Bus,
        StreetCar,
    };

    // Everything stands at x = 1000, so y alone keeps the agents of a case apart. The caller gets
    // a reference and owns nothing: the entities go through a deadlock or through RemoveAll.
    static VisBaseEntity_cl& Spawn(Agent agent, float y)
    {
        switch (agent) {
        case Agent::Pedestrian:
            return SpawnWalker(1000, y);
        case Agent::Car:
            return SpawnCar(1000, y, nullptr);
        case Agent::Bus: {
            AITestCar& bus = SpawnCar(1000, y, nullptr, AIController::KIND_BUS);
            bus.m_data.transportVehicle = true;
            return bus;
        }
        case Agent::StreetCar:
            return SpawnCar<AITestStreetCar>(1000, y, nullptr, AIController::KIND_STREETCAR);
        }
        // No enumerator gets here; the return only gives the function a value on the path after
        // the switch.
        return SpawnWalker(1000, y);
    }
    // Characters hand out their controller through a getter, vehicles hold it in a field. The
    // second cast is to a reference, so an entity that is neither throws std::bad_cast and the
    // test fails at once instead of going on with a null pointer.
    static AIController& ControllerOf(VisBaseEntity_cl& entity)
    {
        if (auto* pCharacter = dynamic_cast<AnimatedCharacter_cl*>(&entity))
            return *pCharacter->GetController();
        return *dynamic_cast<VehicleBase&>(entity).m_pAIController;
    }
};

// The table gives the yielding side only. A pedestrian gives way to all four kinds, a vehicle only
// to another vehicle: a car facing a pedestrian stays, since the pedestrian resolves the block on
// his own step.
TEST_F(AIDeadlockTest, CharactersYieldToEverythingAndVehiclesToVehicles)
{
    const struct
    {
        Agent self, other;
        bool yields;
    } cases[] = {
        {Agent::Pedestrian, Agent::Pedestrian, true},
        {Agent::Pedestrian, Agent::Car, true},
        {Agent::Pedestrian, Agent::Bus, true},
        {Agent::Pedestrian, Agent::StreetCar, true},
        {Agent::Car, Agent::Pedestrian, false},
        {Agent::Car, Agent::Car, true},
        {Agent::Car, Agent::Bus, true},
        {Agent::Car, Agent::StreetCar, true},
        {Agent::Bus, Agent::Pedestrian, false},
        {Agent::Bus, Agent::Car, true},
        {Agent::StreetCar, Agent::Pedestrian, false},
        {Agent::StreetCar, Agent::Bus, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.self) << " blocked by " << int(c.other));
        VisBaseEntity_cl& self = Spawn(c.self, 500);
        VisBaseEntity_cl& other = Spawn(c.other, 3000);
        AIController& mine = ControllerOf(self);
        // Both links have to be set before the call: only a block in both directions is a
        // deadlock.
        ControllerOf(other).m_pBlocker = &self;
        mine.m_pBlocker = &other;
        // ResolveDeadlock returns false when the agent has yielded, and yielding removes its
        // entity. After that neither `self` nor `mine` may be used as an object, so only the
        // address of `self` is passed on.
        EXPECT_EQ(mine.ResolveDeadlock(), !c.yields);
        EXPECT_EQ(IsAlive(&self), !c.yields);
        EXPECT_TRUE(IsAlive(&other));
        EXPECT_FALSE(ControllerOf(other).m_bBlockedByPlayer);
        // The next case spawns at the same two places, so the survivors of this one have to go
        // first.
        VisEntityManager::Instance().RemoveAll();
    }
}

// Goes from no block in return, through a chain of three, to a real pair. The first two calls must
// leave the car alive because the last one needs it.
TEST_F(AIDeadlockTest, OnlyTwoAgentsThatBlockEachOtherAreADeadlock)
{
    VisBaseEntity_cl& self = Spawn(Agent::Car, 500);
    VisBaseEntity_cl& other = Spawn(Agent::Car, 3000);
    VisBaseEntity_cl& third = Spawn(Agent::Car, 6000);
    AIController& mine = ControllerOf(self);
    mine.m_pBlocker = &other;
    EXPECT_TRUE(mine.ResolveDeadlock()) << "the other car is free";
    // A chain is not a circle: self waits for other and other for third, but third is not waiting
    // for self, so nobody has to go.
    ControllerOf(other).m_pBlocker = &third;
    EXPECT_TRUE(mine.ResolveDeadlock()) << "the other car waits for a third";
    EXPECT_TRUE(IsAlive(&self));

    // Without a blocker of its own, what it perceives first blocks it; the same for the other.
    mine.m_pBlocker = nullptr;
    // The order of the list matters. `other` stands first and is taken as the blocker; `third`,
    // behind it, plays no part. As `other` perceives `self`, the two block each other and the car
    // that steps, `self`, goes.
    mine.m_Perception.m_Entities = {&other, &third};
    ControllerOf(other).m_pBlocker = nullptr;
    ControllerOf(other).m_Perception.m_Entities = {&self};
    EXPECT_FALSE(mine.ResolveDeadlock());
    EXPECT_FALSE(IsAlive(&self));
}

// Whoever steps first yields between two cars; a pedestrian always yields to a car, on his own step.
TEST_F(AIDeadlockTest, OfTwoCarsTheFirstToStepGoesAndAPedestrianGoesOnHisStep)
{
    VisBaseEntity_cl& first = Spawn(Agent::Car, 500);
    VisBaseEntity_cl& second = Spawn(Agent::Car, 3000);
    ControllerOf(first).m_pBlocker = &second;
    ControllerOf(second).m_pBlocker = &first;
    // The order of these two calls decides who goes. The first car finds the block in both
    // directions and is removed; when the second one steps, its counterpart is gone, so it stays.
    EXPECT_FALSE(ControllerOf(first).ResolveDeadlock());
    EXPECT_TRUE(ControllerOf(second).ResolveDeadlock());
    EXPECT_TRUE(IsAlive(&second));

    VisBaseEntity_cl& walker = Spawn(Agent::Pedestrian, 6000);
    ControllerOf(second).m_pBlocker = &walker;
    ControllerOf(walker).m_pBlocker = &second;
    // The car steps first here and still stays, which sets this pair apart from the two cars
    // above. With the calls swapped the walker would already be gone, and the car's answer would
    // say nothing about its rule.
    EXPECT_TRUE(ControllerOf(second).ResolveDeadlock());
    EXPECT_FALSE(ControllerOf(walker).ResolveDeadlock());
    EXPECT_TRUE(IsAlive(&second));
    EXPECT_FALSE(IsAlive(&walker));
}

// The player is created by his type name, as Spawn knows only AI agents. A pedestrian, who yields
// to everything else, is used as the blocked one: if the player counted as an ordinary agent, he
// would be the likeliest to go.
TEST_F(AIDeadlockTest, ThePlayerInTheWayBlocksWithoutADeadlock)
{
    const float at[3] = {1000, 1000, 0};
    VisBaseEntity_cl* pPlayer =
        VisEntityManager::Instance().CreateEntity(KeyControlledCharacter::s_Type.m_szName, at);
    VisBaseEntity_cl& self = Spawn(Agent::Pedestrian, 500);
    AIController& mine = ControllerOf(self);
    mine.m_pBlocker = pPlayer;
    EXPECT_TRUE(mine.ResolveDeadlock());
    EXPECT_TRUE(mine.m_bBlockedByPlayer);
    // The flag is not sticky. The next call without a blocker has to clear it, or the agent would
    // go on treating the player as standing in its way.
    mine.m_pBlocker = nullptr;
    EXPECT_TRUE(mine.ResolveDeadlock());
    EXPECT_FALSE(mine.m_bBlockedByPlayer);
}

// What counts is who owns the vehicle, not its kind: the same car blocks as the player when it is
// his and does not when the AI drives it. On foot it is the character's type that decides.
TEST_F(AIDeadlockTest, ThePlayerBlocksOnFootOrInAVehicleOfHis)
{
    const struct
    {
        const char* what;
        Agent agent; // unused for the player on foot
        bool playerOwned;
        bool onFoot;
        bool blocked;
    } cases[] = {{"his character", Agent::Pedestrian, false, true, true},
                 {"a pedestrian", Agent::Pedestrian, false, false, false},
                 {"an AI car", Agent::Car, false, false, false},
                 {"his car", Agent::Car, true, false, true},
                 {"his bus", Agent::Bus, true, false, true},
                 {"his streetcar", Agent::StreetCar, true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float at[3] = {1000, 3000, 0};
        VisBaseEntity_cl* pBlocker =
            c.onFoot ? VisEntityManager::Instance().CreateEntity(KeyControlledCharacter::s_Type.m_szName, at)
                     : &Spawn(c.agent, 3000);
        // Only vehicles have an owner flag, so the cast skips both cases on foot.
        if (auto* pVehicle = dynamic_cast<VehicleBase*>(pBlocker))
            pVehicle->m_bPlayerOwned = c.playerOwned;
        AIController& mine = ControllerOf(Spawn(Agent::Car, 500));
        // The flag starts as the opposite of the expected result, so a call that left it alone
        // would fail. For "his car" it goes from false to true, for "an AI car" from true to
        // false.
        mine.m_bBlockedByPlayer = !c.blocked;
        mine.m_pBlocker = pBlocker;
        mine.UpdateBlockedByPlayer();
        EXPECT_EQ(mine.m_bBlockedByPlayer, c.blocked);
        mine.m_pBlocker = nullptr;
        mine.UpdateBlockedByPlayer();
        EXPECT_FALSE(mine.m_bBlockedByPlayer);
        VisEntityManager::Instance().RemoveAll();
    }
}

// Facing +x from the origin: half the sine of the angle to the target, negative to the left
// (+y), averaged with the last step's steer unless that was below 0.0075.
TEST(AISteerTest, TheSteerIsHalfTheTurnAveragedWithTheLastOne)
{
    // About 0.7071. A target at 45 degrees gives half of that, 0.3536, and the average with a last
    // steer of 0 is 0.1768, which the table writes as sin45 / 4.
    const float sin45 = std::sqrt(0.5f);
    const struct
    {
        float targetX, targetY;
        float previous;
        float steer;
    } cases[] = {{1000, 0, 0.007f, 0.0f},     {1000, 0, 0.008f, 0.004f},
                 {1000, 0, -0.007f, 0.0f},    {1000, 0, -0.008f, -0.004f},
                 {0, 1000, 0, -0.25f},        {0, -1000, 0, 0.25f},
                 {1000, 1000, 0, -sin45 / 4}, {1000, -1000, 0.5f, sin45 / 4 + 0.25f},
                 {-1000, 0, 0.2f, 0.1f},      {0, 0, 0.3f, 0.15f}};
    const float position[3] = {0, 0, 0}, facing[3] = {1, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targetX << ", " << c.targetY << " after " << c.previous);
        // A new walker for each row, so the only steer carried over is the one set on the next
        // line.
        AIController walker(AIController::TAG_CHARACTER);
        walker.m_fSteer = c.previous;
        // The target lies 500 higher than the walker, and height must not count. For the target at
        // 1000, 1000 a length taken in three dimensions would be 1500 instead of 1414, and the
        // steer 0.1667 instead of 0.1768.
        const float target[3] = {c.targetX, c.targetY, 500};
        walker.SteerTowards(facing, target, position);
        EXPECT_NEAR(walker.m_fSteer, c.steer, 1e-6f);
    }
}

// A car 500 long with its target 2000 ahead, the next point beyond it.
class AISpeedRulesTest : public AITest
{
protected:
    // The order matters: Start takes the length from the bounding box, so the box comes first.
    // Start is given no start point, so the target, the next point and the distance are set by
    // hand after it.
    void SetUp() override
    {
        AITest::SetUp();
        m_target.m_fSpeedLimit = 50.0f; // km/h: 13.89 m/s
        m_target.m_vPosition[0] = 2000.0f;
        m_next.m_vPosition[0] = 4000.0f;
        const float box[2][3] = {{-250, -100, 0}, {250, 100, 200}};
        m_car.m_BoundingBox = VisBoundingBox(box[0], box[1]);
        const int kind = AIController::KIND_CAR;
        m_car.Start(nullptr, &kind, nullptr, nullptr);
        m_car.m_pTargetPoint = &m_target;
        m_car.m_pNextPoint = &m_next;
        m_car.m_fTargetDistance = 2000.0f;
    }

    // Members are destroyed in reverse order, so the points outlive the agents that hold pointers
    // to them.
    PathPoint m_target, m_next;
    AIController m_car{AIController::TAG_VEHICLE};
    // Never started; it serves only as the holder of a critical point.
    AIController m_other{AIController::TAG_VEHICLE};
};

// The rows come in pairs just inside and just outside each limit. Standing still, the distance is
// (0 + 10) x 100 = 1000, so 1000 brakes and 1001 does not. A point held by another registered
// agent brakes at any distance in the table, even at 9000.
TEST_F(AISpeedRulesTest, ItBrakesBeforeARedLightWithinItsStoppingDistanceAndBeforeAHeldPoint)
{
    AIController unregistered(AIController::TAG_VEHICLE);
    const struct
    {
        const char* what;
        float speed, distance;
        bool red;
        AIController* holder;
        bool brakes;
    } cases[] = {
        // ((13.9 x 0.36)^2 + 10) x 100 = 3504
        {"red, at 50 km/h, 3500 ahead", 13.9f, 3500, true, nullptr, true},
        {"red, at 50 km/h, 3510 ahead", 13.9f, 3510, true, nullptr, false},
        {"green, at 50 km/h, 100 ahead", 13.9f, 100, false, nullptr, false},
        {"red, standing, 1000 ahead", 0, 1000, true, nullptr, true},
        {"red, standing, 1001 ahead", 0, 1001, true, nullptr, false},
        {"held by another agent, far", 5, 9000, false, &m_other, true},
        {"held by a gone agent", 5, 9000, false, &unregistered, false},
        {"held by itself", 5, 9000, false, &m_car, false},
    };
    // Being registered is what makes a holder count. `unregistered` is left out on purpose and
    // stands for an agent that has gone while the point still names it.
    AIManager::Instance().RegisterAgent(&m_other);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_target.m_bPassGeneral = !c.red;
        m_target.m_bCriticalPoint = c.holder != nullptr;
        m_target.m_pCriticalHolder = c.holder;
        m_car.m_fTargetDistance = c.distance;
        // Full throttle and no brake are set before each call, so a row that should not brake also
        // proves that neither output was touched.
        m_car.m_fThrottle = 1.0f;
        m_car.m_fBrake = 0.0f;
        m_car.BrakeForClosedPoint(c.speed);
        EXPECT_FLOAT_EQ(m_car.m_fThrottle, c.brakes ? 0.0f : 1.0f);
        // The brake grows with the speed: 13.9 gives 7.95, 5 gives 3.5, and a standing car is
        // still held with 1.
        EXPECT_FLOAT_EQ(m_car.m_fBrake, c.brakes ? c.speed * 0.5f + 1.0f : 0.0f);
    }
}

// At a standstill the speed formula gives 1000, so a closed point 1400 ahead would be out of
// reach. The car is 1500 long, which raises the distance to 1500, and it brakes with 0 x 0.5 + 1 =
// 1.
TEST_F(AISpeedRulesTest, AStoppingDistanceIsAtLeastTheCarsLength)
{
    const float box[2][3] = {{-750, -100, 0}, {750, 100, 200}};
    m_car.m_BoundingBox = VisBoundingBox(box[0], box[1]);
    // SetUp has already started the car with the shorter box, and a second Start does nothing, so
    // the length is set by hand.
    m_car.m_fLength = 1500.0f;
    m_target.m_bPassGeneral = false;
    m_car.m_fTargetDistance = 1400.0f;
    m_car.BrakeForClosedPoint(0.0f);
    EXPECT_FLOAT_EQ(m_car.m_fBrake, 1.0f);
}

// The limit is 13.89 m/s, so 10 is below it and 14 above. The turn is the angle at the target
// between the way in and the way on: a next point at 2000, 2000 makes 90 degrees, 4000, 1000 about
// 27, and 0, 100 about 177, which does not slow the car. The red rows show a separate rule that
// only eases the throttle: the brake stays 0 even at 400.
TEST_F(AISpeedRulesTest, TheThrottleFollowsTheSpeedLimitTheTurnAndTheLight)
{
    const struct
    {
        const char* what;
        float speed;
        float nextX, nextY; // the point after the target
        float distance;
        float steer;
        bool red;
        float throttle, brake;
    } cases[] = {
        {"below the limit", 10, 4000, 0, 2000, 0, false, 1, 0},
        {"over the limit", 14, 4000, 0, 2000, 0, false, 0.1f, 0},
        {"a right-angle turn near the target", 10, 2000, 2000, 700, 0, false, 0, 0.3f},
        {"a right-angle turn, slowly", 2.7f, 2000, 2000, 700, 0, false, 1, 0},
        {"a right-angle turn far from the target", 10, 2000, 2000, 800, 0, false, 1, 0},
        {"a slight turn near the target", 10, 4000, 1000, 700, 0, false, 1, 0},
        {"turning back near the target", 10, 0, 100, 700, 0, false, 1, 0},
        {"the wheels turned", 10, 4000, 0, 2000, 0.5f, false, 0.55f, 0},
        {"the wheels turned, slowly", 2.7f, 4000, 0, 2000, 0.5f, false, 1, 0},
        {"red, 2000 ahead", 10, 4000, 0, 2000, 0, true, 0.75f, 0},
        {"red, 400 ahead", 10, 4000, 0, 400, 0, true, 0, 0},
    };
    const float position[3] = {0, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_next.m_vPosition[0] = c.nextX;
        m_next.m_vPosition[1] = c.nextY;
        // The distance is set directly and not derived from the positions, so a row can be near
        // the target while the turn keeps its angle.
        m_car.m_fTargetDistance = c.distance;
        m_car.m_fSteer = c.steer;
        m_target.m_bPassGeneral = !c.red;
        // The car is shared by the rows, so the 0.3 of the sharp turn must not carry over into a
        // later one.
        m_car.m_fBrake = 0.0f;
        m_car.ComputeThrottle(20.0f, position, c.speed);
        // The factor is 1 / 3.6, from km/h to m/s. The fallback of 20 passed in has no effect
        // while there is a target.
        EXPECT_FLOAT_EQ(m_car.m_fAllowedSpeed, 50.0f * 0.2777778f);
        EXPECT_NEAR(m_car.m_fThrottle, c.throttle, 1e-6f);
        EXPECT_FLOAT_EQ(m_car.m_fBrake, c.brake);
    }
}

// With no point to give a limit, the first argument becomes the allowed speed, taken as m/s
// without conversion: 19 is below 20 and gets full throttle, 21 is above it and gets 0.1.
TEST_F(AISpeedRulesTest, WithoutATargetTheFallbackSpeedHolds)
{
    m_car.m_pTargetPoint = nullptr;
    const float position[3] = {0, 0, 0};
    m_car.ComputeThrottle(20.0f, position, 19.0f);
    EXPECT_FLOAT_EQ(m_car.m_fAllowedSpeed, 20.0f);
    EXPECT_FLOAT_EQ(m_car.m_fThrottle, 1.0f);
    m_car.ComputeThrottle(20.0f, position, 21.0f);
    EXPECT_FLOAT_EQ(m_car.m_fThrottle, 0.1f);
}

} // namespace
