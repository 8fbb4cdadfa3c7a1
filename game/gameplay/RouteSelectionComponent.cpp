/*
 * Lets the player pick a route at the supervisor. Each update first makes sure there is a spawn
 * point, then asks the service point whether the player has taken up the offer, and finally opens
 * the route window or, if a mission is active, the question whether to end it.
 */
#include "game/gameplay/RouteSelectionComponent.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisObject3D_cl.h"
#include "game/core/StringTable.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/SpawnPointComponent.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/RouteWindow.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"

#include <cstring>
#include <tinyxml.h>
#include <vector>

V_IMPLEMENT_TYPE(RouteSelectionComponent, IVObjectComponent)

V_BEGIN_VARTABLE(RouteSelectionComponent)
V_VARIABLE(m_bBuses, "TRUE", "")
V_VARIABLE(m_bTrolleyBuses, "FALSE", "")
V_VARIABLE(m_bStreetCars, "FALSE", "")
V_VARIABLE(m_bCableCars, "FALSE", "")
V_END_VARTABLE(RouteSelectionComponent)

namespace {

} // namespace

RouteSelectionComponent::RouteSelectionComponent() = default;
RouteSelectionComponent::~RouteSelectionComponent() = default;

void RouteSelectionComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    // The four flags are exchanged in this fixed order whatever the version, so the sequence must
    // not change.
    ExchangeBoolAsInt(ar, m_bBuses);
    ExchangeBoolAsInt(ar, m_bTrolleyBuses);
    ExchangeBoolAsInt(ar, m_bStreetCars);
    ExchangeBoolAsInt(ar, m_bCableCars);
}

void RouteSelectionComponent::FindSpawnPoint()
{
    // A spawn point without an owner has been detached, so it is dropped and the search starts
    // again.
    if (m_spSpawnPoint && m_spSpawnPoint->GetOwner())
        return;
    m_spSpawnPoint = nullptr;
    // The owner must be a VisObject3D_cl, as the cast is unchecked. Only its direct children are
    // searched.
    for (VisObject3D_cl* pChild : static_cast<VisObject3D_cl*>(GetOwner())->GetChildren()) {
        if (auto* pSpawn = pChild->FindComponent<SpawnPointComponent>()) {
            m_spSpawnPoint = pSpawn;
            return;
        }
    }
}

void RouteSelectionComponent::Update()
{
    FindSpawnPoint();
    // The spawn point is tested first, so without one Offer is not even called.
    if (!m_spSpawnPoint || !m_servicePoint.Offer(*static_cast<VisObject3D_cl*>(GetOwner())))
        return;
    if (Mission* pJob = ObjectiveManager::Instance().GetActiveMission())
        OfferJobEnd(*pJob);
    else
        RouteWindow::Open(this);
}

void RouteSelectionComponent::OfferJobEnd(Mission& job)
{
    TiXmlDocument strings;
    StringTable::Load("Strings\\GameStrings.xml", strings);
    // The answer is read straight after this call, so the window must have been answered by the
    // time Open returns. A result of 0 is the yes; any other leaves vehicles and job as they are.
    MessageWindow::Open(
        StringTable::GetString(strings, job.m_pSchedule ? "ScheduleActive" : "MissionActive").c_str());
    if (MessageWindow::s_iResult != 0)
        return;
    // His own vehicles are known by their category: their type names are written otherwise.
    VehicleManager::Instance().RemovePlayerVehicles(
        [](const VehicleBase& vehicle) { return !VehicleManager::IsOwnVehicle(vehicle); });
    job.End();
}
