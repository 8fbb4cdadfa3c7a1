// The driver's input of a road vehicle: the driver's controls of this frame and the cockpit clicks
// turned into power, engine, throttle, brakes, steering, gears, indicators, lights, horn and
// ventilation, early in the think that then moves the wheels.
#include "game/vehicles/road/VehicleEntity.h"

#include "game/environment/VProceduralWindow.h"
#include "game/gameplay/Variable.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "game/vehicles/VehicleUnits.h"
#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleData.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace {

// A brake pedal pressed less than this asks for the retarder, not the brakes.
constexpr float BRAKE_PEDAL_THRESHOLD = 0.2f;
// The controller's brake pedal brakes twice as hard as its travel.
constexpr float BRAKE_AXIS_FACTOR = 2.0f;
// Only the analogue pedal is measured against this. A throttle key at full strength does not kick
// down; the kick-down key does that.
constexpr float KICK_DOWN_PEDAL = 0.9f;
constexpr float MOTOR_BRAKE_SPEED = 1.0f;
// Metres per second in either direction. It limits only setting the bus stop brake, which may be
// released at any speed.
constexpr float BUS_STOP_BRAKE_SPEED = 1.3f;
constexpr float RETARDER_SPEED = 3.0f;
constexpr float RESET_SPEED = 0.5f;
// The parking brake is heard only with air enough to move it.
constexpr float HANDBRAKE_SOUND_PRESSURE = 5.0f;
// A lifted bus may not drive faster than the first reading on the speedometer, and takes the
// throttle again below the second.
constexpr float LIFTED_SPEED_LIMIT = 10.0f;
constexpr float LIFTED_SPEED_RESUME = 8.0f;
// A lift reading up to this still counts as lowered.
constexpr float LIFTED_VALUE = 0.001f;

// A value moved towards 0 by a step, stopping there.
float TowardsZero(float fValue, float fStep)
{
    // The clamp keeps a large step from overshooting: 0.05 moved by 0.1 ends at 0, not at -0.05,
    // so the steering cannot swing about its middle.
    if (fValue > 0.0f)
        return std::max(0.0f, fValue - fStep);
    if (fValue < 0.0f)
        return std::min(0.0f, fValue + fStep);
    return fValue;
}

} // namespace

void VehicleEntity::ReadDriverInput()
{
    m_DriverControls = DriverControls::FromPlayerInput();
    m_bDriverInputRead = true;
}

// The order matters. The throttle sets m_fMotorTorque, which the gears and the retarder read; the
// brakes settle their flags before the force is summed, and the lights read that sum.
void VehicleEntity::HandleDriverInput()
{
    if (!m_pVehicleData)
        return;
    const VehicleData& data = *m_pVehicleData;
    // Power comes before the engine, so both keys pressed in one frame can switch on and start
    // together.
    TogglePower();
    ToggleEngine();
    HandleThrottle();
    if (m_DriverControls.IsPressed(CAR_KICKDOWN))
        m_iControlFlags |= CONTROL_BOOST;
    const float fPedalForce = HandleBrakePedal(data);
    HandleSteering(data);
    HandleGears();
    HandleParkingBrakes(data);
    HandleRetarder(data);
    // The force is built anew each frame from the pedal's share, so a released brake leaves
    // nothing behind. The parking and bus stop brakes share one term: with both set, maxHandBrake
    // is added once.
    m_fBrakeForce = fPedalForce;
    if (m_iControlFlags & (CONTROL_PARKING_BRAKE | CONTROL_BUS_STOP_BRAKE))
        m_fBrakeForce += data.maxHandBrake;
    if (m_iControlFlags & CONTROL_RETARDER)
        m_fBrakeForce += data.retarderBrake;
    HandleIndicators();
    HandleLights(data);
    if (m_DriverControls.IsPressed(CAR_HORN) || m_iCockpitAction == VehicleControlEntity::HORN)
        PlaySound(SOUND_HORN);
    if (m_DriverControls.resetPosition && m_fSpeed < RESET_SPEED)
        ResetToRoad();
    if (m_DriverControls.IsPressed(CAR_VENTILATION) || m_iCockpitAction == VehicleControlEntity::AIRCONDITION)
        ToggleVentilation();
}

bool VehicleEntity::IsEngineRunning() const
{
    return (m_iControlFlags & CONTROL_ENGINE_RUNNING) != 0;
}

void VehicleEntity::TogglePower()
{
    if (IsCar() || !m_DriverControls.IsPressed(CAR_TOGGLE_VOLTAGE))
        return;
    if (!(m_iControlFlags & CONTROL_POWER)) {
        StopSound(SOUND_VOLTAGE_OFF);
        RestartSound(SOUND_VOLTAGE_ON);
        m_iControlFlags |= CONTROL_POWER;
        return;
    }
    RestartSound(SOUND_VOLTAGE_OFF);
    StopSound(SOUND_VOLTAGE_ON);
    // Switching the power off takes the engine with it. This has to be asked before the flags are
    // cleared below, or the engine's stopping sound would never be heard.
    if (IsEngineRunning()) {
        StopSound(SOUND_MOTOR_ON);
        RestartSound(SOUND_MOTOR_OFF);
        StopSound(SOUND_MOTOR);
    }
    m_iControlFlags &= ~(CONTROL_POWER | CONTROL_ENGINE_RUNNING);
    SetDisplayText("", 0);
}

void VehicleEntity::ToggleEngine()
{
    if (!m_DriverControls.IsPressed(CAR_TOGGLE_MOTOR))
        return;
    // A level counts only where the vehicle has the variable for it, so one without a fuel
    // variable starts even with m_fFuel at 0.
    if ((m_pFuelVar && m_fFuel == 0.0f) || (m_pBatteryVar && m_fBattery == 0.0f)) {
        PlaySound(SOUND_MOTOR_EMPTY_TANK);
    } else if (IsEngineRunning()) {
        m_iControlFlags &= ~CONTROL_ENGINE_RUNNING;
        StopSound(SOUND_MOTOR_ON);
        RestartSound(SOUND_MOTOR_OFF);
        StopSound(SOUND_BACKWARD);
    } else if (m_iControlFlags & CONTROL_POWER) {
        m_iControlFlags |= CONTROL_ENGINE_RUNNING;
        StopSound(SOUND_MOTOR_OFF);
        RestartSound(SOUND_MOTOR_ON);
        // The gear outlasts a stopped engine, so starting in reverse has to bring the reversing
        // sound back.
        if (m_iGear < 0)
            RestartSound(SOUND_BACKWARD);
    }
}

void VehicleEntity::HandleThrottle()
{
    const float fPedal = m_DriverControls.throttlePedal;
    // The analogue pedal wins whenever it is off zero; the key's value counts only while the pedal
    // rests.
    const float fThrottle = fPedal != 0.0f ? fPedal : m_DriverControls.actions[CAR_THROTTLE];
    if (fThrottle == 0.0f || IsHeldByLift()) {
        CutThrottle();
        return;
    }
    // Besides marking the throttle as taken, this flag tells IsHeldByLift next time which of its
    // two speeds applies.
    m_iControlFlags |= CONTROL_THROTTLE;
    // m_fEngineTorque is already one wheel's share from UpdateEngine, so a throttle of 0.5 gives
    // each driven wheel half of it.
    m_fMotorTorque = m_fEngineTorque * fThrottle;
    if (IsEngineRunning()) {
        m_iSoundState |= SOUND_STATE_ACCELERATING;
        if (!m_pAccelSound)
            StartAccelerationSound();
    }
    if (fPedal > KICK_DOWN_PEDAL)
        m_iControlFlags |= CONTROL_BOOST;
}

// A raised lift lets the bus creep only: the throttle goes at the limit and comes back below the
// resume speed.
bool VehicleEntity::IsHeldByLift() const
{
    const float fLift = LiftValue();
    if (fLift <= LIFTED_VALUE)
        return false;
    const float fShown = std::abs(m_fSpeed) * VehicleUnits::MS_TO_SPEEDOMETER;
    // The two speeds keep the throttle from flickering at the limit. Speeding up with the throttle
    // on, a reading of 9 passes; past 10 CutThrottle clears the flag, and the same 9 is then
    // refused until the reading is down to 8.
    return fShown > ((m_iControlFlags & CONTROL_THROTTLE) ? LIFTED_SPEED_LIMIT : LIFTED_SPEED_RESUME);
}

// The engine brakes audibly once after the throttle is let go in first gear.
void VehicleEntity::CutThrottle()
{
    m_iSoundState &= ~SOUND_STATE_ACCELERATING;
    m_iControlFlags &= ~CONTROL_THROTTLE;
    m_fMotorTorque = 0.0f;
    // UpdateEngine closes the clutch from here again, so the torque returns gradually when the
    // throttle is next taken.
    m_fClutch = 0.0f;
    // This runs on every frame without throttle, so the played flag is what keeps the sound from
    // starting again and again.
    if (!(m_iSoundState & (SOUND_STATE_MOTOR_BRAKE_PLAYED | SOUND_STATE_BRAKING)) && m_iGear == 1 &&
        m_fSpeed > MOTOR_BRAKE_SPEED && !(m_iControlFlags & CONTROL_PARKING_BRAKE)) {
        PlaySound(SOUND_MOTOR_BRAKE);
        m_iSoundState |= SOUND_STATE_MOTOR_BRAKE_PLAYED;
    }
}

// The pedal's share of the brake force.
float VehicleEntity::HandleBrakePedal(const VehicleData& data)
{
    float fPedal = m_DriverControls.brakePedal * BRAKE_AXIS_FACTOR;
    if (fPedal == 0.0f)
        fPedal = m_DriverControls.actions[CAR_BRAKE];
    // The retarder's flag is still the one from the previous call, as HandleRetarder runs later.
    // While it is set the pedal gives no brake force; pressed past the retarder's range, the pedal
    // ends the retarder first and brakes on the next call.
    if (fPedal < BRAKE_PEDAL_THRESHOLD || (m_iControlFlags & CONTROL_RETARDER)) {
        m_iControlFlags &= ~CONTROL_BRAKING;
        m_iSoundState &= ~SOUND_STATE_BRAKE_PEDAL;
        return 0.0f;
    }
    m_iControlFlags |= CONTROL_BRAKING;
    m_iSoundState |= SOUND_STATE_BRAKE_PEDAL;
    return data.maxBrake * fPedal;
}

void VehicleEntity::HandleSteering(const VehicleData& data)
{
    const float fMax = glm::radians(data.maxSteerAngle);
    const float fRearMax = glm::radians(data.maxReverseSteerAngle);
    const bool bRear = (m_iControlFlags & CONTROL_REAR_AXLE_STEERING) != 0;
    // An analogue wheel sets the angle outright, positive to the right. At exactly 0 it leaves the
    // steering to the keys and the self-centring below.
    if (const float fWheel = m_DriverControls.steering; fWheel != 0.0f) {
        m_fSteerAngle = fMax * fWheel;
        if (bRear)
            m_fRearSteerAngle = fRearMax * fWheel;
        return;
    }
    const float dt = VehicleComponent::GetFrameTime();
    // The two steps differ in kind: fBack is an angle in radians, fTurn a share of the full lock.
    // With steeringTime 2 and a frame of 0.01 s, a key turns the wheels by 0.02 of fMax.
    const float fBack = data.backSteeringTime * dt;
    const float fTurn = data.steeringTime * dt;
    // Each side centres while its own key is up. Steering left out of a right turn therefore goes
    // quicker, as the right side's return adds to the left key's turn.
    if (!m_DriverControls.IsPressed(CAR_STEER_LEFT)) {
        if (m_fSteerAngle < 0.0f)
            m_fSteerAngle = TowardsZero(m_fSteerAngle, fBack);
        // The return does not ask for rear axle steering, so rear wheels left at an angle still
        // straighten by key steering after it is switched off.
        if (m_fRearSteerAngle < 0.0f)
            m_fRearSteerAngle = TowardsZero(m_fRearSteerAngle, fBack);
    } else {
        m_fSteerAngle = std::max(-fMax, m_fSteerAngle - fTurn * fMax);
        if (bRear)
            m_fRearSteerAngle = std::max(-fRearMax, m_fRearSteerAngle - fTurn * fRearMax);
    }
    if (!m_DriverControls.IsPressed(CAR_STEER_RIGHT)) {
        if (m_fSteerAngle > 0.0f)
            m_fSteerAngle = TowardsZero(m_fSteerAngle, fBack);
        if (m_fRearSteerAngle > 0.0f)
            m_fRearSteerAngle = TowardsZero(m_fRearSteerAngle, fBack);
    } else {
        m_fSteerAngle = std::min(fMax, m_fSteerAngle + fTurn * fMax);
        if (bRear)
            m_fRearSteerAngle = std::min(fRearMax, m_fRearSteerAngle + fTurn * fRearMax);
    }
}

// A manual gearbox changes gear only at a standstill without torque.
void VehicleEntity::HandleGears()
{
    const bool bClickUp = m_iCockpitAction == VehicleControlEntity::GEAR_SHIFT && m_bCockpitActionUp;
    const bool bClickDown = m_iCockpitAction == VehicleControlEntity::GEAR_SHIFT && !m_bCockpitActionUp;
    // The torque is this frame's, set by HandleThrottle just before; touching the throttle is
    // enough to block a manual shift.
    const bool bManualMayShift = m_fSpeed == 0.0f && m_fMotorTorque == 0.0f;
    if (m_DriverControls.IsPressed(CAR_GEAR_UP) || bClickUp) {
        if (m_bAutomatic)
            SelectorUp();
        else if (bManualMayShift)
            GearUp();
        RestartSound(SOUND_PUSH_GEAR);
        StopSound(SOUND_BACKWARD);
    }
    if (m_DriverControls.IsPressed(CAR_GEAR_DOWN) || bClickDown) {
        if (m_bAutomatic)
            SelectorDown();
        else if (bManualMayShift)
            GearDown();
        RestartSound(SOUND_PUSH_GEAR);
        // The gear is read after the shift, so the sound follows the gear actually reached, not
        // the one asked for.
        if (m_iGear < 0 && IsEngineRunning())
            RestartSound(SOUND_BACKWARD);
        else
            StopSound(SOUND_BACKWARD);
    }
    MoveSelectorByClick();
}

// The selector positions' own switches: step by step, stopping where the speed rule refuses.
void VehicleEntity::MoveSelectorByClick()
{
    static constexpr int SWITCHES[] = {VehicleControlEntity::GEAR_SHIFT0, VehicleControlEntity::GEAR_SHIFT1,
                                       VehicleControlEntity::GEAR_SHIFT2};
    const int* pSwitch = std::find(std::begin(SWITCHES), std::end(SWITCHES), m_iCockpitAction);
    if (pSwitch == std::end(SWITCHES))
        return;
    // The switches stand in the selector's order, so index 0, 1 or 2 becomes position -1, 0 or 1.
    const int iTarget = static_cast<int>(pSwitch - std::begin(SWITCHES)) - 1;
    while (m_iSelector != iTarget) {
        const int iBefore = m_iSelector;
        if (m_iSelector < iTarget)
            SelectorUp();
        else
            SelectorDown();
        // A refused step leaves the selector where it was, and without this the loop would never
        // end. From 1 to -1 at 5 m/s forwards, the first step reaches 0, the second is put back to
        // 0, and the loop stops there.
        if (m_iSelector == iBefore)
            break;
    }
}

void VehicleEntity::HandleParkingBrakes(const VehicleData& data)
{
    if (m_DriverControls.IsPressed(CAR_HANDBRAKE) ||
        m_iCockpitAction == VehicleControlEntity::PARKING_BRAKE) {
        m_iControlFlags ^= CONTROL_PARKING_BRAKE;
        const bool bSet = (m_iControlFlags & CONTROL_PARKING_BRAKE) != 0;
        // A vehicle without a pressure variable always sounds its parking brake. The brake itself
        // changes whatever the pressure.
        if (!m_pPressureVar || m_pPressureVar->GetFloat() >= HANDBRAKE_SOUND_PRESSURE)
            RestartSound(bSet ? SOUND_HANDBRAKE_ON : SOUND_HANDBRAKE_OFF);
        SetControlState(VehicleControlEntity::PARKING_BRAKE, bSet);
    }
    if (!data.busStopBrake || !(m_DriverControls.IsPressed(CAR_BUS_STOP_BRAKE) ||
                                m_iCockpitAction == VehicleControlEntity::BUSSTOP_BRAKE))
        return;
    if (m_iControlFlags & CONTROL_BUS_STOP_BRAKE)
        m_iControlFlags &= ~CONTROL_BUS_STOP_BRAKE;
    else if (std::abs(m_fSpeed) < BUS_STOP_BRAKE_SPEED)
        m_iControlFlags |= CONTROL_BUS_STOP_BRAKE;
    // Written even when the speed refused the brake, so the switch shows the real state rather
    // than the click.
    SetControlState(VehicleControlEntity::BUSSTOP_BRAKE, (m_iControlFlags & CONTROL_BUS_STOP_BRAKE) != 0);
}

// The retarder holds a bus rolling forwards without throttle or brake pedal.
void VehicleEntity::HandleRetarder(const VehicleData& data)
{
    if (data.retarderBrake == 0.0f)
        return;
    const float fPedal = m_DriverControls.brakePedal;
    // This is the pedal's plain travel, while HandleBrakePedal doubles it. At 0.15 the doubled 0.3
    // already brakes, which keeps a new retarder from starting, yet one already on stays on up to
    // 0.2.
    const bool bAsked =
        (fPedal > 0.0f && fPedal <= BRAKE_PEDAL_THRESHOLD) || m_DriverControls.IsPressed(CAR_RETARDER_BRAKE);
    if (bAsked && !(m_iControlFlags & CONTROL_BRAKING) && m_fSpeed > RETARDER_SPEED && m_fMotorTorque == 0.0f)
        m_iControlFlags |= CONTROL_RETARDER;
    else
        m_iControlFlags &= ~CONTROL_RETARDER;
}

// The indicator is -1 for left, 0 for off, 1 for right and 2 for hazard lights. A key moves it one
// step, so pressing left while right is on only switches it off, and a second press sets left.
void VehicleEntity::HandleIndicators()
{
    if (m_DriverControls.IsPressed(CAR_INDICATE_LEFT) && m_iIndicator != 2) {
        if (m_iIndicator == 0 || m_iIndicator == 1)
            --m_iIndicator;
        // Dropping the latch keeps an earlier turn of the steering wheel from cancelling the
        // indicator just chosen.
        m_iIndicatorLatch = 0;
    }
    if (m_DriverControls.IsPressed(CAR_INDICATE_RIGHT) && m_iIndicator != 2) {
        if (m_iIndicator == -1 || m_iIndicator == 0)
            ++m_iIndicator;
        m_iIndicatorLatch = 0;
    }
    if (m_DriverControls.IsPressed(CAR_HAZARD_LIGHTS) ||
        m_iCockpitAction == VehicleControlEntity::HAZARDLIGHTS) {
        m_iIndicator = m_iIndicator == 2 ? 0 : 2;
        SetControlState(VehicleControlEntity::HAZARDLIGHTS, m_iIndicator == 2);
    }
}

void VehicleEntity::HandleLights(const VehicleData& data)
{
    // The headlight can be switched only while the dipped lights are on; TurnLightSwitch puts it
    // out when it leaves them.
    if ((m_DriverControls.IsPressed(CAR_HEADLIGHT) || m_iCockpitAction == VehicleControlEntity::HEADLIGHT) &&
        (m_iLightFlags & LIGHT_DIPPED)) {
        m_iLightFlags ^= LIGHT_HEADLIGHT;
        SetControlState(VehicleControlEntity::HEADLIGHT, (m_iLightFlags & LIGHT_HEADLIGHT) != 0);
    }
    if (m_DriverControls.IsPressed(CAR_HEADLIGHT_DIMMED) ||
        m_iCockpitAction == VehicleControlEntity::DIMMED_HEADLIGHT)
        TurnLightSwitch();
    // The parking brake's part is taken out so that it alone leaves the brake lights dark. With
    // maxHandBrake 3, parking gives 3 - 3 = 0; a pedal force of 2 on top gives 5 - 3 = 2 and
    // lights them.
    const float fParking = (m_iControlFlags & CONTROL_PARKING_BRAKE) ? data.maxHandBrake : 0.0f;
    SetLight(LIGHT_BRAKE, m_fBrakeForce - fParking != 0.0f);
    SetLight(LIGHT_BACK, m_iGear < 0 && IsEngineRunning());
    ToggleCabinLights();
}

// The driver's and the passengers' lights, each on its key or cockpit switch.
void VehicleEntity::ToggleCabinLights()
{
    static constexpr struct
    {
        CarAction action;
        int iControl;
        uint32_t iLight;
    } LIGHTS[] = {{CAR_DRIVERS_LIGHT, VehicleControlEntity::DRIVER_LIGHT, LIGHT_DRIVER},
                  {CAR_PASSENGERS_LIGHT, VehicleControlEntity::PASSENGER_LIGHT, LIGHT_PASSENGERS}};
    for (const auto& light : LIGHTS) {
        // Key and switch together in one frame count as one press, so the light does not toggle
        // twice.
        if (!m_DriverControls.IsPressed(light.action) && m_iCockpitAction != light.iControl)
            continue;
        m_iLightFlags ^= light.iLight;
        SetControlState(light.iControl, (m_iLightFlags & light.iLight) != 0);
    }
}

void VehicleEntity::SetLight(uint32_t iLight, bool bOn)
{
    m_iLightFlags = bOn ? (m_iLightFlags | iLight) : (m_iLightFlags & ~iLight);
}

// Off, parking lights, dipped headlights, back to parking lights, off.
void VehicleEntity::TurnLightSwitch()
{
    // m_iLightSwitch runs 0, 1, 2, -1 and back to 0. The -1 is parking lights on the way down,
    // kept apart from 1 so that the next step goes to off instead of up to dipped.
    bool bLit = true;
    switch (m_iLightSwitch) {
    case 0:
        m_iLightSwitch = 1;
        m_iLightFlags |= LIGHT_PARKING;
        break;
    case 1:
        m_iLightSwitch = 2;
        m_iLightFlags = (m_iLightFlags & ~LIGHT_PARKING) | LIGHT_DIPPED;
        break;
    case 2:
        m_iLightSwitch = -1;
        m_iLightFlags = (m_iLightFlags & ~(LIGHT_DIPPED | LIGHT_HEADLIGHT)) | LIGHT_PARKING;
        break;
    default:
        m_iLightSwitch = 0;
        m_iLightFlags &= ~(LIGHT_PARKING | LIGHT_DIPPED);
        bLit = false;
        break;
    }
    SetControlState(VehicleControlEntity::DIMMED_HEADLIGHT, bLit);
    SetControlState(VehicleControlEntity::HEADLIGHT, (m_iLightFlags & LIGHT_HEADLIGHT) != 0);
    SetInstrumentLighting(bLit);
}

// The front film window keeps the ventilation's state; every film window follows it.
void VehicleEntity::ToggleVentilation()
{
    bool bOn = false;
    if (m_pFrontFilmWindow) {
        m_pFrontFilmWindow->m_bVentilation = !m_pFrontFilmWindow->m_bVentilation;
        bOn = m_pFrontFilmWindow->m_bVentilation;
    }
    // The windows are given the state rather than toggled one by one, so they cannot drift apart.
    // Without a front window bOn stays false, and a press leaves them all off.
    for (const VSmartPtr<VProceduralWindow>& pWindow : m_FilmWindows)
        pWindow->m_bVentilation = bOn;
    SetControlState(VehicleControlEntity::AIRCONDITION, bOn);
    m_iSoundState =
        bOn ? (m_iSoundState | SOUND_STATE_VENTILATION) : (m_iSoundState & ~SOUND_STATE_VENTILATION);
}
