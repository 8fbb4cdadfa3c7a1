// The driver's input of a road vehicle: the car actions held in one frame, from a given state,
// turned into the control and light flags, the steering angle, the gear and selector, the
// indicator, the torque and the brake force; the controller's pedals and steering axis.
#include "ScriptedKeys.h"
#include "VehicleEntityTestSupport.h"

#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VTimer.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/core/input/LinearAxisControl.h"
#include "game/gameplay/Variable.h"
#include "game/ui/InterfaceManager.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "game/vehicles/components/VehicleLiftingComponent.h"
#include "game/vehicles/data/VehicleLiftingData.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace {

// Each car action on a key of its own: the letters, then the digits.
int KeyOf(int iAction)
{
    // Action 25 falls on Z, 26 on 0 and 27 on 1. This holds for up to 36 actions; beyond that the
    // codes would run past the digits.
    return iAction < 26 ? VKEY_A + iAction : VKEY_0 + (iAction - 26);
}

// Short names for the control bits, so that the table of cases below stays readable; they are
// combined with | both as a starting state and as a mask to compare.
constexpr uint32_t POWER = VehicleBase::CONTROL_POWER;
constexpr uint32_t ENGINE = VehicleBase::CONTROL_ENGINE_RUNNING;
constexpr uint32_t PARKING = VehicleBase::CONTROL_PARKING_BRAKE;
constexpr uint32_t STOP_BRAKE = VehicleBase::CONTROL_BUS_STOP_BRAKE;
constexpr uint32_t RETARDING = VehicleBase::CONTROL_RETARDER;
constexpr uint32_t BRAKING = VehicleBase::CONTROL_BRAKING;
constexpr uint32_t THROTTLING = VehicleBase::CONTROL_THROTTLE;
constexpr uint32_t BOOST = VehicleBase::CONTROL_BOOST;

// The three forces differ, and so do their sums, so a wrong mix of brakes shows in the total:
// pedal and parking brake together give 17000.
constexpr float MAX_BRAKE = 9000.0f;
constexpr float HAND_BRAKE = 8000.0f;
constexpr float RETARDER_BRAKE = 2500.0f;
constexpr float MAX_STEER = 0.5f; // radians
// The length of one timer frame, which the expected steering steps are worked out from. It has to
// match what VTimer gives per Update().
constexpr float DT = 1.0f / 60.0f;

// The state before the frame; what is not given stays as the set-up leaves it.
struct Before
{
    // A case that names its own flags replaces this default entirely, so it must list POWER and
    // ENGINE again if it needs them.
    uint32_t flags = POWER | ENGINE;
    bool automatic = false;
    int gear = 0;
    int selector = 0;
    float speed = 0.0f;
    float steer = 0.0f;
    int indicator = 0;
    int lightSwitch = 0;
    uint32_t lights = 0;
    // Goes into the definition before the spawn. Only the first case changes it, to show that the
    // power key does nothing in a car.
    const char* category = "BUS";
    bool emptyTank = false;
};

// What the frame leaves; only what is given is compared.
struct After
{
    // Unset unless a case names it.
    std::optional<uint32_t> flagsSet = {}, flagsClear = {};
    // Optional, because 0 is itself an expected result for the brake force, the torque, the gear
    // or the indicator and so can't stand for "not checked".
    std::optional<float> steer = {}, brake = {}, torque = {};
    std::optional<int> gear = {}, selector = {}, indicator = {};
    std::optional<uint32_t> lightsSet = {}, lightsClear = {};
};

// A cockpit control clicked this frame: its identification, and a left (up) or right click.
struct Click
{
    // Negative means no click, and Drive() then leaves the vehicle's cockpit action alone.
    int control = -1;
    bool up = true;
};

// The click comes last and has a default, so cases driven by keys alone can leave it out.
struct Case
{
    const char* name;
    Before before;
    std::vector<int> keys;
    After after;
    Click click = {};
};

// Takes one frame of driving from key to result. SetUp() binds each car action to its own key,
// Vehicle() builds a vehicle in a given state, and Drive() presses the keys, lets InputManager see
// them and runs the two input steps of the vehicle. The engine and physics are not stepped in
// between, so what changes is the work of the input code.
class VehicleEntityInputTest : public ::testing::Test, public VehicleEntityScene
{
protected:
    void SetUp() override
    {
        VTimer::Instance().Reset();
        // The interface manager is shared between tests, so the menu is closed here whatever ran
        // before.
        InterfaceManager::Instance().m_bMenuOpen = false;
        std::vector<ScriptedKey> keys;
        for (int i = 0; i < CAR_ACTION_COUNT; ++i)
            keys.push_back({InputManager::GROUP_CAR, i, KeyOf(i)});
        // The keys stay scripted until the fixture goes, so they hold for all the vehicles of a
        // test.
        m_keys.emplace(std::move(keys));
        m_data.maxBrake = MAX_BRAKE;
        m_data.maxHandBrake = HAND_BRAKE;
        m_data.retarderBrake = RETARDER_BRAKE;
        m_data.busStopBrake = true;
        // The definition holds degrees and the vehicle's angle is in radians: 0.5 becomes about
        // 28.65 degrees.
        m_data.maxSteerAngle = MAX_STEER * 360.0f / 6.2831853f;
        // Despite the name it acts as a rate: 1.2 full locks per second, so 1.2 x 0.5 / 60 = 0.01
        // radians a frame. The return uses backSteeringTime directly as radians per second, 0.8 /
        // 60 = 0.0133 a frame, without the lock as a factor.
        m_data.steeringTime = 1.2f;
        m_data.backSteeringTime = 0.8f;
        m_data.numForwardGears = 2;
        m_data.forwardGears = {3.0f, 2.0f};
        m_data.numBackwardGears = 1;
        m_data.backwardGears = {-3.0f};
    }
    static void Frame()
    {
        // The time moves first, so the input raised for this frame is handled with its own frame
        // time.
        VTimer::Instance().Update();
        ScriptedKeys::RaiseFrame();
    }
    // A vehicle of the case's state, set up by its first think.
    VehicleEntity& Vehicle(const Before& before)
    {
        // Category and definition have to be in place before Spawn(); the state fields have to
        // come after the first think, whose set-up writes some of them.
        m_data.category = before.category;
        VehicleEntity& vehicle = *Spawn();
        vehicle.ThinkFunction();
        vehicle.m_iControlFlags = before.flags;
        vehicle.m_bAutomatic = before.automatic;
        vehicle.m_iGear = before.gear;
        vehicle.m_iSelector = before.selector;
        vehicle.m_fSpeed = before.speed;
        vehicle.m_fSteerAngle = before.steer;
        vehicle.m_iIndicator = before.indicator;
        vehicle.m_iLightSwitch = before.lightSwitch;
        vehicle.m_iLightFlags = before.lights;
        // A fixed engine torque, since UpdateEngine() is not called after this. The motor torque
        // is then the throttle times 1000 and can be read off directly.
        vehicle.m_fEngineTorque = 1000.0f;
        if (before.emptyTank) {
            // The variable belongs to the fixture, so the pointer stays valid for the whole test
            // body.
            vehicle.m_pFuelVar = &m_fuel;
            vehicle.m_fFuel = 0.0f;
        }
        return vehicle;
    }
    // One frame of the driver's input with these actions' keys pressed anew.
    static void Drive(VehicleEntity& vehicle, std::initializer_list<int> keys)
    {
        // Building a vector picks the overload below; passing the list on as it is would call this
        // one again without end.
        Drive(vehicle, std::vector<int>(keys));
    }
    static void Drive(VehicleEntity& vehicle, const std::vector<int>& keys, const Click& click = {})
    {
        // All keys are released for one frame and then pressed in the next, so each call counts as
        // a new press even if the last call held the same key. Toggles and steps such as the
        // indicator react to the press. The vehicle handles input once, after the second frame, so
        // the steering moves by a single frame's step.
        VKeyboard& keyboard = VInputDeviceManager::Instance().GetKeyboard();
        for (int i = 0; i < CAR_ACTION_COUNT; ++i)
            keyboard.SetKeyDown(KeyOf(i), false);
        Frame();
        for (int iAction : keys)
            keyboard.SetKeyDown(KeyOf(iAction), true);
        Frame();
        // The player's early step, then the think's, with the click the vehicle base's picking left.
        vehicle.ReadDriverInput();
        if (click.control >= 0) {
            // Set after ReadDriverInput() and before HandleDriverInput(), the step that acts on
            // it.
            vehicle.m_iCockpitAction = click.control;
            vehicle.m_bCockpitActionUp = click.up;
        }
        vehicle.HandleDriverInput();
    }

    // Optional because the key list is only put together in SetUp().
    std::optional<ScriptedKeys> m_keys;
    FloatVariable m_fuel{"Fuel"};
};

TEST_F(VehicleEntityInputTest, EachInputStateGivesItsFlagsAnglesAndGear)
{
    // 0.01 radians. In the full-lock case 0.499 + 0.01 would be 0.509 and is held at 0.5; in the
    // return to zero -0.001 + 0.0133 would cross over to the right and stops at 0.
    const float fTurn = 1.2f * MAX_STEER * DT;
    // Thresholds are tested from both sides: the bus-stop brake takes at 1.2 m/s but not at 1.3,
    // the retarder at 5 m/s but not at 2. Indicator keys move one step, so left from right (1)
    // gives off (0). The light switch is pressed from 0, 1, 2 and -1 and gives parking lights,
    // dipped lights, parking lights again and off. A switch for drive or reverse passes through
    // neutral, so when the direction is refused the vehicle is left there.
    const Case cases[] = {
        {"a car has no power switch",
         {0, false, 0, 0, 0, 0, 0, 0, 0, "CAR"},
         {CAR_TOGGLE_VOLTAGE},
         {.flagsClear = POWER}},
        {"power on", {0}, {CAR_TOGGLE_VOLTAGE}, {.flagsSet = POWER}},
        {"power off stops the engine",
         {POWER | ENGINE},
         {CAR_TOGGLE_VOLTAGE},
         {.flagsClear = POWER | ENGINE}},
        {"engine starts with power", {POWER}, {CAR_TOGGLE_MOTOR}, {.flagsSet = ENGINE}},
        {"engine stops", {POWER | ENGINE}, {CAR_TOGGLE_MOTOR}, {.flagsClear = ENGINE}},
        {"no engine without power", {0}, {CAR_TOGGLE_MOTOR}, {.flagsClear = ENGINE}},
        {"no engine with an empty tank",
         {.flags = POWER, .emptyTank = true},
         {CAR_TOGGLE_MOTOR},
         {.flagsClear = ENGINE}},
        {"throttle takes the engine's torque",
         {},
         {CAR_THROTTLE},
         {.flagsSet = THROTTLING, .torque = 1000.0f}},
        {"no throttle, no torque",
         {.flags = POWER | ENGINE | THROTTLING},
         {},
         {.flagsClear = THROTTLING, .torque = 0.0f}},
        {"kick-down", {}, {CAR_KICKDOWN}, {.flagsSet = BOOST}},
        {"brake pedal",
         {},
         {CAR_BRAKE},
         {.flagsSet = BRAKING, .brake = MAX_BRAKE, .lightsSet = VehicleBase::LIGHT_BRAKE}},
        {"parking brake alone lights no brake light",
         {.flags = POWER | ENGINE | PARKING},
         {},
         {.brake = HAND_BRAKE, .lightsClear = VehicleBase::LIGHT_BRAKE}},
        {"brake and parking brake add up",
         {.flags = POWER | ENGINE | PARKING},
         {CAR_BRAKE},
         {.brake = MAX_BRAKE + HAND_BRAKE}},
        {"retarder while rolling",
         {.speed = 5.0f},
         {CAR_RETARDER_BRAKE},
         {.flagsSet = RETARDING, .brake = RETARDER_BRAKE}},
        {"no retarder below 3 m/s",
         {.speed = 2.0f},
         {CAR_RETARDER_BRAKE},
         {.flagsClear = RETARDING, .brake = 0.0f}},
        {"with the retarder on the pedal brakes no more than it",
         {.flags = POWER | ENGINE | RETARDING, .speed = 5.0f},
         {CAR_RETARDER_BRAKE, CAR_BRAKE},
         {.flagsSet = RETARDING, .brake = RETARDER_BRAKE}},
        {"steer left", {}, {CAR_STEER_LEFT}, {.steer = -fTurn}},
        {"steer right to full lock", {.steer = MAX_STEER - 0.001f}, {CAR_STEER_RIGHT}, {.steer = MAX_STEER}},
        {"steering returns", {.steer = 0.2f}, {}, {.steer = 0.2f - 0.8f * DT}},
        {"steering returns to 0 and stops", {.steer = -0.001f}, {}, {.steer = 0.0f}},
        {"manual gear up at a standstill", {}, {CAR_GEAR_UP}, {.gear = 1}},
        {"manual gear down into reverse",
         {},
         {CAR_GEAR_DOWN},
         {.gear = -1, .lightsSet = VehicleBase::LIGHT_BACK}},
        {"no manual change while rolling", {.speed = 1.0f}, {CAR_GEAR_UP}, {.gear = 0}},
        {"no manual change under throttle", {}, {CAR_GEAR_UP, CAR_THROTTLE}, {.gear = 0}},
        {"automatic selector to drive", {.automatic = true}, {CAR_GEAR_UP}, {.gear = 1, .selector = 1}},
        {"automatic selector to reverse", {.automatic = true}, {CAR_GEAR_DOWN}, {.gear = -1, .selector = -1}},
        {"parking brake set", {}, {CAR_HANDBRAKE}, {.flagsSet = PARKING, .brake = HAND_BRAKE}},
        {"parking brake released",
         {.flags = POWER | ENGINE | PARKING},
         {CAR_HANDBRAKE},
         {.flagsClear = PARKING, .brake = 0.0f}},
        {"bus-stop brake set slowly",
         {.speed = 1.2f},
         {CAR_BUS_STOP_BRAKE},
         {.flagsSet = STOP_BRAKE, .brake = HAND_BRAKE}},
        {"no bus-stop brake at 1.3 m/s", {.speed = 1.3f}, {CAR_BUS_STOP_BRAKE}, {.flagsClear = STOP_BRAKE}},
        {"bus-stop brake released at speed",
         {.flags = POWER | ENGINE | STOP_BRAKE, .speed = 5.0f},
         {CAR_BUS_STOP_BRAKE},
         {.flagsClear = STOP_BRAKE}},
        {"indicate left from right", {.indicator = 1}, {CAR_INDICATE_LEFT}, {.indicator = 0}},
        {"indicate left from off", {.indicator = 0}, {CAR_INDICATE_LEFT}, {.indicator = -1}},
        {"indicate left stays left", {.indicator = -1}, {CAR_INDICATE_LEFT}, {.indicator = -1}},
        {"indicate right", {.indicator = -1}, {CAR_INDICATE_RIGHT}, {.indicator = 0}},
        {"indicating changes nothing under hazard lights",
         {.indicator = 2},
         {CAR_INDICATE_LEFT},
         {.indicator = 2}},
        {"hazard lights on", {.indicator = -1}, {CAR_HAZARD_LIGHTS}, {.indicator = 2}},
        {"hazard lights off", {.indicator = 2}, {CAR_HAZARD_LIGHTS}, {.indicator = 0}},
        {"no high beam without dipped lights",
         {},
         {CAR_HEADLIGHT},
         {.lightsClear = VehicleBase::LIGHT_HEADLIGHT}},
        {"high beam",
         {.lights = VehicleBase::LIGHT_DIPPED},
         {CAR_HEADLIGHT},
         {.lightsSet = VehicleBase::LIGHT_HEADLIGHT}},
        {"light switch to parking lights",
         {.lightSwitch = 0},
         {CAR_HEADLIGHT_DIMMED},
         {.lightsSet = VehicleBase::LIGHT_PARKING}},
        {"light switch to dipped lights",
         {.lightSwitch = 1, .lights = VehicleBase::LIGHT_PARKING},
         {CAR_HEADLIGHT_DIMMED},
         {.lightsSet = VehicleBase::LIGHT_DIPPED, .lightsClear = VehicleBase::LIGHT_PARKING}},
        {"light switch back to parking lights",
         {.lightSwitch = 2, .lights = VehicleBase::LIGHT_DIPPED | VehicleBase::LIGHT_HEADLIGHT},
         {CAR_HEADLIGHT_DIMMED},
         {.lightsSet = VehicleBase::LIGHT_PARKING,
          .lightsClear = VehicleBase::LIGHT_DIPPED | VehicleBase::LIGHT_HEADLIGHT}},
        {"the gear lever's click up selects drive",
         {.automatic = true},
         {},
         {.gear = 1, .selector = 1},
         {VehicleControlEntity::GEAR_SHIFT, true}},
        {"the gear lever's right click selects reverse",
         {.automatic = true},
         {},
         {.gear = -1, .selector = -1},
         {VehicleControlEntity::GEAR_SHIFT, false}},
        {"the drive switch from reverse steps through neutral",
         {.automatic = true, .gear = -1, .selector = -1},
         {},
         {.gear = 1, .selector = 1},
         {VehicleControlEntity::GEAR_SHIFT2}},
        {"the drive switch while rolling back faster than 2 m/s stays in neutral",
         {.automatic = true, .speed = -3.0f},
         {},
         {.gear = 0, .selector = 0},
         {VehicleControlEntity::GEAR_SHIFT2}},
        {"the reverse switch while rolling forwards stays in neutral",
         {.automatic = true, .gear = 1, .selector = 1, .speed = 3.0f},
         {},
         {.selector = 0},
         {VehicleControlEntity::GEAR_SHIFT0}},
        {"the parking brake's switch", {}, {}, {.flagsSet = PARKING}, {VehicleControlEntity::PARKING_BRAKE}},
        {"the hazard lights' switch", {}, {}, {.indicator = 2}, {VehicleControlEntity::HAZARDLIGHTS}},
        {"light switch off",
         {.lightSwitch = -1, .lights = VehicleBase::LIGHT_PARKING},
         {CAR_HEADLIGHT_DIMMED},
         {.lightsClear = VehicleBase::LIGHT_PARKING | VehicleBase::LIGHT_DIPPED}},
    };
    for (const Case& c : cases) {
        // All the cases share the checks below, so a failure would not tell which one it was
        // without the name.
        SCOPED_TRACE(c.name);
        VehicleEntity& vehicle = Vehicle(c.before);
        Drive(vehicle, c.keys, c.click);
        const After& a = c.after;
        if (a.flagsSet) {
            // The mask must come back whole: with two bits expected, one of them is not enough.
            // The check for cleared bits likewise needs all of them to be gone.
            EXPECT_EQ(vehicle.m_iControlFlags & *a.flagsSet, *a.flagsSet);
        }
        if (a.flagsClear) {
            EXPECT_EQ(vehicle.m_iControlFlags & *a.flagsClear, 0u);
        }
        if (a.steer) {
            EXPECT_NEAR(vehicle.m_fSteerAngle, *a.steer, 1e-5f);
        }
        if (a.brake) {
            // The total of the brakes in use, not the pedal alone: the parking brake adds its 8000
            // to it, and an active retarder caps the pedal's share.
            EXPECT_FLOAT_EQ(vehicle.m_fBrakeForce, *a.brake);
        }
        if (a.torque) {
            EXPECT_FLOAT_EQ(vehicle.m_fMotorTorque, *a.torque);
        }
        if (a.gear) {
            EXPECT_EQ(vehicle.m_iGear, *a.gear);
        }
        if (a.selector) {
            EXPECT_EQ(vehicle.m_iSelector, *a.selector);
        }
        if (a.indicator) {
            EXPECT_EQ(vehicle.m_iIndicator, *a.indicator);
        }
        if (a.lightsSet) {
            EXPECT_EQ(vehicle.m_iLightFlags & *a.lightsSet, *a.lightsSet);
        }
        if (a.lightsClear) {
            EXPECT_EQ(vehicle.m_iLightFlags & *a.lightsClear, 0u);
        }
        // Clears the scene, so each case has only its own vehicle; the reference is not used after
        // this.
        VisEntityManager::Instance().RemoveAll();
    }
}

TEST_F(VehicleEntityInputTest, PressingIndicateLeftTwiceFromRightGivesLeft)
{
    // The indicator goes 1, 0, -1. It takes two calls of Drive(), each with its own release and
    // press, since a held key moves it one step only.
    VehicleEntity& vehicle = Vehicle({.indicator = 1});
    Drive(vehicle, {CAR_INDICATE_LEFT});
    Drive(vehicle, {CAR_INDICATE_LEFT});
    EXPECT_EQ(vehicle.m_iIndicator, -1);
}

// A raised bus creeps: the throttle goes above 10 on the speedometer and comes back below 8.
TEST_F(VehicleEntityInputTest, ARaisedLiftCutsTheThrottleAbove10OnTheSpeedometerUntilBelow8)
{
    VehicleLiftingData lift;
    lift.extent = 10.0f;
    lift.speed = 20.0f;
    VehicleEntity& vehicle = Vehicle({});
    vehicle.m_bPlayerInside = true;
    vehicle.m_Components.push_back(std::make_unique<VehicleLiftingComponent>(&vehicle, &lift));
    VehicleComponent& component = *vehicle.m_Components.back();
    // The component is added by hand after the vehicle's set-up has run, so it has to be
    // initialised here.
    component.Init();
    Drive(vehicle, {CAR_LIFTING});
    // The key only starts the lift; its updates raise it, with the frame time of the last Drive().
    // The check that follows makes sure it is off its rest, or the speeds below would prove
    // nothing about the cut.
    for (int i = 0; i < 10; ++i)
        component.Update();
    ASSERT_GT(static_cast<VehicleLiftingComponent&>(component).GetValue(), 0.001f);

    const struct
    {
        float speed; // m/s: the speedometer shows 2.19 times it
        // Order matters, as one vehicle goes through all the steps. 4.0 m/s shows 8.8 and appears
        // twice: on the way up the throttle still works, but after 4.7 (10.3) it stays cut at the
        // same speed until 3.5 (7.7) brings it below 8.
        bool throttle;
    } steps[] = {{3.5f, true}, {4.0f, true}, {4.7f, false}, {4.0f, false}, {3.5f, true}};
    for (const auto& step : steps) {
        vehicle.m_fSpeed = step.speed;
        Drive(vehicle, {CAR_THROTTLE});
        EXPECT_EQ((vehicle.m_iControlFlags & THROTTLING) != 0, step.throttle) << step.speed;
        // The flag and the torque are checked apart, so that the cut has to reach the drive as
        // well as the control state.
        EXPECT_EQ(vehicle.m_fMotorTorque != 0.0f, step.throttle) << step.speed;
    }
}

// A controller's pedals and wheel bound to the actions are read directly.
TEST_F(VehicleEntityInputTest, ControllerAxesGiveThePedalsAndTheSteeringDirectly)
{
    LinearAxisControl throttle(LinearAxisControl::AXIS_X), brake(LinearAxisControl::AXIS_Y),
        wheel(LinearAxisControl::AXIS_Z);
    // The range is 0 to 1000. A pedal is read reversed, 1 - raw / 1000, so 1000 is released and 50
    // is nearly floored. The wheel is read about its middle: (750 - 500) / 500 = 0.5.
    for (LinearAxisControl* pAxis : {&throttle, &brake, &wheel})
        pAxis->Configure(0, 1000, 0.0f);
    // The wheel is bound to the left action only, and still gives a positive angle, to the right:
    // one axis covers both directions.
    const std::pair<int, LinearAxisControl*> bindings[] = {
        {CAR_THROTTLE, &throttle}, {CAR_BRAKE, &brake}, {CAR_STEER_LEFT, &wheel}};
    for (const auto& [iAction, pAxis] : bindings)
        InputManager::Instance().GetAction(InputManager::GROUP_CAR, iAction)->boundControl = pAxis;
    throttle.Update(50); // pedal 0.95: kick-down
    brake.Update(700);   // pedal 0.3, times 2
    wheel.Update(750);   // centred 0.5
    VehicleEntity& vehicle = Vehicle({});
    // No keys are pressed, so the pedals and the angle come from the axes alone.
    Drive(vehicle, {});
    // 0.95 x 1000 from the throttle; the brake is 0.3 doubled, 0.6 x 9000 = 5400; the wheel gives
    // half of the 0.5 lock, 0.25 radians at once and not by a frame's step.
    EXPECT_NEAR(vehicle.m_fMotorTorque, 950.0f, 1e-2f);
    EXPECT_TRUE(vehicle.m_iControlFlags & BOOST);
    EXPECT_NEAR(vehicle.m_fBrakeForce, MAX_BRAKE * 0.6f, 1e-1f);
    EXPECT_NEAR(vehicle.m_fSteerAngle, MAX_STEER * 0.5f, 1e-5f);

    // A light touch of the brake pedal asks for the retarder while rolling.
    brake.Update(950); // pedal 0.05: under the brakes' threshold even doubled
    // Above the 3 m/s that the retarder needs.
    vehicle.m_fSpeed = 5.0f;
    throttle.Update(1000);
    Drive(vehicle, {});
    EXPECT_TRUE(vehicle.m_iControlFlags & RETARDING);
    // Exactly the retarder's 2500: the pedal's own share, which would be 0.1 x 9000 = 900, is not
    // added.
    EXPECT_FLOAT_EQ(vehicle.m_fBrakeForce, RETARDER_BRAKE);
    // Only EXPECT checks stand before this loop. They carry on after a failure, while an ASSERT
    // would return early and leave the bindings pointing at destroyed axes.
    for (const auto& [iAction, pAxis] : bindings)
        InputManager::Instance().GetAction(InputManager::GROUP_CAR, iAction)->boundControl = nullptr;
}

} // namespace
