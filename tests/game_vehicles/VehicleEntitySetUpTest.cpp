// The road vehicle's creation, set-up and per-frame step as far as they go without its body: the
// data taken from the spawn, the body's shape by kind, the first frame that only sets up, the
// state the set-up and a reset leave, and the AI's outputs turned into the drive.
#include "VehicleEntityTestSupport.h"

#include "engine/base/VTimer.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/data/VehicleDoorData.h"
#include "game/vehicles/route/RouteLine.h"
#include "game/vehicles/route/RouteSystem.h"

#include <glm/gtc/constants.hpp>

#include <memory>
#include <vector>

namespace {

// Drives the vehicle by hand: the tests call ThinkFunction, Init, Reset or ApplyAIOutputs
// themselves and never step the physics, so each one knows exactly which frame it is looking at.
// The data set in m_data is changed before Spawn, because the creation and the first ThinkFunction
// read it. The first call only sets the vehicle up and the second is the first to step its
// components. The AI tests build on that: their fixture fixes the timer, uses up the set-up frame,
// and then each case writes the controller's outputs, calls ApplyAIOutputs once and reads the
// vehicle's drive, lights and doors.
class VehicleEntitySetUpTest : public ::testing::Test, public VehicleEntityScene
{
};

TEST_F(VehicleEntitySetUpTest, OnePlacedOutsideASpawnWarnsAndItsThinkSetsNothingUp)
{
    const float at[3] = {0, 0, 0};
    VehicleEntity* pVehicle = Spawn(nullptr, at);
    ASSERT_NE(pVehicle, nullptr);
    // Matched by the start of its text, so whatever follows in the message does not matter.
    EXPECT_EQ(
        m_log.CountStartingWith(VMessageLevel::Warning, "VehicleEntity - created outside a vehicle spawn"),
        1);
    EXPECT_FALSE(pVehicle->HasVehicleData());

    // A cleared mask shows whether a think got as far as a working frame: a vehicle with data has
    // 0x8 here after its second one.
    pVehicle->SetVisibleBitmask(0);
    // Two calls, because a vehicle with data sets up in the first and steps in the second. Neither
    // may do anything here, nor may Init when called directly.
    pVehicle->ThinkFunction();
    pVehicle->ThinkFunction();
    pVehicle->Init();
    EXPECT_FALSE(pVehicle->m_bInitialised);
    EXPECT_EQ(pVehicle->m_pCursorMask, nullptr);
    // A finished set-up would have left the parking brake flag.
    EXPECT_EQ(pVehicle->m_iControlFlags, 0u);
    EXPECT_EQ(pVehicle->GetVisibleBitmask(), 0u);
}

TEST_F(VehicleEntitySetUpTest, OneFromASpawnTakesTheCurrentDataQuietly)
{
    VehicleEntity* pVehicle = Spawn();
    ASSERT_NE(pVehicle, nullptr);
    EXPECT_TRUE(pVehicle->HasVehicleData());
    EXPECT_EQ(pVehicle->m_pOwner, pVehicle);
    // Spawn hands m_pData over again after the creation, so it is the missing warning that shows
    // the data was already current while the entity was being created.
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(VehicleEntitySetUpTest, ATransportVehicleIsItsHullAnyOtherANarrowerBoxOverItsCollisionBox)
{
    const struct
    {
        const char* category;
        bool bTransport;
        int shape;
    } cases[] = {
        {"BUS", true, vPhysXEntity::SHAPE_CONVEX},
        {"CAR", false, vPhysXEntity::SHAPE_BOX},
        {"PICKUP", false, vPhysXEntity::SHAPE_BOX},
    };
    // Each case changes the one m_data in place. The vehicles of earlier cases stay until the
    // scene ends and point to the same data, so only the newest may be checked.
    for (const auto& c : cases) {
        m_data.category = c.category;
        m_data.transportVehicle = c.bTransport;
        m_data.mass = 1500.0f;
        const VehicleEntity* pVehicle = Spawn();
        ASSERT_NE(pVehicle, nullptr) << c.category;
        EXPECT_EQ(pVehicle->m_iShapeType, c.shape) << c.category;
        EXPECT_FLOAT_EQ(pVehicle->m_fMass, 1500.0f) << c.category;
        // The mass comes from the data, and the density is expected to stay at -1 beside it.
        EXPECT_FLOAT_EQ(pVehicle->m_fDensity, -1.0f) << c.category;
        EXPECT_TRUE(pVehicle->GetUseEulerAngles()) << c.category;
        if (c.shape != vPhysXEntity::SHAPE_BOX)
            continue;
        // The fixture model is 5000 x 250 x 300 and stands on the ground: the box keeps its length
        // and height, is 50 narrower (250 to 200), and has its centre at half the height, 300 / 2
        // = 150.
        const float center[3] = {0, 0, 150}, size[3] = {5000, 200, 300};
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(pVehicle->m_vBoxCenter[i], center[i]) << c.category << " axis " << i;
            EXPECT_FLOAT_EQ(pVehicle->m_vBoxSize[i], size[i]) << c.category << " axis " << i;
        }
    }
}

// Writes each update into a log, so a test sees in which frame components were stepped.
class CountingComponent : public VehicleComponent
{
public:
    // The vehicle owns the component, so the count lives in the test and is held by reference. It
    // must outlive the last update.
    CountingComponent(VehicleBase* pOwner, int& iUpdates)
        : VehicleComponent(VFourCC("TEST"), pOwner), m_iUpdates(iUpdates)
    {
    }
    void Update() override { ++m_iUpdates; }
    // Leaves the count alone, so that only steps show in it.
    void Reset() override {}

private:
    int& m_iUpdates;
};

TEST_F(VehicleEntitySetUpTest, TheFirstFrameOnlySetsUp)
{
    VehicleEntity* pVehicle = Spawn(false);
    int iUpdates = 0;
    // Added before the first frame, so that a set-up frame which also stepped the components would
    // be caught.
    pVehicle->m_Components.push_back(std::make_unique<CountingComponent>(pVehicle, iUpdates));
    pVehicle->SetVisibleBitmask(0);

    pVehicle->ThinkFunction();
    EXPECT_TRUE(pVehicle->m_bInitialised);
    EXPECT_NE(pVehicle->m_pCursorMask, nullptr);
    EXPECT_EQ(iUpdates, 0);
    // The set-up frame leaves visibility alone too; the bit appears only with the second frame.
    EXPECT_EQ(pVehicle->GetVisibleBitmask(), 0u);

    pVehicle->ThinkFunction();
    EXPECT_EQ(iUpdates, 1);
    EXPECT_EQ(pVehicle->GetVisibleBitmask(), 0x8u);
}

TEST_F(VehicleEntitySetUpTest, TheSetUpParksTheVehicleAndSetsTheRearAxleSteeringByItsData)
{
    // A rear steering angle of 0 leaves the rear axle flag out, and 10 adds it. The automatic
    // setting is copied as it stands.
    const struct
    {
        float maxReverseSteerAngle;
        bool bAutomatic;
        uint32_t flags;
    } cases[] = {
        {0.0f, false, VehicleBase::CONTROL_PARKING_BRAKE},
        {10.0f, true, VehicleBase::CONTROL_PARKING_BRAKE | VehicleBase::CONTROL_REAR_AXLE_STEERING},
    };
    for (const auto& c : cases) {
        m_data.maxReverseSteerAngle = c.maxReverseSteerAngle;
        m_data.automatic = c.bAutomatic;
        m_data.steeringWheelName = "steeringWheel";
        VehicleEntity* pVehicle = Spawn();
        VisObject3D_cl wheel;
        // The set-up finds the steering wheel by this key among the vehicle's children, so it is
        // named and attached before the first frame.
        wheel.SetObjectKey("steeringWheel");
        wheel.AttachToParent(pVehicle);
        // A flag the set-up must clear: it is absent from both expected values, so the flags are
        // replaced and not added to.
        pVehicle->m_iControlFlags = VehicleBase::CONTROL_ENGINE_RUNNING;

        pVehicle->ThinkFunction();
        EXPECT_EQ(pVehicle->m_iControlFlags, c.flags);
        // The scene's maxHandBrake, applied in full as the parking brake.
        EXPECT_FLOAT_EQ(pVehicle->m_fBrakeForce, 40000.0f);
        EXPECT_EQ(pVehicle->m_bAutomatic, c.bAutomatic);
        EXPECT_EQ(pVehicle->m_pSteeringWheelNode, &wheel);
        EXPECT_FALSE(pVehicle->m_bStopRequest);
        // The wheel is a local of this pass while the vehicle lives on in the entity manager, so
        // it leaves its parent before it is destroyed.
        wheel.DetachFromParent();
    }
}

TEST_F(VehicleEntitySetUpTest, ATrolleyBusFollowsTheTrolleyBusLineOfItsWireNetwork)
{
    // System and line are told apart because a network whose file is missing still yields a
    // system, only without a line in it.
    const struct
    {
        const char* file;
        bool bSystem, bLine;
    } cases[] = {
        {"", false, false},
        {"Routes\\TrolleyBus\\TrolleyBus.xml", true, true},
        {"Routes\\Missing\\Missing.xml", true, false},
    };
    for (const auto& c : cases) {
        m_data.trolleyRoute = c.file;
        VehicleEntity* pVehicle = Spawn();
        pVehicle->ThinkFunction();
        EXPECT_EQ(pVehicle->m_pWireRouteSystem != nullptr, c.bSystem) << c.file;
        // Asserted, since the name is read through the line just below.
        ASSERT_EQ(pVehicle->m_pWireRouteLine != nullptr, c.bLine) << c.file;
        if (c.bLine) {
            EXPECT_EQ(pVehicle->m_pWireRouteLine->GetName(), "TrolleyBus");
        }
        EXPECT_EQ(pVehicle->m_iWireRouteIndex, 0) << c.file;
    }
    // Route systems are kept outside the vehicle, so they are deleted here and not left for the
    // next test.
    RouteSystem::DeleteAll();
}

TEST_F(VehicleEntitySetUpTest, AResetParksItSwitchesTheLightsOffAndGivesACarPower)
{
    for (const char* szCategory : {"BUS", "CAR"}) {
        m_data.category = szCategory;
        VehicleEntity* pVehicle = Spawn();
        pVehicle->ThinkFunction();
        // The opposite of a parked vehicle in each value, so that none of the checks below can
        // pass on what the set-up left.
        pVehicle->m_iControlFlags = VehicleBase::CONTROL_ENGINE_RUNNING | VehicleBase::CONTROL_THROTTLE;
        pVehicle->m_iLightFlags = VehicleBase::LIGHT_HEADLIGHT;
        pVehicle->m_iIndicator = 2;
        pVehicle->m_fBrakeForce = 0.0f;

        pVehicle->Reset();
        // Only a car gets its power from a reset; the bus ends with the parking brake alone.
        const uint32_t power = std::string(szCategory) == "CAR" ? VehicleBase::CONTROL_POWER : 0u;
        EXPECT_EQ(pVehicle->m_iControlFlags, VehicleBase::CONTROL_PARKING_BRAKE | power) << szCategory;
        EXPECT_FLOAT_EQ(pVehicle->m_fBrakeForce, 40000.0f) << szCategory;
        EXPECT_EQ(pVehicle->m_iLightFlags, 0u) << szCategory;
        EXPECT_EQ(pVehicle->m_iIndicator, 0) << szCategory;
    }
}

// The AI's outputs over one frame of 0.1 s, on a vehicle whose data gives torque 1000 with
// acceleration 2, a steering lock of 45 degrees turned at steeringTime 1.5 locks a second and brake 20000.
class VehicleEntityAIOutputTest : public ::testing::Test, public VehicleEntityScene
{
protected:
    static constexpr float DT = 0.1f;

    VehicleEntityAIOutputTest()
    {
        m_data.maxTorque = 1000.0f;
        m_data.acceleration = 2.0f;
        m_data.maxSteerAngle = 45.0f;
        m_data.steeringTime = 1.5f;
        m_data.maxBrake = 20000.0f;
        // The data holds the addresses of these members, so the names given next are seen by the
        // vehicle as well.
        m_data.components = {&m_front, &m_back};
        m_front.name = "doorFront";
        m_back.name = "doorBack";
        VTimer::Instance().Reset();
        // One update with the fixed step makes 0.1 s the current frame time before any vehicle
        // code reads it.
        VTimer::Instance().SetFixedStep(DT);
        VTimer::Instance().Update();
        m_pVehicle = Spawn(false);
        const float front[3] = {500, -125, 35}, back[3] = {-200, -125, 35};
        // The nodes carry the names in the door data and are in place before the first frame sets
        // the vehicle up.
        AddDoorNode(*m_pVehicle, "doorFront", front);
        AddDoorNode(*m_pVehicle, "doorBack", back);
        // Uses up the frame that only sets up, so that the tests can go straight to
        // ApplyAIOutputs.
        m_pVehicle->ThinkFunction();
    }
    // The timer is one instance shared with other tests, so this fixture's time is not left in it.
    ~VehicleEntityAIOutputTest() override { VTimer::Instance().Reset(); }

    VehicleAIController& Controller() { return *m_pVehicle->GetAIController(); }
    std::vector<int> DoorStates() const
    {
        return {m_pVehicle->GetDoor(0)->m_iState, m_pVehicle->GetDoor(1)->m_iState};
    }

    VehicleDoorData m_front, m_back;
    VehicleEntity* m_pVehicle = nullptr;
};

// The controller's steering is where the wheels are to point; they turn towards it at the
// steering's rate (steeringTime locks a second, 1.5 x s x 0.1 in this frame) and no further than
// the lock, so a controller asking for straight ahead keeps them straight.
TEST_F(VehicleEntityAIOutputTest, TheDriveFollowsTheControllerWithinTheDatasLimits)
{
    // The lock in radians: 45 degrees is about 0.785, which makes one frame's turn about 0.118.
    const float s = 45.0f * glm::two_pi<float>() / 360.0f;
    const float turn = 1.5f * s * DT;
    const struct
    {
        const char* what;
        // The state before the frame, then the controller's three outputs.
        float torqueBefore, steerBefore, throttle, steering, brake;
        // From 0, full throttle adds 1000 x 2 x 0.1 = 200 in a frame; half throttle cuts 900 to
        // 0.5 x 1000 = 500 at once; reverse reaches -1000 without building up. The brake is output
        // x 20000 and is not capped: 2 gives 40000. Near the lock, 0.735 + 0.118 would pass 0.785
        // and stops there.
        float torque, steer, brakeForce;
    } cases[] = {
        {"full throttle builds up", 0.0f, 0.0f, 1.0f, 0.1f, 0.0f, 200.0f, 0.1f, 0.0f},
        {"half throttle caps it", 900.0f, 0.0f, 0.5f, 0.0f, 0.0f, 500.0f, 0.0f, 0.0f},
        {"no throttle drops it", 900.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 20000.0f},
        {"reverse throttle", 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, -1000.0f, 0.0f, 0.0f},
        {"the wheels turn back at the steering's rate", 0.0f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.3f - turn,
         0.0f},
        {"steering beyond the lock", 0.0f, s - 0.05f, 0.0f, 3.0f, 2.0f, 0.0f, s, 40000.0f},
        {"steering beyond the other lock", 0.0f, 0.0f, 0.0f, -3.0f, 0.0f, 0.0f, -turn, 0.0f},
    };
    for (const auto& c : cases) {
        m_pVehicle->m_fMotorTorque = c.torqueBefore;
        m_pVehicle->m_fSteerAngle = c.steerBefore;
        // The parking brake must go and the engine flag come, while the power flag, which the AI
        // does not own, has to survive.
        m_pVehicle->m_iControlFlags = VehicleBase::CONTROL_PARKING_BRAKE | VehicleBase::CONTROL_POWER;
        Controller().m_fThrottle = c.throttle;
        Controller().m_fSteer = c.steering;
        Controller().m_fBrake = c.brake;
        Controller().m_iLightFlags = VehicleBase::LIGHT_DIPPED;
        Controller().m_iIndicator = -1;

        m_pVehicle->ApplyAIOutputs();
        EXPECT_NEAR(m_pVehicle->m_fMotorTorque, c.torque, 1e-3f) << c.what;
        EXPECT_NEAR(m_pVehicle->m_fSteerAngle, c.steer, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(m_pVehicle->m_fBrakeForce, c.brakeForce) << c.what;
        EXPECT_EQ(m_pVehicle->m_iControlFlags,
                  VehicleBase::CONTROL_ENGINE_RUNNING | VehicleBase::CONTROL_POWER)
            << c.what;
        EXPECT_EQ(m_pVehicle->m_iLightFlags, VehicleBase::LIGHT_DIPPED) << c.what;
        EXPECT_EQ(m_pVehicle->m_iIndicator, -1) << c.what;
    }
}

TEST_F(VehicleEntityAIOutputTest, DoorsOpenWhileItHaltsAtAStopAndCloseWhenItGoes)
{
    using Door = VehicleDoorComponent;
    const int OPENING = Door::STATE_OPENING, CLOSING = Door::STATE_CLOSING;
    const struct
    {
        const char* what;
        // A halt at a bus stop is judged by the controller's lastSpeed, a halt on the path by the
        // vehicle's own speed. The rows set the other speed to mislead: lastSpeed 1.5 with speed 0
        // still closes, lastSpeed 3 with speed 0.2 still opens.
        bool bStops, bHalted, bPathHalt;
        float lastSpeed, speed;
        // Only a closed door starts opening and only an open one starts closing. A door already
        // moving keeps its state, so its movement is not started again each frame.
        int before;
        int after;
    } cases[] = {
        {"halted at a stop, standing", true, true, false, 0.5f, 0.0f, Door::STATE_CLOSED, OPENING},
        {"halted at a stop, still rolling", true, true, false, 1.5f, 0.0f, Door::STATE_OPEN, CLOSING},
        {"halted on its path, standing", true, false, true, 3.0f, 0.2f, Door::STATE_CLOSED, OPENING},
        {"halted on its path, still rolling", true, false, true, 0.0f, 2.0f, Door::STATE_OPEN, CLOSING},
        {"an open door is not opened again", true, true, false, 0.0f, 0.0f, Door::STATE_OPEN,
         Door::STATE_OPEN},
        {"an opening door goes on", true, true, false, 0.0f, 0.0f, OPENING, OPENING},
        {"a closed door stays closed", true, false, false, 5.0f, 5.0f, Door::STATE_CLOSED,
         Door::STATE_CLOSED},
        {"a closing door goes on", true, false, false, 5.0f, 5.0f, CLOSING, CLOSING},
        {"a car that serves no stops leaves its doors", false, true, false, 0.0f, 0.0f, Door::STATE_CLOSED,
         Door::STATE_CLOSED},
    };
    for (const auto& c : cases) {
        Controller().m_bStopsAtBusStops = c.bStops;
        Controller().m_bHaltedAtBusStop = c.bHalted;
        Controller().m_bPathHalt = c.bPathHalt;
        Controller().m_fLastSpeed = c.lastSpeed;
        m_pVehicle->m_fSpeed = c.speed;
        // Both doors start alike and must end alike, as the rule is for the vehicle and not for a
        // single door.
        m_pVehicle->GetDoor(0)->m_iState = m_pVehicle->GetDoor(1)->m_iState = c.before;

        m_pVehicle->ApplyAIOutputs();
        EXPECT_EQ(DoorStates(), (std::vector<int>{c.after, c.after})) << c.what;
    }
}

TEST_F(VehicleEntitySetUpTest, WithoutABodyItHasNoSpeed)
{
    // Asked before any frame has run; both queries must answer 0 and not fail.
    VehicleEntity* pVehicle = Spawn();
    EXPECT_FLOAT_EQ(pVehicle->GetForwardVelocity(), 0.0f);
    EXPECT_FLOAT_EQ(pVehicle->GetSpeed(), 0.0f);
}

} // namespace
