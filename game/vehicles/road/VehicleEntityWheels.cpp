// The road vehicle's wheels: physics wheel shapes made from the definition's tires, driven,
// braked and steered every frame, with the visible wheels placed on them.
#include "game/vehicles/road/VehicleEntity.h"

#include "engine/base/VUnits.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisMath_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXWheelShape.h"
#include "game/vehicles/VehicleUnits.h"
#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/components/VehicleLiftingComponent.h"
#include "game/vehicles/data/VehicleComponentData.h"
#include "game/vehicles/data/VehicleData.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/trigonometric.hpp>

namespace {

// Below this the wheels count as standing still.
constexpr float STANDING_WHEEL_RPM = 0.1f;
// A contact pushing less than this leaves the visible wheel hanging on its spring.
constexpr float GROUND_CONTACT_FORCE = 1000.0f;
// The wheel objects stay out of the views that draw with this bit of the visible bitmask.
constexpr uint32_t VISIBLE_WHEEL_BIT = 0x4;
// The engine brakes a coasting vehicle with the brakes' share over five times the gear.
constexpr float ENGINE_BRAKE_DIVISOR = 5.0f;
// The body's first two children (the body and its inner box) never touch its own wheels.
constexpr int BODY_SHAPES_IGNORED = 2;

struct TireFlag
{
    int iTire, iWheel;
};
constexpr TireFlag TIRE_FLAGS[] = {
    {VehicleTireData::FLAG_BRAKE, WheelShapeData::FLAG_BRAKE},
    {VehicleTireData::FLAG_STEER, WheelShapeData::FLAG_STEER},
    {VehicleTireData::FLAG_TORQUE, WheelShapeData::FLAG_TORQUE},
    {VehicleTireData::FLAG_REVERSE_STEER, WheelShapeData::FLAG_REVERSE_STEER},
};

int WheelFlags(int iTireFlags)
{
    int iFlags = WheelShapeData::FLAGS_ALWAYS;
    for (const TireFlag& flag : TIRE_FLAGS)
        if (iTireFlags & flag.iTire)
            iFlags |= flag.iWheel;
    return iFlags;
}

// The wheel's axle (its x) along the vehicle's y, its suspension (y) along z, its rolling
// direction (z) along x.
const VisMatrix3x3& WheelMountRotation()
{
    static const VisMatrix3x3 rotation{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    return rotation;
}

vPhysXTireFunction Longitudinal(const VehicleTireData& tire)
{
    return {tire.longitudalForceExtremumSlip, tire.longitudalForceExtremumValue,
            tire.longitudalForceAsymptoteSlip, tire.longitudalForceAsymptoteValue,
            tire.longitudalForceStiffnessFactor};
}

vPhysXTireFunction Lateral(const VehicleTireData& tire)
{
    return {tire.lateralForceExtremumSlip, tire.lateralForceExtremumValue, tire.lateralForceAsymptoteSlip,
            tire.lateralForceAsymptoteValue, tire.lateralForceStiffnessFactor};
}

// The spring's values are given for the wheel's centre; the wheel's spring acts over its travel.
// A tire without travel has its values as they stand rather than infinite ones.
float SpringScale(const VehicleTireData& tire)
{
    if (tire.suspension <= 0.0f)
        return 1.0f;
    return (tire.radius + tire.suspension) / tire.suspension;
}

vPhysXWheelShapeDesc WheelDesc(const VehicleTireData& tire, const float position[3])
{
    vPhysXWheelShapeDesc desc;
    std::copy_n(position, 3, desc.localPosition);
    desc.localRotation = WheelMountRotation();
    desc.fRadius = tire.radius;
    desc.fSuspensionTravel = tire.suspension;
    const float k = SpringScale(tire);
    desc.fSpring = tire.springRestitution * k;
    desc.fDamper = tire.springDamping * k;
    desc.fTargetValue = tire.springBias * k;
    desc.fInverseWheelMass = tire.inverseMass;
    desc.longitudinal = Longitudinal(tire);
    desc.lateral = Lateral(tire);
    desc.iGroup = 2;
    return desc;
}

} // namespace

void VehicleEntity::CreateWheels()
{
    vPhysXActor* pActor = GetActor();
    if (!pActor || !m_pVehicleData)
        return;
    const VisMatrix3x3 toVehicle = GetRotationMatrix().Transposed();
    for (const VehicleTireData& tire : m_pVehicleData->tires) {
        VisObject3D_cl* pObject = FindNode(tire.name.c_str());
        if (!pObject)
            continue;
        auto pWheel = std::make_unique<WheelShapeData>();
        // In the vehicle's own frame, also for a wheel further down its tree.
        const glm::vec3 offset = PositionOf(*pObject) - PositionOf(*this);
        toVehicle.Transform(glm::value_ptr(offset), pWheel->localPosition);
        std::copy_n(pWheel->localPosition, 3, pWheel->posePosition);
        pWheel->iFlags = WheelFlags(tire.flags);
        pWheel->pVehicle = this;
        const float position[3] = {pWheel->localPosition[0], pWheel->localPosition[1],
                                   pWheel->localPosition[2]};
        CreateWheelShape(tire, position, *pActor, *this, pObject, std::move(pWheel));
    }
}

void VehicleEntity::CreateWheelShape(const VehicleTireData& tire, const float position[3], vPhysXActor& actor,
                                     VehicleEntity& owner, VisObject3D_cl* pWheelObject,
                                     std::unique_ptr<WheelShapeData> pRecord)
{
    vPhysXWheelShapeDesc desc = WheelDesc(tire, position);
    desc.pUserData = pWheelObject;
    vPhysXWheelShape* pShape = actor.CreateWheelShape(desc);
    if (!pShape)
        return;
    pShape->SetUserData(pWheelObject);
    pShape->SetLateralTireForceFunction(desc.lateral);
    pShape->SetLongitudinalTireForceFunction(desc.longitudinal);
    for (int i = 0; i < BODY_SHAPES_IGNORED; ++i)
        vPhysXModule::Instance().SetShapePairIgnored(pShape, &actor, i, true);
    pRecord->pShape = pShape;
    pRecord->pTire = &tire;
    pRecord->pWheelObject = pWheelObject;
    owner.m_Wheels.push_back(std::move(pRecord));
}

// The wheels of this frame are counted afresh, so the engine shares its torque among them and
// not among every wheel update since the vehicle was made.
void VehicleEntity::UpdateWheels()
{
    const VisMatrix3x3 baseRotation = WheelMountRotation().Transposed();
    float fRpm = 0.0f;
    m_iWheelCount = 0;
    for (const std::unique_ptr<WheelShapeData>& pWheel : m_Wheels) {
        if (!pWheel->pShape)
            continue;
        UpdateWheel(*pWheel, baseRotation);
        fRpm += std::abs(pWheel->pShape->GetAxleSpeed()) * VehicleUnits::RADIANS_PER_SECOND_TO_RPM;
        ++m_iWheelCount;
    }
    // No wheels turn no engine.
    m_fWheelRpm = m_iWheelCount > 0 ? fRpm / float(m_iWheelCount) : 0.0f;
    if (std::abs(m_fWheelRpm) < STANDING_WHEEL_RPM)
        m_fWheelRpm = 0.0f;
}

bool VehicleEntity::UpdateWheel(WheelShapeData& wheel, const VisMatrix3x3& baseRotation)
{
    vPhysXWheelShape& shape = *wheel.pShape;
    auto* pEntity = dynamic_cast<VisBaseEntity_cl*>(wheel.pWheelObject);
    if (pEntity)
        pEntity->SetVisibleBitmask(pEntity->GetVisibleBitmask() & ~VISIBLE_WHEEL_BIT);
    DriveWheel(wheel);

    VisMatrix3x3 rotation = shape.GetGlobalOrientation();
    float position[3];
    shape.GetGlobalPosition(position);
    vPhysXWheelContact contact;
    const bool bContact = shape.GetContact(contact);
    const float fRadius = shape.GetRadius();
    if (const VehicleLiftingComponent* pLift = Lifting())
        shape.SetSuspensionTravel(pLift->GetValue() + wheel.pTire->suspension);
    const float fTravel = shape.GetSuspensionTravel();

    float axleUp[3];
    rotation.GetColumn(1, axleUp);
    const glm::vec3 up = ToVec3(axleUp);
    const glm::vec3 at = bContact && contact.fContactForce > GROUND_CONTACT_FORCE
                             ? glm::vec3(position[0], position[1], contact.point[2]) + up * fRadius
                             : ToVec3(position) - up * fTravel;

    wheel.fRollAngle -= shape.GetAxleSpeed() * VehicleComponent::GetFrameTime();
    constexpr float fullTurn = glm::two_pi<float>();
    if (wheel.fRollAngle > fullTurn)
        wheel.fRollAngle -= fullTurn;
    else if (wheel.fRollAngle < -fullTurn)
        wheel.fRollAngle += fullTurn;

    if (wheel.pWheelObject) {
        // The wheel models stand in the vehicle's axes: back from the mount's, steered about the
        // vertical, rolled about the axle.
        const VisMatrix3x3 visible = rotation * baseRotation *
                                     VisMath_cl::EulerToMatrix(glm::degrees(shape.GetSteerAngle()),
                                                               glm::degrees(-wheel.fRollAngle), 0.0f);
        wheel.pWheelObject->SetPositionAndRotation(&at.x, visible);
    }
    wheel.globalRotation = rotation;
    std::copy_n(position, 3, wheel.globalPosition);
    return bContact;
}

// Motor and brake torques and the steering of one wheel from this frame's drive.
void VehicleEntity::DriveWheel(WheelShapeData& wheel)
{
    vPhysXWheelShape& shape = *wheel.pShape;
    if (wheel.iFlags & WheelShapeData::FLAG_TORQUE)
        shape.SetMotorTorque(LimitedByEngine(wheel, m_fMotorTorque));
    if (wheel.iFlags & WheelShapeData::FLAG_BRAKE) {
        float fBrake = wheel.pTire->maxBrakeForce * m_fBrakeForce;
        if (m_bPlayerInside && m_fMotorTorque == 0.0f && m_fSpeed != 0.0f && m_fBrakeForce == 0.0f &&
            m_iGear > 0 && m_pVehicleData)
            fBrake = m_pVehicleData->maxBrake / (ENGINE_BRAKE_DIVISOR * float(m_iGear));
        shape.SetBrakeTorque(fBrake);
    }
    if (wheel.iFlags & WheelShapeData::FLAG_STEER)
        shape.SetSteerAngle(-m_fSteerAngle);
    if (wheel.iFlags & WheelShapeData::FLAG_REVERSE_STEER)
        shape.SetSteerAngle(m_fRearSteerAngle);
}

// The engine turns no faster than its maxRpm, and an axle with nothing to hold it back (a wheel
// in the air) would spin up far past that within a frame: the torque is what brings the axle to
// the engine's limit by the frame's end, never more.
float VehicleEntity::LimitedByEngine(const WheelShapeData& wheel, float fTorque) const
{
    const float dt = VehicleComponent::GetFrameTime();
    const VehicleTireData& tire = *wheel.pTire;
    if (m_fDrivenAxleLimit <= 0.0f || tire.inverseMass <= 0.0f || dt <= 0.0f)
        return fTorque;
    const float fRadius = VUnits::ToMetres(tire.radius);
    const float fInertia = fRadius * fRadius / tire.inverseMass;
    const float fAxleSpeed = wheel.pShape->GetAxleSpeed();
    if (fTorque > 0.0f)
        return std::min(fTorque, std::max(0.0f, (m_fDrivenAxleLimit - fAxleSpeed) * fInertia / dt));
    return std::max(fTorque, std::min(0.0f, (-m_fDrivenAxleLimit - fAxleSpeed) * fInertia / dt));
}

const VehicleLiftingComponent* VehicleEntity::Lifting() const
{
    return static_cast<const VehicleLiftingComponent*>(FindComponent(VehicleComponentData::TAG_LIFTING));
}

float VehicleEntity::LiftValue() const
{
    const VehicleLiftingComponent* pLift = Lifting();
    return pLift ? pLift->GetValue() : 0.0f;
}
