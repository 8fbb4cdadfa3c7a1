/*
 * Casts a ray through the physics module and sorts what it meets by kind. Both casts go through
 * Aim first, which clears the last answer and stores the ends; the module is then handed this
 * object, and OnHit judges the hits, leaving entity, kind, point and normal in the members to be
 * read.
 */
#include "game/population/AIRaycaster.h"

#include "engine/physics/vPhysXModule.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/vehicles/VehicleBase.h"

#include <algorithm>

AIRaycaster::AIRaycaster(vPhysXModule& module) : m_Module(module) {}

AIRaycaster::AIRaycaster() : AIRaycaster(vPhysXModule::Instance()) {}

void AIRaycaster::Reset()
{
    VisPhysicsRaycastClosestResult_cl::Reset();
    m_pHitEntity = nullptr;
    m_iHitKind = HIT_NOTHING;
    m_bStop = false;
    // Only x, y and z are cleared; the fourth component keeps the 1 it was declared with.
    std::fill_n(m_vHitPoint, 3, 0.0f);
    std::fill_n(m_vHitNormal, 3, 0.0f);
}

bool AIRaycaster::OnHit(const VisPhysicsRaycastHit& hit)
{
    if (hit.m_iHitType == VisPhysicsRaycastHit::HIT_TYPE_STATIC_GEOMETRY)
        m_bStop = true;
    // Once m_bStop is set, later hits leave here too, so an entity behind a wall is not recorded.
    if (m_bStop || !hit.m_pEntity)
        return true;
    m_bHit = true;
    m_ClosestHit = hit;
    m_pHitEntity = hit.m_pEntity;
    m_iHitKind = GetHitKind(*hit.m_pEntity);
    std::copy_n(hit.m_vPoint, 3, m_vHitPoint);
    std::copy_n(hit.m_vNormal, 3, m_vHitNormal);
    return false;
}

void AIRaycaster::Cast(const float start[3], const float end[3])
{
    Aim(start, end);
    m_Module.PerformRaycast(this);
}

void AIRaycaster::CastNow(const float start[3], const float end[3])
{
    Aim(start, end);
    m_Module.EnqueueRaycast(this);
    m_Module.HandleEnqueuedRaycasts();
}

void AIRaycaster::Aim(const float start[3], const float end[3])
{
    Reset();
    std::copy_n(start, 3, m_vRayStart);
    std::copy_n(end, 3, m_vRayEnd);
}

// Never gives HIT_NOTHING: an entity of no known class or tag counts as HIT_OTHER.
int AIRaycaster::GetHitKind(const VisBaseEntity_cl& entity)
{
    if (dynamic_cast<const AnimatedCharacter_cl*>(&entity))
        return HIT_CHARACTER;
    const auto* pVehicle = dynamic_cast<const VehicleBase*>(&entity);
    if (!pVehicle)
        return HIT_OTHER;
    switch (pVehicle->m_iTypeTag) {
    case VehicleBase::TAG_CAR:
        return HIT_ROAD_VEHICLE;
    case VehicleBase::TAG_TRAILER:
        return HIT_TRAILER;
    case VehicleBase::TAG_STREETCAR:
        return HIT_STREETCAR;
    case VehicleBase::TAG_CABLECAR:
        return HIT_CABLE_CAR;
    default:
        return HIT_OTHER;
    }
}
