// The road vehicle's wheels on its body in the physics world, on a ground whose top is the plane
// z = 0: the wheels made from the tires whose objects the vehicle has, their flags, the drive,
// brakes and steering each wheel gets, the engine's braking while coasting, the wheels counted per
// frame and the visible wheels placed on the ground.
#include "VehicleEntityTestSupport.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXWheelShape.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Checks how the vehicle turns tire records and child objects into wheel shapes, and how torque,
// brake and steering then reach those shapes. The fixture lays the ground and fills in four tires;
// WithWheels attaches the wheel objects before the first frame, because that frame makes the
// wheels. After that a test either writes the vehicle's fields and calls UpdateWheels directly, or
// runs whole frames of timer, think functions and physics step. The physics module, the timer and
// the camera are shared with other tests.
constexpr float STEP = 1.0f / 60.0f;

// Every tire has the same measures, so differences between wheels can come only from the name and
// the flags.
VehicleTireData Tire(const char* szName, int iFlags)
{
    VehicleTireData tire;
    tire.name = szName;
    tire.flags = iFlags;
    tire.inverseMass = 0.02f;
    tire.radius = 50.0f;
    tire.suspension = 20.0f;
    tire.springRestitution = 60000.0f;
    tire.springDamping = 4000.0f;
    // A factor on the vehicle's brake force: 100 on the vehicle becomes 200 on a braked wheel.
    tire.maxBrakeForce = 2.0f;
    // Grip peaks at the extremum slip and falls to the asymptote value, so the extremum slip must
    // be the smaller one: 0.1 against 0.8 here, 0.1 against 0.6 sideways.
    tire.longitudalForceExtremumSlip = 0.1f;
    tire.longitudalForceExtremumValue = 1.0f;
    tire.longitudalForceAsymptoteSlip = 0.8f;
    tire.longitudalForceAsymptoteValue = 0.7f;
    tire.longitudalForceStiffnessFactor = 1.0f;
    tire.lateralForceExtremumSlip = 0.1f;
    tire.lateralForceExtremumValue = 1.0f;
    tire.lateralForceAsymptoteSlip = 0.6f;
    tire.lateralForceAsymptoteValue = 0.75f;
    tire.lateralForceStiffnessFactor = 1.0f;
    return tire;
}

class VehicleEntityWheelsTest : public ::testing::Test, public VehicleEntityScene
{
protected:
    VehicleEntityWheelsTest()
    {
        // Centre at -50 with half height 50 puts the top at z = 0.
        const float centre[3] = {0, 0, -50}, half[3] = {200000, 200000, 50};
        m_iGround = vPhysXModule::Instance().AddStaticBox(centre, half);
        // Spawn makes a player's vehicle by default, and such a vehicle is put to sleep far from
        // the camera, so the camera stays near.
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0.0f, 0.0f, 500.0f);
        VTimer::Instance().Reset();
        m_data.numTires = 4;
        m_data.maxBrake = 9000.0f;
        // The flags are mixed on purpose: the rear left wheel brakes and drives, the rear right
        // drives and steers in reverse but has no brake.
        m_data.tires = {Tire("wheelFL", VehicleTireData::FLAG_BRAKE | VehicleTireData::FLAG_STEER),
                        Tire("wheelFR", VehicleTireData::FLAG_BRAKE | VehicleTireData::FLAG_STEER),
                        Tire("wheelRL", VehicleTireData::FLAG_BRAKE | VehicleTireData::FLAG_TORQUE),
                        Tire("wheelRR", VehicleTireData::FLAG_TORQUE | VehicleTireData::FLAG_REVERSE_STEER)};
    }
    ~VehicleEntityWheelsTest() override
    {
        // The vehicles go first, while the ground and the wheel objects they point to still exist;
        // m_wheelObjects is destroyed only after this body.
        VisEntityManager::Instance().RemoveAll();
        vPhysXModule::Instance().RemoveStaticBox(m_iGround);
    }

    // Spawned with a wheel object for each of these names, at the corners of its body, and set
    // up by its first frame.
    VehicleEntity& WithWheels(std::initializer_list<const char*> names)
    {
        const float above[3] = {0, 0, 30};
        VehicleEntity& vehicle = *Spawn(&m_data, above);
        const struct
        {
            const char* name;
            float x, y;
        } corners[] = {{"wheelFL", 2000, 100},
                       {"wheelFR", 2000, -100},
                       {"wheelRL", -2000, 100},
                       {"wheelRR", -2000, -100}};
        // A name left out leaves its tire without an object; a name that is no corner adds
        // nothing.
        for (const char* szName : names)
            for (const auto& corner : corners)
                if (std::string(corner.name) == szName)
                    AddWheelObject(vehicle, szName, corner.x, corner.y);
        // Makes the wheels, and also steps the physics once, so the vehicle has already begun to
        // drop.
        RunFrames(1);
        return vehicle;
    }
    void AddWheelObject(VehicleEntity& vehicle, const char* szName, float x, float y)
    {
        auto pWheel = std::make_unique<VisBaseEntity_cl>();
        pWheel->SetObjectKey(szName);
        const float* at = vehicle.GetPosition();
        // One radius above the vehicle's origin, so the wheel's lowest point is level with it. The
        // position is in world space, hence the vehicle's own is added before attaching.
        pWheel->SetPosition(at[0] + x, at[1] + y, at[2] + 50.0f);
        // All eight bits set, so that a bit taken away later can be seen.
        pWheel->SetVisibleBitmask(0xFF);
        pWheel->AttachToParent(&vehicle);
        // The fixture keeps ownership; the vehicle and its wheels only point to the object.
        m_wheelObjects.push_back(std::move(pWheel));
    }
    static void RunFrames(int iFrames)
    {
        for (int i = 0; i < iFrames; ++i) {
            // The timer moves first, so the think functions see this frame's time, and the physics
            // then steps with the torques and angles they have just set.
            VTimer::Instance().Update();
            VisEntityManager::Instance().RunThinkFunctions();
            vPhysXModule::Instance().Step(STEP);
        }
    }
    // The index counts the wheels that were made, not the tires: without wheelFR, index 1 is
    // wheelRL. It must be in range.
    static vPhysXWheelShape& Shape(const VehicleEntity& vehicle, int iWheel)
    {
        return *vehicle.m_Wheels[size_t(iWheel)]->pShape;
    }

    int m_iGround = 0;
    std::vector<std::unique_ptr<VisBaseEntity_cl>> m_wheelObjects;
};

TEST_F(VehicleEntityWheelsTest, ATireWhoseObjectIsMissingMakesNoWheelAndTheOthersStillDo)
{
    VehicleEntity& vehicle = WithWheels({"wheelFL", "wheelRL", "wheelRR"});
    ASSERT_EQ(vehicle.m_Wheels.size(), 3u);
    EXPECT_EQ(vehicle.GetActor()->GetWheelShapeCount(), 3);
    // Tire 1 is skipped, so wheel 1 belongs to tire 2. The part 0x300 is common to all three
    // wheels and the lower bits differ with the tire's flags.
    const struct
    {
        const char* name;
        int flags;
        size_t tire;
    } expected[] = {{"wheelFL", 0x305, 0}, {"wheelRL", 0x30C, 2}, {"wheelRR", 0x318, 3}};
    for (size_t i = 0; i < 3; ++i) {
        const WheelShapeData& wheel = *vehicle.m_Wheels[i];
        EXPECT_STREQ(wheel.pWheelObject->GetObjectKey(), expected[i].name);
        EXPECT_EQ(wheel.iFlags, expected[i].flags) << expected[i].name;
        // Compared by address: the wheel points into m_data.tires, so that list must not be
        // resized while wheels exist.
        EXPECT_EQ(wheel.pTire, &m_data.tires[expected[i].tire]) << "the definition's own record";
        EXPECT_EQ(wheel.pShape->GetUserData(), wheel.pWheelObject) << expected[i].name;
        EXPECT_FLOAT_EQ(wheel.pShape->GetRadius(), 50.0f);
        EXPECT_FLOAT_EQ(wheel.pShape->GetSuspensionTravel(), 20.0f);
        EXPECT_NEAR(wheel.localPosition[2], 50.0f, 1e-3f) << "in the vehicle's frame";
    }
}

// The spring's values are scaled by (radius + travel) / travel: without travel that would be an
// infinite spring, which the physics refuses, and the wheel would be lost.
TEST_F(VehicleEntityWheelsTest, ATireWithoutSuspensionTravelStillMakesItsWheel)
{
    // Changed before WithWheels, whose first frame reads it. The usual scale is (50 + 20) / 20 =
    // 3.5; with no travel the divisor would be 0.
    m_data.tires[0].suspension = 0.0f;
    VehicleEntity& vehicle = WithWheels({"wheelFL", "wheelFR"});
    ASSERT_EQ(vehicle.m_Wheels.size(), 2u);
    EXPECT_FLOAT_EQ(Shape(vehicle, 0).GetSuspensionTravel(), 0.0f);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(VehicleEntityWheelsTest, TheWheelsGoWithTheVehiclesDeInitialisation)
{
    VehicleEntity& vehicle = WithWheels({"wheelFL", "wheelFR"});
    // Asserted first, so that the empty list afterwards means the wheels were released and not
    // that none were made.
    ASSERT_EQ(vehicle.m_Wheels.size(), 2u);
    vehicle.DeInitFunction();
    EXPECT_TRUE(vehicle.m_Wheels.empty());
    EXPECT_EQ(vehicle.GetActor(), nullptr);
}

TEST_F(VehicleEntityWheelsTest, EachWheelIsDrivenBrakedAndSteeredByItsFlags)
{
    VehicleEntity& vehicle = WithWheels({"wheelFL", "wheelFR", "wheelRL", "wheelRR"});
    vehicle.m_fMotorTorque = 300.0f;
    vehicle.m_fBrakeForce = 100.0f;
    vehicle.m_fSteerAngle = -0.3f;
    vehicle.m_fRearSteerAngle = 0.1f;
    vehicle.UpdateWheels();
    // The brake is 100 x 2 on the three braked wheels and 0 on the last. The torque arrives
    // undivided at both driven wheels. The front angle changes sign, -0.3 to 0.3, while the rear
    // angle keeps its own.
    const struct
    {
        float motor, brake, steer;
    } expected[] = {{0, 200, 0.3f}, {0, 200, 0.3f}, {300, 200, 0}, {300, 0, 0.1f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Shape(vehicle, i).GetMotorTorque(), expected[i].motor) << i;
        EXPECT_FLOAT_EQ(Shape(vehicle, i).GetBrakeTorque(), expected[i].brake) << i;
        EXPECT_FLOAT_EQ(Shape(vehicle, i).GetSteerAngle(), expected[i].steer) << i;
    }
}

TEST_F(VehicleEntityWheelsTest, ACoastingVehicleInAGearBrakesWithTheEngineWhileThePlayerDrives)
{
    VehicleEntity& vehicle = WithWheels({"wheelFL", "wheelFR", "wheelRL", "wheelRR"});
    // The engine's braking fits 9000 / (5 x gear): 600 in third, 1800 in first, whichever way the
    // vehicle rolls. It needs the player inside, a forward gear, movement, no torque and no brake.
    // With a brake of 0.5 only the ordinary 0.5 x 2 = 1 arrives.
    const struct
    {
        bool inside;
        int gear;
        float torque, brake, speed, expected;
    } cases[] = {
        {true, 3, 0, 0, 5, 9000 / 15.0f},
        {true, 1, 0, 0, -5, 9000 / 5.0f},
        {false, 3, 0, 0, 5, 0},
        {true, 3, 10, 0, 5, 0},
        {true, 3, 0, 0, 0, 0},
        {true, 0, 0, 0, 5, 0},
        {true, -1, 0, 0, -5, 0},
        {true, 3, 0, 0.5f, 5, 1.0f},
    };
    for (const auto& c : cases) {
        vehicle.m_bPlayerInside = c.inside;
        vehicle.m_iGear = c.gear;
        vehicle.m_fMotorTorque = c.torque;
        vehicle.m_fBrakeForce = c.brake;
        vehicle.m_fSpeed = c.speed;
        vehicle.UpdateWheels();
        EXPECT_FLOAT_EQ(Shape(vehicle, 0).GetBrakeTorque(), c.expected)
            << "gear " << c.gear << ", torque " << c.torque << ", speed " << c.speed << ", inside "
            << c.inside;
    }
}

// The engine shares its torque among this frame's wheels, not among every wheel update since the
// vehicle was made.
TEST_F(VehicleEntityWheelsTest, TheWheelsAreCountedAfreshEachFrameSoTheTorqueStaysAsFramesPass)
{
    m_data.forwardGears = {3.0f};
    m_data.numForwardGears = 1;
    m_data.differentialRatio = 4.0f;
    m_data.acceleration = 1.0f;
    // Both curves get the same value, so 1000 holds whichever is read.
    m_data.torqueCurve1[1] = m_data.torqueCurve2[1] = 1000.0f;
    m_data.maxSpeed = 100.0f;
    VehicleEntity& vehicle = WithWheels({"wheelFL", "wheelFR", "wheelRL", "wheelRR"});
    vehicle.m_iControlFlags = VehicleBase::CONTROL_ENGINE_RUNNING;
    vehicle.m_iGear = 1;
    vehicle.m_fClutch = 1.0f;
    std::vector<float> torques;
    for (int i = 0; i < 5; ++i) {
        // The wheels are updated first because that counts them, and the engine then divides by
        // the count.
        vehicle.UpdateWheels();
        vehicle.UpdateEngine();
        EXPECT_EQ(vehicle.m_iWheelCount, 4);
        torques.push_back(vehicle.m_fEngineTorque);
    }
    // 4 x 3 x 1000 / 4 / 4 = 750 in every round. A count that ran on to 8 in the second would
    // halve it to 375.
    for (float fTorque : torques)
        EXPECT_FLOAT_EQ(fTorque, 4.0f * 3.0f * 1000.0f / 4 / 4);
}

TEST_F(VehicleEntityWheelsTest, AVehicleWithoutWheelsTurnsNoEngineRatherThanADivisionByNothing)
{
    m_data.forwardGears = {3.0f};
    m_data.numForwardGears = 1;
    m_data.differentialRatio = 4.0f;
    // The data still lists four tires; it is the missing objects that leave the vehicle without
    // wheels.
    VehicleEntity& vehicle = WithWheels({});
    EXPECT_TRUE(vehicle.m_Wheels.empty());
    vehicle.m_iControlFlags = VehicleBase::CONTROL_ENGINE_RUNNING;
    vehicle.m_iGear = 1;
    RunFrames(3);
    EXPECT_EQ(vehicle.m_iWheelCount, 0);
    EXPECT_FLOAT_EQ(vehicle.m_fWheelRpm, 0.0f);
    EXPECT_FLOAT_EQ(vehicle.m_fEngineRpm, 0.0f);
    // A floating-point 0 / 0 raises no error but gives NaN, which would spread unnoticed into
    // later frames, so it is looked for explicitly.
    EXPECT_FALSE(std::isnan(vehicle.m_fEngineTorque));
}

TEST_F(VehicleEntityWheelsTest, TheVisibleWheelsStandOnTheGroundAndLeaveTheSecondViewBit)
{
    VehicleEntity& vehicle = WithWheels({"wheelFL", "wheelFR", "wheelRL", "wheelRR"});
    // Two seconds for the vehicle to drop and its springs to come to rest.
    RunFrames(120);
    for (const std::unique_ptr<WheelShapeData>& pWheel : vehicle.m_Wheels) {
        // A wheel of radius 50 touching the ground has its centre at 50.
        EXPECT_NEAR(pWheel->pWheelObject->GetPosition()[2], 50.0f, 1.0f)
            << pWheel->pWheelObject->GetObjectKey();
        // 0xFF with the bit 0x04 taken away; the other bits stay as the object had them.
        EXPECT_EQ(static_cast<VisBaseEntity_cl*>(pWheel->pWheelObject)->GetVisibleBitmask(), 0xFBu);
    }
    EXPECT_GT(vehicle.GetPosition()[2], 0.0f) << "held up by its springs";
}

// The visible wheels turn about the vertical with their steering and roll about their axles the
// way the vehicle moves: a point at the front of a wheel rolling forwards goes down.
TEST_F(VehicleEntityWheelsTest, TheVisibleWheelsSteerAndRollWithTheVehicle)
{
    // The timer gets the same step as the physics, so the visible roll advances by the time the
    // body really moves.
    VTimer::Instance().SetFixedStep(STEP);
    VehicleEntity& vehicle = WithWheels({"wheelFL", "wheelFR", "wheelRL", "wheelRR"});
    RunFrames(60);
    // The wheel's own x axis in world space: its y part shows steering, its z part shows roll.
    const auto forwardOf = [&](int iWheel) {
        float forward[3];
        vehicle.m_Wheels[size_t(iWheel)]->pWheelObject->GetRotationMatrix().GetColumn(0, forward);
        return std::array<float, 3>{forward[0], forward[1], forward[2]};
    };
    EXPECT_NEAR(forwardOf(0)[1], 0.0f, 1e-3f) << "straight ahead at rest";

    vehicle.m_fSteerAngle = -0.3f; // to the left
    RunFrames(1);
    // A negative angle turns the wheel towards +y, by sin(0.3), about 0.296.
    EXPECT_NEAR(forwardOf(0)[1], std::sin(0.3f), 0.02f) << "the steered wheel points left";
    EXPECT_NEAR(forwardOf(2)[1], 0.0f, 0.02f) << "the rear wheel does not steer";

    // Steering goes back to straight, so what follows is roll alone.
    vehicle.m_fSteerAngle = 0.0f;
    vehicle.m_fBrakeForce = 0.0f; // its parking brake off
    const float forwards[3] = {100, 0, 0};
    vehicle.GetActor()->SetLinearVelocity(forwards);
    // Five frames at 100 a second cover at most about 8.3, which on a radius of 50 is some 0.17
    // radians. The front dips well past 0.01, yet is far from a full turn that could hide the
    // direction.
    RunFrames(5);
    EXPECT_LT(forwardOf(2)[2], -0.01f) << "rolling forwards turns the wheel's front down";
    // The fixed step would otherwise stay in the shared timer for later tests.
    VTimer::Instance().SetFixedStep(0.0f);
}

} // namespace
