// How much inside and outside sound the player hears: inside a vehicle by how open its doors are
// near the camera, in an inside-sound room by the room's values, outdoors all outside sound. The
// rain, the ambience and the vehicles scale their volumes by the mix.
#include "game/population/Player.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/SoundInsideComponent.h"
#include "game/vehicles/TransportSections.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/components/VehicleDoorComponent.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>

namespace {

// An opening this near the camera lets outside sound in, the more the nearer.
constexpr float OPENING_REACH = 1000.0f;
// A closed vehicle still lets this share of the outside sound in.
constexpr float CLOSED_VEHICLE_OUTSIDE = 0.1f;

float Approach(float fValue, float fTarget, float fStep)
{
    return fValue < fTarget ? std::min(fValue + fStep, fTarget) : std::max(fValue - fStep, fTarget);
}

bool HoldsPoint(const VehicleBase& vehicle, const float point[3])
{
    static const float none[3] = {0, 0, 0};
    return vehicle.IsPointInBox(point, none, none);
}

// The vehicle whose box holds the point and whose doors count: a road vehicle's trailer counts
// with its own doors, an articulated bus's with the bus's.
const VehicleBase* Enclosure(const float eye[3])
{
    for (const VehicleBase* pVehicle : VehicleManager::Instance().m_LiveVehicles) {
        if (!pVehicle)
            continue;
        if (HoldsPoint(*pVehicle, eye))
            return pVehicle;
        const VehicleBase* pTrailer = CoupledTrailer(*pVehicle);
        if (!pTrailer || !HoldsPoint(*pTrailer, eye))
            continue;
        if (pVehicle->m_iTypeTag == VehicleBase::TAG_CAR)
            return pTrailer;
        if (pVehicle->IsBus() || pVehicle->IsTrolleyBus())
            return pVehicle;
    }
    return nullptr;
}

// 1 for a shut vehicle; each opening within reach takes its share away, all of it at the camera.
float Closedness(const VehicleBase& vehicle, const float eye[3])
{
    const glm::vec3 at(eye[0], eye[1], eye[2]);
    float k = 1.0f;
    for (int i = 0; i < vehicle.GetDoorCount(); ++i) {
        const VehicleDoorComponent* pDoor = vehicle.GetDoor(i);
        const VisBaseEntity_cl* pNode = pDoor ? pDoor->GetNode() : nullptr;
        if (!pNode || pDoor->m_iState == VehicleDoorComponent::STATE_CLOSED)
            continue;
        const float* door = pNode->GetPosition();
        const float d = glm::distance(at, glm::vec3(door[0], door[1], door[2]));
        if (d > OPENING_REACH)
            continue;
        const float fOpen = 1.0f - d / OPENING_REACH;
        k *= 1.0f - fOpen * fOpen;
    }
    return k;
}

} // namespace

void Player::MoveSoundMix()
{
    const float fStep = SOUND_MIX_RATE * VTimer::Instance().GetTimeDifference();
    m_fInsideWeight = Approach(m_fInsideWeight, m_fInsideWeightTarget, fStep);
    m_fOutsideFactor = Approach(m_fOutsideFactor, m_fOutsideFactorTarget, fStep);
}

void Player::UpdateSoundTargets()
{
    float eye[3];
    VisRenderContext_cl::GetMainRenderContext().GetCameraPosition(eye);
    if (const VehicleBase* pVehicle = Enclosure(eye)) {
        const float k = Closedness(*pVehicle, eye);
        m_fInsideWeightTarget = 1.0f;
        m_fOutsideFactorTarget =
            pVehicle->IsCableCar() ? 1.0f : 1.0f - std::min(k, 1.0f - CLOSED_VEHICLE_OUTSIDE);
        m_eInsideType = SOUND_INSIDE_VEHICLE;
        return;
    }
    for (const SoundInsideComponent* pRoom : ComponentManager::Instance().m_SoundInsides) {
        if (!pRoom->m_bInside)
            continue;
        m_fInsideWeightTarget = 1.0f;
        m_fOutsideFactorTarget = pRoom->m_fOutsideFactor;
        m_eInsideType = pRoom->m_eType;
        return;
    }
    m_fInsideWeightTarget = 0.0f;
    m_fOutsideFactorTarget = 1.0f;
}
