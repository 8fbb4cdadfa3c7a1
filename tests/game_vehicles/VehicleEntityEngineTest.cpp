// The road vehicle's engine and gearbox without its wheels: the torque curve, engine speed and
// torque by gear, kick-down and top speed, the manual and automatic gear changes with the
// selector, and the steering wheel turning and cancelling the indicator.
#include "VehicleEntityTestSupport.h"

#include "engine/base/VTimer.h"

#include <cmath>

namespace {

// Holds one gearbox definition whose round numbers let the expected values be worked out by hand.
// A test changes m_data first and then calls Running(), because spawning and the first think build
// the vehicle from it. After that the tests write the vehicle's fields directly and call
// UpdateEngine() or UpdateSteeringWheel() on their own, so nothing else moves the state between
// two checks.
class VehicleEntityEngineTest : public ::testing::Test, public VehicleEntityScene
{
protected:
    VehicleEntityEngineTest()
    {
        // The timer is shared by the whole process. Resetting it and advancing it one frame gives
        // UpdateEngine() the same frame time in each test, which the clutch test counts on.
        VTimer::Instance().Reset();
        VTimer::Instance().Update();
        m_data.numTires = 4;
        m_data.numForwardGears = 3;
        // Gear 1 takes the first entry. With the differential's 4 the total ratios are 12, 8 and
        // 4, and the two shift-point lists below are indexed alongside.
        m_data.forwardGears = {3.0f, 2.0f, 1.0f};
        m_data.maxRpmToGearUp = {2000, 2000, 2000};
        m_data.minRpmToGearDown = {800, 800, 800};
        m_data.numBackwardGears = 1;
        m_data.backwardGears = {-3.0f};
        m_data.differentialRatio = 4.0f;
        // A plain factor on the curve's torque: 600 from the curve becomes 1200 before the gear
        // ratios and the split between the tires.
        m_data.acceleration = 2.0f;
        m_data.torqueCurve1[0] = 1000;
        m_data.torqueCurve1[1] = 400;
        m_data.torqueCurve2[0] = 2000;
        m_data.torqueCurve2[1] = 800;
        // In km/h, while m_fSpeed is in m/s: 80 is reached at 22.22 m/s, and the 15 for reversing
        // at 4.17 m/s.
        m_data.maxSpeed = 80.0f;
        m_data.maxBackwardSpeed = 15.0f;
        m_data.maxSteerAngle = 45.0f;
        m_data.maxAngle = 540.0f;
    }
    // Spawned and set up by its first think, with the engine running and the clutch closed.
    VehicleEntity& Running(bool bAutomatic = false)
    {
        m_data.automatic = bAutomatic;
        VehicleEntity* pVehicle = Spawn();
        // The set-up has to run before the fields below are written, or it could replace them.
        pVehicle->ThinkFunction();
        pVehicle->m_iControlFlags = VehicleBase::CONTROL_ENGINE_RUNNING;
        // A clutch still closing would scale the torque, so it starts fully closed and the
        // expected torques need no factor for it.
        pVehicle->m_fClutch = 1.0f;
        return *pVehicle;
    }
};

TEST_F(VehicleEntityEngineTest, TheTorqueCurveIsLevelOutsideItsPointsAndStraightBetween)
{
    VehicleEntity& vehicle = Running();
    const struct
    {
        // Between the points 1250 rpm lies a quarter of the way from 1000 to 2000, so the torque
        // is 400 + 0.25 x 400 = 500. The pairs 999/1000 and 2000/5000 check that the ends are held
        // and not extended along the slope.
        float rpm, torque;
    } cases[] = {{0, 400}, {999, 400}, {1000, 400}, {1250, 500}, {1500, 600}, {2000, 800}, {5000, 800}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(vehicle.EvaluateTorqueCurve(c.rpm), c.torque) << c.rpm;
    EXPECT_FLOAT_EQ(vehicle.m_fTorqueCurveMinRpm, 1000);
    EXPECT_FLOAT_EQ(vehicle.m_fTorqueCurveMaxRpm, 2000);
}

TEST_F(VehicleEntityEngineTest, ACurveWhosePointsShareTheRpmHoldsTheSecondAtEveryRpm)
{
    // Both points now lie at 1000 rpm, where a slope between them would divide by zero. The set-up
    // keeps a single point with the second torque, 800.
    m_data.torqueCurve2[0] = 1000;
    VehicleEntity& vehicle = Running();
    EXPECT_EQ(vehicle.m_TorqueCurve.size(), 1u);
    for (float rpm : {0.0f, 1000.0f, 3000.0f})
        EXPECT_FLOAT_EQ(vehicle.EvaluateTorqueCurve(rpm), 800) << rpm;
}

TEST_F(VehicleEntityEngineTest, TheEngineTurnsWithTheWheelsThroughTheGearAndGivesTheCurveTorquePerTire)
{
    VehicleEntity& vehicle = Running();
    const struct
    {
        // The sign of the gear goes into the torque but not into the engine speed: reverse has the
        // ratio -3, yet the engine still turns at +1500 rpm.
        int gear;
        float rpm, torque;
    } cases[] = {
        // ratio 4 x 3 from 125 wheel rpm: 1500 engine rpm, 600 x 2 x 12 / 4 tires.
        {1, 1500, 3600},
        {3, 500, 4 * 1 * 400 * 2 / 4.0f},
        {-1, 1500, -3600},
    };
    for (const auto& c : cases) {
        vehicle.m_iGear = c.gear;
        vehicle.m_fWheelRpm = 125;
        vehicle.UpdateEngine();
        EXPECT_FLOAT_EQ(vehicle.m_fEngineRpm, c.rpm) << c.gear;
        EXPECT_FLOAT_EQ(vehicle.m_fEngineTorque, c.torque) << c.gear;
    }
}

// Past the curve's last point the torque falls straight to nothing at maxRpm and stays there;
// reversing is limited alike. A definition without maxRpm has no limit.
TEST_F(VehicleEntityEngineTest, TheTorqueFallsToNothingAtMaxRpm)
{
    // The curve ends at 2000 rpm, so the fall runs over 500 rpm. At 2250 half of the 800 is left,
    // and first gear gives 4 x 3 x 400 x 2 / 4 = 2400 per tire.
    m_data.maxRpm = 2500;
    VehicleEntity& vehicle = Running();
    const struct
    {
        float maxRpm;
        int gear;
        float wheelRpm; // x 12 through the first gear, x 4 through the third
        float torque;
    } cases[] = {
        {2500, 1, 1500 / 12.0f, 4 * 3 * 600 * 2 / 4.0f},
        {2500, 1, 2000 / 12.0f, 4 * 3 * 800 * 2 / 4.0f},
        {2500, 1, 2250 / 12.0f, 4 * 3 * 400 * 2 / 4.0f},
        {2500, 3, 2250 / 4.0f, 4 * 1 * 400 * 2 / 4.0f},
        {2500, 1, 2500 / 12.0f, 0},
        {2500, 1, 4000 / 12.0f, 0},
        {2500, -1, 2250 / 12.0f, -4 * 3 * 400 * 2 / 4.0f},
        {0, 1, 4000 / 12.0f, 4 * 3 * 800 * 2 / 4.0f},
    };
    for (const auto& c : cases) {
        // The limit is changed on a vehicle that is already set up, so these cases also need
        // UpdateEngine() to take maxRpm from the definition on each call.
        m_data.maxRpm = c.maxRpm;
        vehicle.m_iGear = c.gear;
        vehicle.m_fWheelRpm = c.wheelRpm;
        vehicle.UpdateEngine();
        // Wheel speeds such as 2500 / 12 are not exact in a float, and on the falling stretch an
        // error in rpm is multiplied by 9.6 in first gear, hence a tolerance and not an equality.
        EXPECT_NEAR(vehicle.m_fEngineTorque, c.torque, 0.05f)
            << "gear " << c.gear << " at " << vehicle.m_fEngineRpm;
    }
}

TEST_F(VehicleEntityEngineTest, InNeutralTheEngineStandsAndGivesTheTokenTorqueOfItsLimit)
{
    VehicleEntity& vehicle = Running();
    // The gear is left at neutral as set up. The turning wheels must not reach the engine speed
    // through a ratio that does not exist.
    vehicle.m_fWheelRpm = 500;
    vehicle.UpdateEngine();
    EXPECT_FLOAT_EQ(vehicle.m_fEngineRpm, 0);
    EXPECT_FLOAT_EQ(vehicle.m_fEngineTorque, 1.0f);
}

TEST_F(VehicleEntityEngineTest, AnEngineThatIsOffGivesNoTorque)
{
    VehicleEntity& vehicle = Running();
    vehicle.m_iControlFlags = 0;
    vehicle.m_iGear = 1;
    // A torque left over from an earlier frame: the zero below proves that UpdateEngine() clears
    // it and does not merely skip the calculation.
    vehicle.m_fEngineTorque = 50;
    vehicle.UpdateEngine();
    EXPECT_FLOAT_EQ(vehicle.m_fEngineTorque, 0);
}

TEST_F(VehicleEntityEngineTest, AtTopSpeedForwardsOrBackwardsTheEngineGivesTheTokenTorque)
{
    VehicleEntity& vehicle = Running();
    const struct
    {
        int gear;
        float speed;
        // Without the limit, 100 wheel rpm gives 1200 engine rpm and a torque of 2880 either way,
        // so a result of exactly 1 can only be the token. At 22.0 m/s the car does 79.2 km/h, at
        // 22.3 it does 80.3.
        bool limited;
    } cases[] = {{1, 22.0f, false}, {1, 22.3f, true}, {-1, -4.0f, false}, {-1, -4.2f, true}};
    for (const auto& c : cases) {
        vehicle.m_iGear = c.gear;
        vehicle.m_fSpeed = c.speed;
        vehicle.m_fWheelRpm = 100;
        vehicle.UpdateEngine();
        EXPECT_EQ(vehicle.m_fEngineTorque == 1.0f, c.limited) << c.gear << " at " << c.speed;
    }
}

TEST_F(VehicleEntityEngineTest, KickDownRaisesTheFirstGearsTorqueAndIsClearedInAnyOther)
{
    VehicleEntity& vehicle = Running();
    vehicle.m_fWheelRpm = 125;
    vehicle.m_iGear = 1;
    vehicle.UpdateEngine();
    const float fPlain = vehicle.m_fEngineTorque;
    vehicle.m_iControlFlags |= VehicleBase::CONTROL_BOOST;
    vehicle.UpdateEngine();
    // 3600 becomes 4500. The flag stays set in first gear, so the raise lasts over further frames
    // until the gear changes.
    EXPECT_FLOAT_EQ(vehicle.m_fEngineTorque, fPlain * 1.25f);
    EXPECT_TRUE(vehicle.m_iControlFlags & VehicleBase::CONTROL_BOOST);

    vehicle.m_iGear = 2;
    vehicle.UpdateEngine();
    EXPECT_FALSE(vehicle.m_iControlFlags & VehicleBase::CONTROL_BOOST);
}

TEST_F(VehicleEntityEngineTest, TheClutchClosesOverTwoSecondsAfterTheThrottleIsTakenUp)
{
    VehicleEntity& vehicle = Running();
    vehicle.m_fClutch = 0.0f;
    vehicle.m_iGear = 1;
    // The timer stands still here, so each call adds the same frame of 1/60 s. Sixty calls make
    // one second, half of the two; the further ninety would reach 1.25 and show that the clutch
    // stops at 1.
    for (int i = 0; i < 60; ++i)
        vehicle.UpdateEngine();
    EXPECT_NEAR(vehicle.m_fClutch, 0.5f, 1e-4f);
    for (int i = 0; i < 90; ++i)
        vehicle.UpdateEngine();
    EXPECT_FLOAT_EQ(vehicle.m_fClutch, 1.0f);
}

TEST_F(VehicleEntityEngineTest, TheAutomaticShiftsByLastFramesEngineSpeedAndNeverBelowFirstInDrive)
{
    VehicleEntity& vehicle = Running(true);
    vehicle.SelectorUp();
    ASSERT_EQ(vehicle.m_iSelector, 1);
    ASSERT_EQ(vehicle.m_iGear, 1);
    const struct
    {
        // The shift points are 2000 up and 800 down. First gear at 700 rpm must not drop to
        // neutral, and third at 2500 has no gear above it.
        int gearBefore;
        float lastRpm;
        int gearAfter;
    } cases[] = {{1, 2100, 2}, {2, 1500, 2}, {2, 700, 1}, {1, 700, 1}, {3, 2500, 3}};
    for (const auto& c : cases) {
        vehicle.m_iGear = c.gearBefore;
        // Set again for each case, because UpdateEngine() shifts by the old value and then
        // overwrites it with the speed of the new gear.
        vehicle.m_fEngineRpm = c.lastRpm;
        vehicle.UpdateEngine();
        EXPECT_EQ(vehicle.m_iGear, c.gearAfter) << c.gearBefore << " at " << c.lastRpm;
    }
}

TEST_F(VehicleEntityEngineTest, TheAutomaticInNeutralHoldsNoGearAndInReverseDoesNotShift)
{
    VehicleEntity& vehicle = Running(true);
    // A gear that does not fit the neutral selector: the update puts it back to 0.
    vehicle.m_iGear = 2;
    vehicle.UpdateEngine();
    EXPECT_EQ(vehicle.m_iGear, 0);
    vehicle.SelectorDown();
    EXPECT_EQ(vehicle.m_iGear, -1);
    vehicle.m_fEngineRpm = 5000;
    vehicle.UpdateEngine();
    EXPECT_EQ(vehicle.m_iGear, -1);
}

TEST_F(VehicleEntityEngineTest, TheManualGearboxStepsThroughItsGearsAndStopsAtTheEnds)
{
    VehicleEntity& vehicle = Running();
    for (int expected : {1, 2, 3, 3}) {
        vehicle.GearUp();
        EXPECT_EQ(vehicle.m_iGear, expected);
    }
    // Back to neutral, so that the second loop tests the step into reverse and the stop at the
    // only backward gear.
    vehicle.m_iGear = 0;
    for (int expected : {-1, -1}) {
        vehicle.GearDown();
        EXPECT_EQ(vehicle.m_iGear, expected);
    }
}

TEST_F(VehicleEntityEngineTest, TheSelectorRefusesADirectionWhileRollingTheOtherWayFasterThan2)
{
    VehicleEntity& vehicle = Running(true);
    const struct
    {
        // Negative speed is rolling backwards. The limit itself is allowed: at -2.0 drive is
        // accepted, at -3.0 refused.
        float speed;
        bool up;
        int selector, gear;
    } cases[] = {{-3.0f, true, 0, 0},
                 {-2.0f, true, 1, 1},
                 {3.0f, false, 0, 0},
                 {2.0f, false, -1, -1},
                 {0.0f, true, 1, 1}};
    for (const auto& c : cases) {
        vehicle.m_iSelector = 0;
        vehicle.m_iGear = 0;
        vehicle.m_fSpeed = c.speed;
        if (c.up)
            vehicle.SelectorUp();
        else
            vehicle.SelectorDown();
        EXPECT_EQ(vehicle.m_iSelector, c.selector) << c.speed;
        EXPECT_EQ(vehicle.m_iGear, c.gear) << c.speed;
    }
}

TEST_F(VehicleEntityEngineTest, ACarWithoutTiresGetsNoTorqueRatherThanADivisionByNothing)
{
    // The torque is shared out by the number of tires, so zero would otherwise give an infinite
    // value that spreads into the physics.
    m_data.numTires = 0;
    VehicleEntity& vehicle = Running();
    vehicle.m_iGear = 1;
    vehicle.m_fWheelRpm = 125;
    vehicle.UpdateEngine();
    EXPECT_FLOAT_EQ(vehicle.m_fEngineTorque, 0.0f);
    EXPECT_FALSE(std::isnan(vehicle.m_fEngineRpm));
}

TEST_F(VehicleEntityEngineTest, AGearboxWithoutForwardGearsNeverEntersOne)
{
    m_data.numForwardGears = 0;
    m_data.forwardGears.clear();
    m_data.maxRpmToGearUp.clear();
    m_data.minRpmToGearDown.clear();
    for (bool bAutomatic : {false, true}) {
        VehicleEntity& vehicle = Running(bAutomatic);
        vehicle.GearUp();
        EXPECT_EQ(vehicle.m_iGear, 0) << bAutomatic;
        vehicle.SelectorUp();
        vehicle.GearDown();
        // Far above any shift point, to tempt the automatic into a forward gear. The check below
        // accepts reverse too, since GearDown() may rightly have gone there.
        vehicle.m_fEngineRpm = 5000;
        vehicle.m_fWheelRpm = 100;
        vehicle.UpdateEngine();
        EXPECT_LE(vehicle.m_iGear, 0) << bAutomatic;
        EXPECT_FALSE(std::isnan(vehicle.m_fEngineTorque)) << bAutomatic;
    }
}

TEST_F(VehicleEntityEngineTest, AGearboxWithoutBackwardGearsNeverEntersReverse)
{
    m_data.numBackwardGears = 0;
    m_data.backwardGears.clear();
    for (bool bAutomatic : {false, true}) {
        VehicleEntity& vehicle = Running(bAutomatic);
        vehicle.GearDown();
        EXPECT_EQ(vehicle.m_iGear, 0) << bAutomatic;
        vehicle.SelectorDown();
        // A forward gear is a valid outcome of these steps, so the last check only rules out a
        // negative one.
        vehicle.GearUp();
        vehicle.GearDown();
        EXPECT_GE(vehicle.m_iGear, 0) << bAutomatic;
    }
}

TEST_F(VehicleEntityEngineTest, AGearCountLongerThanItsListsReadsNoRatioOrShiftPointPastThem)
{
    // numForwardGears stays at 3 while each list has one entry. At 2500 rpm the box would want
    // second gear, whose ratio and shift points are not there, so it has to stay in first.
    m_data.forwardGears = {3.0f};
    m_data.maxRpmToGearUp = {2000};
    m_data.minRpmToGearDown = {800};
    VehicleEntity& vehicle = Running(true);
    vehicle.SelectorUp();
    vehicle.m_fEngineRpm = 2500;
    vehicle.m_fWheelRpm = 100;
    for (int i = 0; i < 3; ++i)
        vehicle.UpdateEngine();
    EXPECT_EQ(vehicle.m_iGear, 1);
    EXPECT_TRUE(std::isfinite(vehicle.m_fEngineTorque));
}

// The wheel's turn in degrees for a steering angle: 540 at full lock of 45 degrees.
float SteerFor(float fWheelDegrees)
{
    // The sign is reversed: a positive turn of the wheel belongs to a negative steering angle. 90
    // degrees of wheel is 7.5 degrees of steering, or -0.131 radians.
    return -fWheelDegrees / 540.0f * 45.0f * 6.2831853f / 360.0f;
}

TEST_F(VehicleEntityEngineTest, TheSteeringWheelTurnsWithTheSteeringAngle)
{
    VehicleEntity& vehicle = Running();
    VisObject3D_cl wheel;
    vehicle.m_pSteeringWheelNode = &wheel;
    vehicle.m_fSteerAngle = SteerFor(90.0f);
    vehicle.UpdateSteeringWheel();
    float euler[3];
    wheel.GetLocalOrientation(euler);
    EXPECT_NEAR(euler[0], 90.0f, 0.01f);
    // The node is a local of this test and the vehicle lives longer, so the pointer is taken back
    // before it would dangle.
    vehicle.m_pSteeringWheelNode = nullptr;
}

TEST_F(VehicleEntityEngineTest, TheIndicatorGoesOffAfterATurnPast300AndABackUnder150)
{
    VehicleEntity& vehicle = Running();
    VisObject3D_cl wheel;
    vehicle.m_pSteeringWheelNode = &wheel;
    const struct
    {
        int indicator;
        // Wheel degrees in order, positive for a turn to the left. Passing 300 arms the latch and
        // coming back under 150 cancels: 290 never arms it, and 200 is not far enough back. A turn
        // against the indicated side, or hazard lights (2), changes nothing.
        std::vector<float> turns;
        int after;
    } cases[] = {
        {-1, {290, 140}, -1}, {-1, {310, 140}, 0}, {-1, {310, 200}, -1},
        {1, {-310, -140}, 0}, {1, {310, 140}, 1},  {2, {310, 140}, 2},
    };
    for (const auto& c : cases) {
        vehicle.m_iIndicator = c.indicator;
        // The case ending at 200 leaves the latch armed, which would otherwise carry over into the
        // next one.
        vehicle.m_iIndicatorLatch = 0;
        for (float turn : c.turns) {
            vehicle.m_fSteerAngle = SteerFor(turn);
            vehicle.UpdateSteeringWheel();
        }
        EXPECT_EQ(vehicle.m_iIndicator, c.after) << c.indicator << " after " << c.turns.front();
    }
    vehicle.m_pSteeringWheelNode = nullptr;
}

TEST_F(VehicleEntityEngineTest, AVehicleThatCannotSteerKeepsItsSteeringWheelAtRest)
{
    // Full lock is the divisor of the wheel's turn, so with an angle of 0 as well the plain
    // formula would be 0 / 0, a NaN in the node's orientation.
    m_data.maxSteerAngle = 0.0f;
    VehicleEntity& vehicle = Running();
    VisObject3D_cl wheel;
    vehicle.m_pSteeringWheelNode = &wheel;
    vehicle.m_fSteerAngle = 0.0f;
    vehicle.UpdateSteeringWheel();
    float euler[3];
    wheel.GetLocalOrientation(euler);
    EXPECT_FLOAT_EQ(euler[0], 0.0f);
    EXPECT_FALSE(std::isnan(euler[0]));
    vehicle.m_pSteeringWheelNode = nullptr;
}

} // namespace
