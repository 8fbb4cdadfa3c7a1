// The AI controllers as the spawn code starts them: bound to their start point and entity with
// their kind's distances, a road vehicle hidden for its first two seconds,
// a rail agent arriving over its whole length, a passenger as a walker; and the AI manager's
// lists that each started agent joins and leaves.
#include "engine/base/VTimer.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "game/population/AIManager.h"
#include "game/population/PassengerAIController.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"
#include "game/population/RailVehicleAIController.h"
#include "game/population/VehicleAIController.h"
#include "game_vehicles/VehicleBaseTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Two points in a row, 800 apart and open to cars and passengers, and one vehicle. The members
// outlive the controllers, which the tests create as locals and which keep pointers to them.
class AIControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The timer is one instance shared by the whole program. It is reset before and after each
        // test, so that the frames counted here neither start from another test's time nor leak
        // into the next.
        VTimer::Instance().Reset();
        m_start.m_vPosition[0] = 100.0f;
        m_next.m_vPosition[0] = 900.0f;
        for (PathPoint* pPoint : {&m_start, &m_next}) {
            pPoint->m_bCanBeUsedByCars = true;
            pPoint->m_bCanBeUsedByPassengers = true;
        }
        // The only link between the points: it is what lets Start find m_next as the point after
        // m_start.
        m_start.m_pStraight = &m_next;
    }
    void TearDown() override { VTimer::Instance().Reset(); }

    // A box of that length (x) and width (y) around the origin.
    static void SetBox(AIController& controller, float fLength, float fWidth)
    {
        const float box[2][3] = {{-fLength / 2, -fWidth / 2, 0}, {fLength / 2, fWidth / 2, 300}};
        controller.m_BoundingBox = VisBoundingBox(box[0], box[1]);
    }
    // The timer has to advance before each Update, as the hidden time is counted from it: 60 calls
    // make one second. The speed is 3 throughout.
    static void Frames(VehicleAIController& controller, int iFrames)
    {
        const float position[3] = {0, 0, 0}, direction[3] = {1, 0, 0};
        for (int i = 0; i < iFrames; ++i) {
            VTimer::Instance().Update(); // a fixed 1/60 s
            controller.Update(position, 3.0f, 10.0f, direction);
        }
    }

    PathPoint m_start, m_next;
    TestVehicle m_vehicle;
};

// The radius is max(100, length / 2): 150 gives 75 and is raised to 100, 200 is exactly on the
// edge, 500 gives 250. The sensing distances stay the same for every length, since they come from
// the kind.
TEST_F(AIControllerTest, StartBindsThePointTheNextOneAndTheKindsDistances)
{
    const struct
    {
        float length;
        float arrivalRadius; // half the length, at least 100
    } cases[] = {{80.0f, 100.0f}, {150.0f, 100.0f}, {200.0f, 100.0f}, {500.0f, 250.0f}, {900.0f, 450.0f}};
    for (const auto& c : cases) {
        // Start works only once for each controller, so every length needs a new one, with its box
        // set before the call.
        AIController controller(AIController::TAG_VEHICLE);
        SetBox(controller, c.length, 250.0f);
        const int kind = AIController::KIND_CAR;
        controller.Start(&m_start, &kind, nullptr, &m_vehicle);
        EXPECT_TRUE(controller.m_bStarted) << c.length;
        EXPECT_EQ(controller.m_pEntity, &m_vehicle) << c.length;
        EXPECT_EQ(controller.m_pTargetPoint, &m_start) << c.length;
        // No point has been passed yet, so the start point serves as both the previous point and
        // the target.
        EXPECT_EQ(controller.m_pPreviousPoint, &m_start) << c.length;
        EXPECT_EQ(controller.m_pNextPoint, &m_next) << c.length;
        EXPECT_EQ(controller.m_iKind, kind) << c.length;
        EXPECT_FLOAT_EQ(controller.m_fLength, c.length) << c.length;
        EXPECT_FLOAT_EQ(controller.m_fHalfLength, c.length / 2) << c.length;
        EXPECT_FLOAT_EQ(controller.m_fHalfWidth, 125.0f) << c.length;
        EXPECT_FLOAT_EQ(controller.m_fNearSensing, 500.0f) << c.length;
        EXPECT_FLOAT_EQ(controller.m_fFarSensing, 1500.0f) << c.length;
        EXPECT_FLOAT_EQ(controller.m_fArrivalRadius, c.arrivalRadius) << c.length;
    }
}

// Both refusals have to be complete. Without a kind not even the entity is bound, and a second
// Start with another point and a null entity overwrites neither.
TEST_F(AIControllerTest, StartDoesNothingTwiceOrWithoutAKind)
{
    const int kind = AIController::KIND_CAR;
    AIController unstarted(AIController::TAG_VEHICLE);
    unstarted.Start(&m_start, nullptr, nullptr, &m_vehicle);
    EXPECT_FALSE(unstarted.m_bStarted);
    EXPECT_EQ(unstarted.m_pEntity, nullptr);

    AIController started(AIController::TAG_VEHICLE);
    started.Start(&m_start, &kind, nullptr, &m_vehicle);
    started.Start(&m_next, &kind, nullptr, nullptr);
    EXPECT_EQ(started.m_pTargetPoint, &m_start);
    EXPECT_EQ(started.m_pEntity, &m_vehicle);
}

// These are the values before Start; a car's Start replaces the distances, for example the near
// sensing of 1500 with 500.
TEST_F(AIControllerTest, AConstructedAgentHasItsStartingValues)
{
    const AIController controller(AIController::TAG_CHARACTER);
    EXPECT_FALSE(controller.m_bStarted);
    EXPECT_TRUE(controller.m_bUpdated);
    EXPECT_FLOAT_EQ(controller.m_fArrivalRadius, 800.0f);
    EXPECT_FLOAT_EQ(controller.m_fFarSensing, 2000.0f);
    EXPECT_FLOAT_EQ(controller.m_fNearSensing, 1500.0f);
    // An empty box is inside out, with its minimum above its maximum, so it cannot be mistaken for
    // a box of size zero at the origin.
    EXPECT_EQ(controller.m_BoundingBox.min[0], FLT_MAX);
    EXPECT_EQ(controller.m_BoundingBox.max[2], -FLT_MAX);
    EXPECT_EQ(controller.m_Perception.m_pOwner, &controller);
    // Sector -1 means that the agent has not been placed in one yet.
    EXPECT_EQ(controller.m_iSector, -1);
    EXPECT_EQ(controller.m_iCurrentSector, -1);
}

// Between the frames it is due, it keeps its outputs.
TEST_F(AIControllerTest, AnAttachedVehicleIsHiddenForTwoSecondsAndKeepsItsOutputsUntilDue)
{
    VehicleAIController controller;
    // Any mask other than 0 will do here: it makes the change to 0 on hiding visible, and it
    // differs from the one expected when the vehicle is shown.
    m_vehicle.SetVisibleBitmask(19);
    // The outputs get values that differ from their defaults, so an Update that reset or
    // recomputed them would be noticed.
    controller.m_fThrottle = 1.0f;
    controller.m_fSteer = 0.5f;
    controller.m_iIndicator = 1;
    const int kind = AIController::KIND_BUS;
    const bool servesStops = true;
    controller.Attach(&m_vehicle, &m_start, &kind, nullptr, &servesStops);
    EXPECT_TRUE(controller.m_bStarted);
    EXPECT_EQ(controller.m_pVehicle, &m_vehicle);
    EXPECT_EQ(controller.m_pEntity, &m_vehicle);
    EXPECT_TRUE(controller.m_bStopsAtBusStops);
    EXPECT_FALSE(m_vehicle.m_bVisible);
    EXPECT_EQ(m_vehicle.GetVisibleBitmask(), 0u);

    // 110 frames are 1.83 seconds, still within the two. The 20 that follow make 130 frames, or
    // 2.17 seconds, so the vehicle has to appear among them; the margins keep rounding of the time
    // step from deciding the result.
    Frames(controller, 110);
    EXPECT_FALSE(m_vehicle.m_bVisible);
    EXPECT_EQ(controller.m_fThrottle, 1.0f);
    EXPECT_EQ(controller.m_fSteer, 0.5f);
    EXPECT_EQ(controller.m_fBrake, 0.0f);
    EXPECT_EQ(controller.m_iIndicator, 1);
    // The speed is recorded even in frames that leave the outputs alone.
    EXPECT_FLOAT_EQ(controller.m_fLastSpeed, 3.0f);
    Frames(controller, 20);
    EXPECT_TRUE(m_vehicle.m_bVisible);
    // Showing the vehicle sets the standard vehicle bits and does not bring back the 19 it had
    // before.
    EXPECT_EQ(m_vehicle.GetVisibleBitmask(), VehicleBase::VISIBLE_VEHICLE_BITS);
    // Shown once, it is not hidden again by later frames.
    const uint32_t shownWithTheDriverView = VehicleBase::VISIBLE_VEHICLE_BITS | Player::VISIBLE_DRIVER_VIEW;
    // A bit added after the vehicle was shown has to survive. If the controller set the mask in
    // every frame, the driver view would be lost in the next one.
    m_vehicle.SetVisibleBitmask(shownWithTheDriverView);
    Frames(controller, 1);
    EXPECT_EQ(m_vehicle.GetVisibleBitmask(), shownWithTheDriverView);
}

// Hiding depends on the start having worked. A controller that has not started could not be relied
// on to show the vehicle again, so Attach must leave it visible.
TEST_F(AIControllerTest, AVehicleStartedWithoutAKindIsNotHidden)
{
    VehicleAIController controller;
    const bool servesStops = false;
    controller.Attach(&m_vehicle, &m_start, nullptr, nullptr, &servesStops);
    EXPECT_FALSE(controller.m_bStarted);
    EXPECT_TRUE(m_vehicle.m_bVisible);
}

// A road vehicle of this length would get half of it, 1200; the rail agent gets the full 2400.
TEST_F(AIControllerTest, ARailAgentArrivesOverItsWholeLength)
{
    RailVehicleAIController controller;
    SetBox(controller, 2400.0f, 250.0f);
    // Set to something other than 0 to prove that Attach clears a wait left over from before.
    controller.m_fRailWaitTimer = 5.0f;
    const int kind = AIController::KIND_STREETCAR;
    const bool servesStops = true;
    controller.Attach(&m_vehicle, &m_start, &kind, nullptr, &servesStops);
    EXPECT_TRUE(controller.m_bStarted);
    EXPECT_FLOAT_EQ(controller.m_fArrivalRadius, 2400.0f);
    EXPECT_EQ(controller.m_fRailWaitTimer, 0.0f);
    // Rail is only the second tag. The main one stays TAG_VEHICLE, so code that sorts agents by it
    // still takes the streetcar for a vehicle.
    EXPECT_EQ(controller.m_iSecondTag, AIController::TAG_RAIL);
    EXPECT_EQ(controller.m_iTag, AIController::TAG_VEHICLE);
}

// Start takes its arguments in another order here: entity, kind, point. The entity is bound twice,
// as the character and as the agent's entity. The radius of 75 is below the 100 that is the least
// for a vehicle, and the far sensing is shorter than the near one.
TEST_F(AIControllerTest, APassengerStartsAsAWalkerWithHisOwnArrivalRadius)
{
    PassengerAIController controller;
    const int kind = AIController::KIND_PASSENGER;
    controller.Start(&m_vehicle, &kind, &m_start);
    EXPECT_TRUE(controller.m_bStarted);
    EXPECT_EQ(controller.m_pCharacter, &m_vehicle);
    EXPECT_EQ(controller.m_pEntity, &m_vehicle);
    EXPECT_FLOAT_EQ(controller.m_fNearSensing, 150.0f);
    EXPECT_FLOAT_EQ(controller.m_fFarSensing, 100.0f);
    EXPECT_FLOAT_EQ(controller.m_fHiddenTime, 2.0f);
    EXPECT_FLOAT_EQ(controller.m_fArrivalRadius, 75.0f);
}

// All agents join the general list. The tag decides about the vehicle list, and the passenger list
// takes only passengers: a pedestrian has the same tag but is in neither.
TEST_F(AIControllerTest, EachAgentJoinsItsListsByTagAndKindAndLeavesThemWhenItGoes)
{
    const struct
    {
        uint32_t tag;
        int kind;
        size_t vehicleAgents;
        size_t passengerAgents;
    } cases[] = {{AIController::TAG_VEHICLE, AIController::KIND_CAR, 1, 0},
                 {AIController::TAG_CHARACTER, AIController::KIND_PASSENGER, 0, 1},
                 {AIController::TAG_CHARACTER, AIController::KIND_PEDESTRIAN, 0, 0}};
    AIManager& ai = AIManager::Instance();
    for (const auto& c : cases) {
        auto pController = std::make_unique<AIController>(c.tag);
        // The kind and the entity are set by hand because Start is not called. Both come before
        // RegisterAgent, which picks the lists from them.
        pController->m_iKind = c.kind;
        pController->m_pEntity = &m_vehicle;
        ai.AddAgentEntity(&m_vehicle);
        ai.RegisterAgent(pController.get());
        EXPECT_EQ(ai.GetAgents(), std::vector<AIController*>{pController.get()}) << c.kind;
        EXPECT_EQ(ai.GetVehicleAgents().size(), c.vehicleAgents) << c.kind;
        EXPECT_EQ(ai.GetPassengerAgents().size(), c.passengerAgents) << c.kind;
        EXPECT_EQ(ai.GetAgentCount(), 1) << c.kind;
        // Destroying the controller is all it takes: it leaves every list and takes its entity off
        // the entity list, with no separate call to the manager.
        pController.reset();
        EXPECT_TRUE(ai.GetAgents().empty()) << c.kind;
        EXPECT_TRUE(ai.GetVehicleAgents().empty()) << c.kind;
        EXPECT_TRUE(ai.GetPassengerAgents().empty()) << c.kind;
        EXPECT_TRUE(ai.GetAgentEntities().empty()) << c.kind;
    }
}

// Agents that go together (a mass despawn) leave the others in the order they came, and a new
// agent made where a gone one was, at the same address, stays.
TEST_F(AIControllerTest, AgentsThatGoTogetherLeaveTheOthersInTheirOrder)
{
    AIManager& ai = AIManager::Instance();
    // Declared before the agents, so the entities are destroyed after the controllers that point
    // to them.
    VisBaseEntity_cl entities[5];
    // An optional keeps its object in place, so a reset followed by an emplace builds the new
    // agent at the address of the old one.
    std::optional<AIController> agents[5];
    for (int i = 0; i < 5; ++i) {
        agents[i].emplace(AIController::TAG_VEHICLE);
        agents[i]->m_pEntity = &entities[i];
        ai.AddAgentEntity(&entities[i]);
        ai.RegisterAgent(&*agents[i]);
    }
    // They go in an order other than the one they came in, so the result cannot depend on the last
    // one leaving first. Agents 2 and 4 are left, in that order.
    for (int gone : {3, 1, 0})
        agents[gone].reset();
    EXPECT_EQ(ai.GetVehicleAgents(), (std::vector<AIController*>{&*agents[2], &*agents[4]}));
    EXPECT_EQ(ai.GetAgentEntities(), (std::vector<VisBaseEntity_cl*>{&entities[2], &entities[4]}));

    // No list is read between the reset and the new registration, so the manager may still have
    // the old agent's removal pending when the same address joins again. The new agent has to be
    // listed exactly once, neither dropped along with the old one nor entered twice.
    agents[4].reset();
    agents[4].emplace(AIController::TAG_VEHICLE);
    agents[4]->m_pEntity = &entities[4];
    ai.AddAgentEntity(&entities[4]);
    ai.RegisterAgent(&*agents[4]);
    EXPECT_EQ(ai.GetAgents(), (std::vector<AIController*>{&*agents[2], &*agents[4]}));
    EXPECT_EQ(ai.GetAgentEntities(), (std::vector<VisBaseEntity_cl*>{&entities[2], &entities[4]}));
    // Destroyed by hand and not at the end of the scope, so that the empty list can still be
    // checked.
    for (auto& agent : agents)
        agent.reset();
    EXPECT_TRUE(ai.GetAgents().empty());
}

} // namespace
