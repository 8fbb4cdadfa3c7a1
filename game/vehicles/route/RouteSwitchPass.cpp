/*
 * Sets a network's switches from the routes of nearby rail vehicles at the start of each scene
 * update. Run collects the junctions sorted by x, lets every live vehicle bid for those in its x
 * range, then applies the winning entries. A switch nobody bids for keeps its state.
 */
#include "game/vehicles/route/RouteSwitchPass.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/route/RouteSystem.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

RouteSwitchPass::RouteSwitchPass(const RouteSystem& system) : m_system(system)
{
    // The callback holds a raw pointer to this object, so the destructor has to take it back.
    VisEngineEvents::OnUpdateSceneBegin.RegisterCallback(this);
}

RouteSwitchPass::~RouteSwitchPass()
{
    VisEngineEvents::OnUpdateSceneBegin.DeregisterCallback(this);
}

void RouteSwitchPass::OnHandleCallback(IVisCallbackDataObject_cl*)
{
    Run();
}

void RouteSwitchPass::Run()
{
    CollectJunctions();
    if (m_junctions.empty())
        return;
    MatchVehicles();
    // In the network's order, as each switch closing a track it shares with another always did.
    for (size_t i = 0; i < m_wanted.size(); ++i)
        if (m_wanted[i].entry)
            m_system.switches[i]->SetState(m_wanted[i].entry->state);
}

void RouteSwitchPass::CollectJunctions()
{
    constexpr float REACH2 = RouteSwitch::VEHICLE_RADIUS * RouteSwitch::VEHICLE_RADIUS;
    m_junctions.clear();
    // Starting at the squared reach makes one comparison do both jobs: a vehicle 25000 away has
    // 6.25e8 against 4e8 and is turned down like any that is farther than the best so far.
    m_wanted.assign(m_system.switches.size(), Wanted{nullptr, REACH2});
    glm::vec3 junction;
    for (size_t i = 0; i < m_system.switches.size(); ++i)
        if (m_system.switches[i]->FindJunction(junction))
            m_junctions.push_back({junction, i});
    // Needed by the binary search in MatchVehicles. Sorting loses the network's order, so each
    // junction carries its switch's index.
    std::sort(m_junctions.begin(), m_junctions.end(),
              [](const Junction& a, const Junction& b) { return a.position.x < b.position.x; });
}

// Walked in the live list's order with a strictly nearer one winning, so of two at the same
// distance the earlier sets the switch, as when each switch walked the list itself.
void RouteSwitchPass::MatchVehicles()
{
    const auto byX = [](const Junction& j, float x) { return j.position.x < x; };
    for (const VehicleBase* pVehicle : VehicleManager::Instance().m_LiveVehicles) {
        if (!pVehicle->m_pOwner)
            continue;
        const glm::vec3 position = glm::make_vec3(pVehicle->m_pOwner->GetPosition());
        // The x range only narrows the candidates; a junction inside it can still be too far in y
        // or z, which the squared distance decides.
        const float fLast = position.x + RouteSwitch::VEHICLE_RADIUS;
        for (auto it = std::lower_bound(m_junctions.begin(), m_junctions.end(),
                                        position.x - RouteSwitch::VEHICLE_RADIUS, byX);
             it != m_junctions.end() && it->position.x <= fLast; ++it) {
            Wanted& wanted = m_wanted[it->switchIndex];
            const glm::vec3 offset = position - it->position;
            const float fDistance2 = glm::dot(offset, offset);
            if (fDistance2 >= wanted.nearest2 || !RouteSwitch::IsRailVehicle(*pVehicle))
                continue;
            // The best distance shrinks only when the route names this switch, so a nearer vehicle
            // with no need of it does not shut out a farther one that has.
            if (const SwitchState* pEntry = m_system.switches[it->switchIndex]->FindEntry(*pVehicle)) {
                wanted.entry = pEntry;
                wanted.nearest2 = fDistance2;
            }
        }
    }
}
