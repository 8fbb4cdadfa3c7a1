// The pedestrian's AI: he waits at the kerb while his crossing is closed, stands behind a walker
// close ahead, stops for a car but not for the player in his way, and turns back towards a target
// he walks away from.
#include "AITestSupport.h"

#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "game/population/KeyControlledCharacter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float WALK_Y = 5000.0f;

class CharacterAIControllerTest : public AITest
{
protected:
    // A walker at x on the pavement, coming from the point and heading for the next, facing +x.
    static AnimatedCharacter_cl& Walker(float x, PathPoint* pFrom, PathPoint* pTo)
    {
        AnimatedCharacter_cl& walker = SpawnWalker(x, WALK_Y);
        CharacterAIController& controller = *walker.GetController();
        controller.m_BoundingBox = VisBoundingBox(BOX_MIN, BOX_MAX);
        controller.m_pPreviousPoint = pFrom;
        controller.m_pTargetPoint = pTo;
        controller.m_pNextPoint = nullptr;
        controller.UpdateDistances(pTo->m_vPosition, walker.GetPosition());
        return walker;
    }
    // A due step of the walker's update, one fixed frame later.
    static void Step(AnimatedCharacter_cl& walker)
    {
        VTimer::Instance().Update();
        float facing[3];
        walker.GetDirection(facing);
        walker.GetController()->m_bUpdated = false;
        walker.GetController()->Update(walker.GetPosition(), facing);
    }

    static constexpr float BOX_MIN[3] = {-20, -20, 0};
    static constexpr float BOX_MAX[3] = {20, 20, 180};
};

TEST_F(CharacterAIControllerTest, APedestrianWaitsAtAClosedPointWithinItsRadiusAndGoesWhenItOpens)
{
    PathPoint* pKerb = AddOpenPoint(1, 1000, WALK_Y);
    PathPoint* pOther = AddOpenPoint(2, 3000, WALK_Y);
    pKerb->m_pStraight = pOther;
    AnimatedCharacter_cl& walker = Walker(1000, pKerb, pOther);
    CharacterAIController& controller = *walker.GetController();
    const struct
    {
        bool open;
        int motion;
    } cases[] = {{false, CharacterAIController::MOTION_STAND},
                 {false, CharacterAIController::MOTION_STAND},
                 {true, CharacterAIController::MOTION_WALK}};
    for (const auto& c : cases) {
        pKerb->m_bPassGeneral = c.open;
        Step(walker);
        EXPECT_EQ(controller.m_iMotion, c.motion) << (c.open ? "open" : "closed");
    }
}

TEST_F(CharacterAIControllerTest, APedestrianStandsBehindAWalkerNearerThanFiftyUnits)
{
    const struct
    {
        float gap;
        int motion;
    } cases[] = {{40.0f, CharacterAIController::MOTION_STAND}, {60.0f, CharacterAIController::MOTION_WALK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        PathPoint* pFrom = AddOpenPoint(1, 0, WALK_Y);
        PathPoint* pTo = AddOpenPoint(2, 5000, WALK_Y);
        AnimatedCharacter_cl& behind = Walker(1000, pFrom, pTo);
        Walker(1000 + c.gap, pFrom, pTo);
        Step(behind);
        EXPECT_EQ(behind.GetController()->m_iMotion, c.motion);
        VisEntityManager::Instance().RemoveAll();
        PathManager::ClearPoints(PathManager::Instance().m_Points);
    }
}

// The walker ahead is looked for in the character lists of the sectors near his point, not among
// every agent: one listed far away is not looked at, wherever he stands.
TEST_F(CharacterAIControllerTest, TheLookForTheWalkerAheadGoesOnlyToTheSectorsNearThePoint)
{
    BuildGrid(8, 1);
    const struct
    {
        const char* what;
        float listedAt; // where the walker ahead started and was listed; he stands at 10020
        int motion;     // of the walker 40 behind him, across the border
    } cases[] = {
        {"listed across the border, where he stands", 10020, CharacterAIController::MOTION_STAND},
        {"listed in a sector out of reach", 75000, CharacterAIController::MOTION_WALK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PathPoint* pFrom = AddOpenPoint(1, 0, WALK_Y);
        PathPoint* pTo = AddOpenPoint(2, 19000, WALK_Y);
        AnimatedCharacter_cl& behind = Walker(9980, pFrom, pTo);
        Walker(c.listedAt, pFrom, pTo).SetPosition(10020, WALK_Y, 0);
        Step(behind);
        EXPECT_EQ(behind.GetController()->m_iMotion, c.motion);
        VisEntityManager::Instance().RemoveAll();
        PathManager::ClearPoints(PathManager::Instance().m_Points);
    }
}

TEST_F(CharacterAIControllerTest, AParkedCarStopsAPedestrianAndThePlayerInTheWayDoesNot)
{
    const struct
    {
        const char* what;
        const char* type;
        int motion;
    } cases[] = {{"a parked car", AITestCar::s_Type.m_szName, CharacterAIController::MOTION_STAND},
                 {"the player", KeyControlledCharacter::s_Type.m_szName, CharacterAIController::MOTION_WALK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PathPoint* pFrom = AddOpenPoint(1, 0, WALK_Y);
        PathPoint* pTo = AddOpenPoint(2, 5000, WALK_Y);
        AnimatedCharacter_cl& walker = Walker(1000, pFrom, pTo);
        const float at[3] = {1060, WALK_Y, 0};
        VisBaseEntity_cl* pInTheWay = VisEntityManager::Instance().CreateEntity(c.type, at);
        auto body = std::make_unique<vPhysXObject>(pInTheWay, &vPhysXModule::Instance());
        const float centre[3] = {0, 0, 100}, half[3] = {30, 200, 200};
        ASSERT_TRUE(body->CreateDynamicBox(centre, half, 1000.0f, -1.0f));
        Step(walker);
        EXPECT_EQ(walker.GetController()->m_iMotion, c.motion);
        body.reset();
        VisEntityManager::Instance().RemoveAll();
        PathManager::ClearPoints(PathManager::Instance().m_Points);
    }
}

// Facing +x with the target straight ahead: straight steering. Farther from it than the last step
// he turns back; nearer, or steering already, he keeps his steer.
TEST_F(CharacterAIControllerTest, AWalkerGoingAwayFromItsTargetWithStraightSteeringTurnsBack)
{
    const struct
    {
        float targetY, lastDistance;
        bool turnsBack;
    } cases[] = {{WALK_Y, 500.0f, true}, {WALK_Y, 1500.0f, false}, {WALK_Y + 1000.0f, 500.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastDistance);
        PathPoint* pFrom = AddOpenPoint(1, 0, WALK_Y);
        PathPoint* pTo = AddOpenPoint(2, 2000, c.targetY);
        AnimatedCharacter_cl& walker = Walker(1000, pFrom, pTo);
        CharacterAIController& controller = *walker.GetController();
        controller.m_fLastTargetDistance = c.lastDistance;
        Step(walker);
        if (c.turnsBack)
            EXPECT_FLOAT_EQ(controller.m_fSteer, CharacterAIController::TURN_BACK_STEER);
        else
            EXPECT_NE(controller.m_fSteer, CharacterAIController::TURN_BACK_STEER);
        EXPECT_FLOAT_EQ(controller.m_fLastTargetDistance, controller.m_fTargetDistance);
        VisEntityManager::Instance().RemoveAll();
        PathManager::ClearPoints(PathManager::Instance().m_Points);
    }
}

} // namespace
