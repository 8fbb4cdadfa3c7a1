/*
 * Keeps one bus stop's runtime state and its floating marker in step with the game. Update first
 * tests the player's vehicle against the stop, then creates or removes the marker depending on the
 * schedule, and last hides or shows it around the vehicle. Without a path point or a player it
 * changes nothing. The destructor also goes through RemoveMarker, so a marker does not outlive its
 * record.
 */
#include "game/gameplay/BusStopProperty.h"

#include "engine/base/VArchive.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "game/core/app/GameManager.h"
#include "game/environment/SpriteMarker.h"
#include "game/environment/SpriteMarkerManager.h"
#include "game/gameplay/Schedule.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"
#include "game/vehicles/VehicleBase.h"

#include <cmath>

namespace {

constexpr int kFirstVersionWithStopType = 2;
constexpr uint32_t kMarkerShown = 1;
constexpr uint32_t kMarkerHidden = 0;

const VisBaseEntity_cl* EntityOf(const VehicleBase* pVehicle)
{
    return pVehicle ? pVehicle->m_pOwner : nullptr;
}

} // namespace

BusStopProperty::~BusStopProperty()
{
    RemoveMarker();
}

void BusStopProperty::Serialize(VArchive& ar)
{
    // Holds the version to write; on loading, the archive replaces it, so the test below sees the
    // record's own version.
    int version = RECORD_VERSION;
    ar.Exchange(version).Exchange(m_iWaypointID);
    if (version >= kFirstVersionWithStopType)
        ar.Exchange(m_iStopType);
}

void BusStopProperty::Update()
{
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    if (!m_pPathPoint || !pPlayer)
        return;
    // A vehicle without an owner entity counts as no vehicle, because the steps below read the
    // owner's position.
    const VehicleBase* pVehicle = EntityOf(pPlayer->m_pVehicle) ? pPlayer->m_pVehicle : nullptr;
    UpdateInRange(pVehicle);
    if (!IsServedByActiveSchedule())
        RemoveMarker();
    else if (!m_pMarker)
        CreateMarker();
    if (m_pMarker && pVehicle)
        UpdateMarkerVisibility(*pVehicle);
}

void BusStopProperty::UpdateInRange(const VehicleBase* pVehicle)
{
    // Cleared first, so leaving the vehicle also ends being at the stop.
    m_bInRange = false;
    if (!pVehicle)
        return;
    const float* stop = m_pPathPoint->m_vPosition;
    const float* vehicle = pVehicle->m_pOwner->GetPosition();
    // Height is ignored and the limit itself counts: offsets of 1500 and 2000 give a distance of
    // 2500, which is in range.
    m_bInRange = std::hypot(stop[0] - vehicle[0], stop[1] - vehicle[1]) <= IN_RANGE_DISTANCE;
}

bool BusStopProperty::IsServedByActiveSchedule() const
{
    return m_pSchedule && m_pSchedule->m_bActive;
}

void BusStopProperty::CreateMarker()
{
    const float* stop = m_pPathPoint->m_vPosition;
    const float position[3] = {stop[0], stop[1], stop[2] + MARKER_HEIGHT};
    const float scale[2] = {MARKER_SCALE, MARKER_SCALE};
    auto* pMarker = new SpriteMarker();
    if (!SpriteMarkerManager::Instance().CreateMarker(MARKER_MODEL, nullptr, pMarker, scale, position,
                                                      false)) {
        // Tried again next frame.
        delete pMarker;
        return;
    }
    pMarker->m_fLifetime = SpriteMarker::ENDLESS;
    pMarker->m_bOwned = false;
    // Stored only after the manager has accepted the marker, so a set pointer means one that
    // RemoveMarker has to take back.
    m_pMarker = pMarker;
}

void BusStopProperty::RemoveMarker()
{
    if (!m_pMarker)
        return;
    // The manager lets go of the marker before it is freed, and the entity is fetched while the
    // marker still exists.
    SpriteMarkerManager::Instance().DropMarker(m_pMarker);
    // A world unload may have taken the entity already.
    if (VisBaseEntity_cl* pEntity = m_pMarker->m_pEntity.Get())
        VisEntityManager::Instance().RemoveEntity(pEntity);
    delete m_pMarker;
    // Makes a second call harmless and lets Update create a new marker when a schedule becomes
    // active again.
    m_pMarker = nullptr;
}

void BusStopProperty::UpdateMarkerVisibility(const VehicleBase& vehicle)
{
    VisBaseEntity_cl* pEntity = m_pMarker->m_pEntity.Get();
    if (!pEntity)
        return;
    const float* marker = pEntity->GetPosition();
    const float* at = vehicle.m_pOwner->GetPosition();
    // Height counts here, unlike in the in-range test. The return comes before any mask is set, so
    // the last visibility stays.
    if (std::hypot(marker[0] - at[0], marker[1] - at[1], marker[2] - at[2]) >= MARKER_HIDE_RANGE)
        return;
    const float minMargin[3] = {-MARKER_HIDE_MARGIN_X, -MARKER_HIDE_MARGIN_YZ, -MARKER_HIDE_MARGIN_YZ};
    const float maxMargin[3] = {MARKER_HIDE_MARGIN_X, MARKER_HIDE_MARGIN_YZ, MARKER_HIDE_MARGIN_YZ};
    pEntity->SetVisibleBitmask(vehicle.IsPointInBox(marker, minMargin, maxMargin) ? kMarkerHidden
                                                                                  : kMarkerShown);
}
