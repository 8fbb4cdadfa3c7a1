// What slows the road vehicle when nothing drives or brakes it: its tires' rolling resistance,
// a share of the load on the wheels that touch the ground, and the air's drag, growing with the
// square of its speed; both from its definition, both against its motion.
#include "game/vehicles/road/VehicleEntity.h"

#include "engine/base/VUnits.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXWheelShape.h"
#include "game/vehicles/data/VehicleData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float AIR_DENSITY = 1.2f; // kg/m^3, at sea level and 20 degrees
// Rolling resistance grows from nothing to its whole below this speed (m/s), so that it slows a
// vehicle to a stop rather than pushing it to and fro about one.
constexpr float ROLLING_FULL_SPEED = 0.1f;

} // namespace

void VehicleEntity::ApplyRoadResistance()
{
    vPhysXActor* pActor = GetActor();
    if (!pActor || !m_pVehicleData || pActor->IsSleeping())
        return;
    float velocity[3];
    pActor->GetLinearVelocity(velocity);
    for (float& v : velocity)
        v = VUnits::ToMetres(v);
    const float fSpeed =
        std::sqrt(velocity[0] * velocity[0] + velocity[1] * velocity[1] + velocity[2] * velocity[2]);
    if (fSpeed <= 0.0f)
        return;
    const VehicleResistanceData& resistance = m_pVehicleData->resistance;
    const float fRolling =
        resistance.rollingResistance * WheelLoad() * std::min(1.0f, fSpeed / ROLLING_FULL_SPEED);
    const float fDrag =
        0.5f * AIR_DENSITY * resistance.dragCoefficient * resistance.frontalArea * fSpeed * fSpeed;
    const float fAgainst = fRolling + fDrag; // newtons
    if (fAgainst <= 0.0f)
        return;
    float force[3];
    for (int i = 0; i < 3; ++i)
        force[i] = VUnits::ToCentimetres(-fAgainst * velocity[i] / fSpeed);
    pActor->AddForce(force);
}

// Newtons on the springs of the wheels that touch something.
float VehicleEntity::WheelLoad() const
{
    float fLoad = 0.0f;
    for (const std::unique_ptr<WheelShapeData>& pWheel : m_Wheels) {
        vPhysXWheelContact contact;
        if (pWheel->pShape && pWheel->pShape->GetContact(contact))
            fLoad += contact.fContactForce;
    }
    return fLoad;
}
