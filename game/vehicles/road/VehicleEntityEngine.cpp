// The road vehicle's engine and gearbox: the torque curve and its fall to nothing at the engine's
// top speed, engine speed and torque from the wheels, the manual and automatic gear changes with
// the selector, and the steering wheel in the cockpit with the indicator it cancels.
#include "game/vehicles/road/VehicleEntity.h"

#include "engine/base/VUnits.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "game/vehicles/VehicleUnits.h"
#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleData.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <optional>

namespace {

// The clutch closes from 0 to 1 in two seconds after the throttle is taken up again.
constexpr float CLUTCH_RATE = 0.5f;
constexpr float KICK_DOWN_FACTOR = 1.25f;
// With the engine at its limit the wheels get this token torque instead.
constexpr float LIMITED_TORQUE = 1.0f;
// The selector refuses a direction while the vehicle rolls the other way faster than this.
constexpr float SELECTOR_SPEED = 2.0f;

// The steering wheel's angles, degrees: a turn past the first arms the indicator's cancelling,
// a return under the second cancels it.
constexpr float INDICATOR_ARM_ANGLE = 300.0f;
constexpr float INDICATOR_CANCEL_ANGLE = 150.0f;

// Gear n's value of a per-gear list, none where the list has no such entry.
std::optional<float> OfGear(const std::vector<float>& values, int iGear)
{
    if (iGear < 1 || iGear > static_cast<int>(values.size()))
        return std::nullopt;
    return values[size_t(iGear - 1)];
}

// 0 in neutral and in a gear without a ratio.
float GearRatio(const VehicleData& data, int iGear)
{
    if (iGear > 0)
        return OfGear(data.forwardGears, iGear).value_or(0.0f);
    if (iGear < 0)
        return OfGear(data.backwardGears, -iGear).value_or(0.0f);
    return 0.0f;
}

// Only the gears that have a ratio count: a shorter list than the count never lets a gear
// read past it.
int ForwardGearCount(const VehicleData& data)
{
    return std::max(0, std::min(data.numForwardGears, static_cast<int>(data.forwardGears.size())));
}

int BackwardGearCount(const VehicleData& data)
{
    return std::max(0, std::min(data.numBackwardGears, static_cast<int>(data.backwardGears.size())));
}

} // namespace

void VehicleEntity::BuildTorqueCurve()
{
    m_TorqueCurve.clear();
    if (!m_pVehicleData)
        return;
    const VehicleData& data = *m_pVehicleData;
    m_TorqueCurve[data.torqueCurve1[0]] = data.torqueCurve1[1];
    m_TorqueCurve[data.torqueCurve2[0]] = data.torqueCurve2[1];
    m_fTorqueCurveMinRpm = m_TorqueCurve.begin()->first;
    m_fTorqueCurveMaxRpm = m_TorqueCurve.rbegin()->first;
}

float VehicleEntity::EvaluateTorqueCurve(float fRpm) const
{
    if (m_TorqueCurve.empty())
        return 0.0f;
    const auto above = m_TorqueCurve.lower_bound(fRpm);
    if (above == m_TorqueCurve.end())
        return m_TorqueCurve.rbegin()->second;
    if (above->first == fRpm || above == m_TorqueCurve.begin())
        return above->second;
    const auto below = std::prev(above);
    const float a = below->first, b = above->first;
    return (below->second * (b - fRpm) + above->second * (fRpm - a)) / (b - a);
}

float VehicleEntity::EngineTorqueAt(float fRpm) const
{
    const float fMaxRpm = m_pVehicleData ? m_pVehicleData->maxRpm : 0.0f;
    const float fTorque = EvaluateTorqueCurve(fRpm);
    if (fMaxRpm <= 0.0f)
        return fTorque;
    if (fRpm >= fMaxRpm)
        return 0.0f;
    const float fFallFrom = std::min(m_fTorqueCurveMaxRpm, fMaxRpm);
    if (fRpm <= fFallFrom)
        return fTorque;
    return fTorque * (fMaxRpm - fRpm) / (fMaxRpm - fFallFrom);
}

void VehicleEntity::UpdateEngine()
{
    if (!m_pVehicleData)
        return;
    const VehicleData& data = *m_pVehicleData;
    if (!(m_iControlFlags & CONTROL_ENGINE_RUNNING)) {
        m_fEngineTorque = 0.0f;
        return;
    }
    if (m_bAutomatic)
        ShiftAutomatically(data);
    m_fClutch = std::min(1.0f, m_fClutch + CLUTCH_RATE * VehicleComponent::GetFrameTime());

    const float fRatio = GearRatio(data, m_iGear);
    const float fTotalRatio = std::abs(data.differentialRatio * fRatio);
    m_fEngineRpm = fTotalRatio * m_fWheelRpm;
    m_fDrivenAxleLimit = 0.0f;
    if (data.maxRpm > 0.0f && fTotalRatio > 0.0f)
        m_fDrivenAxleLimit = data.maxRpm / fTotalRatio / VehicleUnits::RADIANS_PER_SECOND_TO_RPM;

    float fAcceleration = data.acceleration;
    if ((m_iControlFlags & CONTROL_BOOST) && m_iGear == 1)
        fAcceleration *= KICK_DOWN_FACTOR;
    else
        m_iControlFlags &= ~CONTROL_BOOST;

    // Without tires there is nothing to share the torque among.
    m_fEngineTorque = 0.0f;
    if (data.numTires > 0) {
        m_fEngineTorque = data.differentialRatio * fRatio *
                          (EngineTorqueAt(m_fEngineRpm) * fAcceleration * m_fClutch) / float(data.numTires);
        if (m_iWheelCount >= 1)
            m_fEngineTorque /= float(m_iWheelCount);
    }

    float fLimit = 0.0f;
    if (m_iGear > 0)
        fLimit = VUnits::KmhToMetresPerSecond(data.maxSpeed);
    else if (m_iGear < 0)
        fLimit = VUnits::KmhToMetresPerSecond(data.maxBackwardSpeed);
    if (std::abs(m_fSpeed) >= fLimit)
        m_fEngineTorque = LIMITED_TORQUE;
}

// By last frame's engine speed; in neutral and reverse it does not shift.
void VehicleEntity::ShiftAutomatically(const VehicleData& data)
{
    if (m_iSelector == 0) {
        m_iGear = 0;
        return;
    }
    if (m_iGear < 1)
        return;
    const float fRpm = std::abs(m_fEngineRpm);
    const std::optional<float> up = OfGear(data.maxRpmToGearUp, m_iGear);
    const std::optional<float> down = OfGear(data.minRpmToGearDown, m_iGear);
    if (up && fRpm > *up) {
        GearUp();
        if (m_iSoundState & SOUND_STATE_ACCELERATING)
            StartAccelerationSound();
    } else if (down && fRpm < *down)
        GearDown();
}

void VehicleEntity::GearUp()
{
    if (!m_pVehicleData)
        return;
    if (m_iGear < ForwardGearCount(*m_pVehicleData))
        ++m_iGear;
    if (m_bAutomatic && m_iSelector < 0 && m_iGear >= 0 && BackwardGearCount(*m_pVehicleData) > 0)
        m_iGear = -1;
}

void VehicleEntity::GearDown()
{
    if (!m_pVehicleData)
        return;
    if (m_iGear > -BackwardGearCount(*m_pVehicleData))
        --m_iGear;
    if (m_bAutomatic && m_iSelector > 0 && m_iGear <= 0 && ForwardGearCount(*m_pVehicleData) > 0)
        m_iGear = 1;
}

void VehicleEntity::SelectorUp()
{
    if (m_iSelector <= 0)
        ++m_iSelector;
    if (m_fSpeed < -SELECTOR_SPEED && m_iSelector > 0)
        m_iSelector = 0;
    if (m_iSelector > 0 && m_iGear <= 0 && m_pVehicleData && ForwardGearCount(*m_pVehicleData) > 0)
        m_iGear = 1;
    ShowSelector();
}

void VehicleEntity::SelectorDown()
{
    if (m_iSelector >= 0)
        --m_iSelector;
    if (m_fSpeed > SELECTOR_SPEED && m_iSelector < 0)
        m_iSelector = 0;
    if (m_iSelector < 0 && m_iGear >= 0 && m_pVehicleData && BackwardGearCount(*m_pVehicleData) > 0)
        m_iGear = -1;
    ShowSelector();
}

void VehicleEntity::ShowSelector()
{
    SetControlState(VehicleControlEntity::GEAR_SHIFT, m_iSelector + 1);
    SetControlState(VehicleControlEntity::GEAR_SHIFT0, m_iSelector == -1);
    SetControlState(VehicleControlEntity::GEAR_SHIFT1, m_iSelector == 0);
    SetControlState(VehicleControlEntity::GEAR_SHIFT2, m_iSelector == 1);
}

void VehicleEntity::UpdateSteeringWheel()
{
    if (!m_pSteeringWheelNode || !m_pVehicleData)
        return;
    const float fAngle = SteeringWheelAngle();
    const float euler[3] = {fAngle, 0.0f, 0.0f};
    m_pSteeringWheelNode->SetLocalOrientation(euler);
    CancelIndicator(fAngle);
}

// Degrees; a vehicle that cannot steer keeps its steering wheel at rest.
float VehicleEntity::SteeringWheelAngle() const
{
    const float fMaxSteer = glm::radians(m_pVehicleData->maxSteerAngle);
    if (fMaxSteer == 0.0f)
        return 0.0f;
    return -(m_pVehicleData->maxAngle / fMaxSteer) * m_fSteerAngle;
}

// The indicator goes off once the steering wheel has turned far towards its side and come back.
void VehicleEntity::CancelIndicator(float fAngle)
{
    if (m_iIndicatorLatch == 0) {
        if (fAngle > INDICATOR_ARM_ANGLE && m_iIndicator == -1)
            m_iIndicatorLatch = -1;
        else if (fAngle < -INDICATOR_ARM_ANGLE && m_iIndicator == 1)
            m_iIndicatorLatch = 1;
    }
    if ((fAngle < INDICATOR_CANCEL_ANGLE && m_iIndicatorLatch == -1) ||
        (fAngle > -INDICATOR_CANCEL_ANGLE && m_iIndicatorLatch == 1)) {
        m_iIndicator = 0;
        m_iIndicatorLatch = 0;
    }
}
