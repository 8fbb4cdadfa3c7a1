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

// The player's own vehicles stay when a job ends; they are known by their category, as the
// depot's vehicles are (their type names are written otherwise).
bool IsKeptAtJobEnd(const VehicleBase& vehicle)
{
    return std::strcmp(vehicle.GetCategory(), "PICKUP") == 0 ||
           std::strcmp(vehicle.GetCategory(), "VAN") == 0;
}

void RemoveJobVehicles()
{
    VehicleManager& vehicles = VehicleManager::Instance();
    std::vector<VehicleBase*> removed;
    for (const auto& pRecord : vehicles.m_PlayerVehicles)
        if (pRecord->vehicle && !IsKeptAtJobEnd(*pRecord->vehicle))
            removed.push_back(pRecord->vehicle);
    for (VehicleBase* pVehicle : removed) {
        VisBaseEntity_cl* pOwner = pVehicle->m_pOwner;
        vehicles.RemoveVehicle(pVehicle);
        if (pOwner)
            VisEntityManager::Instance().RemoveEntity(pOwner);
    }
}

} // namespace

RouteSelectionComponent::RouteSelectionComponent() = default;
RouteSelectionComponent::~RouteSelectionComponent() = default;

void RouteSelectionComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ExchangeBoolAsInt(ar, m_bBuses);
    ExchangeBoolAsInt(ar, m_bTrolleyBuses);
    ExchangeBoolAsInt(ar, m_bStreetCars);
    ExchangeBoolAsInt(ar, m_bCableCars);
}

void RouteSelectionComponent::FindSpawnPoint()
{
    if (m_spSpawnPoint && m_spSpawnPoint->GetOwner())
        return;
    m_spSpawnPoint = nullptr;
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
    MessageWindow::Open(
        StringTable::GetString(strings, job.m_pSchedule ? "ScheduleActive" : "MissionActive").c_str());
    if (MessageWindow::s_iResult != 0)
        return;
    RemoveJobVehicles();
    job.End();
}
