/*
 * Files path points, agents and traffic lights in the lists of one grid cell and keeps its flags
 * and memory count in step with them. A point goes into the general list and into one list for
 * each agent kind that may use it. The sector's active state is passed on to its lights, both when
 * a light is added and when the state changes.
 */
#include "game/population/Sector.h"

#include "game/population/PathPoint.h"
#include "game/population/TrafficController.h"

#include <algorithm>

namespace {
// Kind 1 to 8 in the order of the kind lists, with the flag each sets.
constexpr uint8_t kKindFlags[8] = {Sector::HAS_PEDESTRIAN, Sector::HAS_PASSENGER,   Sector::HAS_CAR,
                                   Sector::HAS_BUS,        Sector::HAS_TROLLEY_BUS, Sector::HAS_TRUCK,
                                   Sector::HAS_STREETCAR,  Sector::HAS_CABLE_CAR};
constexpr int kEntryBytes = 4;

// Takes out the first match and tells whether there was one, so that callers lower the memory
// count only for a real removal.
template <class T> bool EraseFrom(std::vector<T*>& list, T* pItem)
{
    auto it = std::find(list.begin(), list.end(), pItem);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}
} // namespace

void Sector::AddPoint(PathPoint* pPoint)
{
    m_Points.push_back(pPoint);
    // Kinds count from 1 and the lists from 0: a point usable by kind 3 goes into m_KindPoints[2]
    // and sets HAS_CAR.
    for (int kind = 1; kind <= 8; ++kind) {
        if (!pPoint->IsUsableBy(kind))
            continue;
        m_KindPoints[kind - 1].push_back(pPoint);
        m_iKindFlags |= kKindFlags[kind - 1];
    }
    m_iMemory += kEntryBytes;
}

const std::vector<PathPoint*>& Sector::GetPointsOfKind(int iAgentKind) const
{
    // A shared empty list, so that a kind out of range still has something to refer to.
    static const std::vector<PathPoint*> s_none;
    return iAgentKind >= 1 && iAgentKind <= 8 ? m_KindPoints[iAgentKind - 1] : s_none;
}

void Sector::AddVehicleController(VehicleAIController* pController)
{
    m_VehicleControllers.push_back(pController);
    m_iMemory += kEntryBytes;
}

void Sector::AddCharacterController(AIController* pController)
{
    m_CharacterControllers.push_back(pController);
    m_iMemory += kEntryBytes;
}

void Sector::AddTrafficController(TrafficController* pController)
{
    m_TrafficControllers.push_back(pController);
    // SetActive reaches only lights already listed, so a new one takes the present state here.
    pController->m_bActive = m_bActive;
    m_iMemory += kEntryBytes;
}

void Sector::RemoveVehicleController(VehicleAIController* pController)
{
    if (EraseFrom(m_VehicleControllers, pController))
        m_iMemory -= kEntryBytes;
}

void Sector::RemoveCharacterController(AIController* pController)
{
    if (EraseFrom(m_CharacterControllers, pController))
        m_iMemory -= kEntryBytes;
}

void Sector::RemoveTrafficController(TrafficController* pController)
{
    if (EraseFrom(m_TrafficControllers, pController))
        m_iMemory -= kEntryBytes;
}

void Sector::SetActive(bool bActive)
{
    m_bActive = bActive;
    for (TrafficController* pLight : m_TrafficControllers)
        pLight->m_bActive = bActive;
}

void Sector::ClearPoints()
{
    // Must come before the list is emptied; AddPoint counted each point once, however many kinds
    // it serves.
    m_iMemory -= kEntryBytes * static_cast<int>(m_Points.size());
    m_Points.clear();
    for (auto& list : m_KindPoints)
        list.clear();
    m_iKindFlags = 0;
}

void Sector::Clear()
{
    m_Points.clear();
    for (auto& list : m_KindPoints)
        list.clear();
    m_VehicleControllers.clear();
    m_CharacterControllers.clear();
    m_TrafficControllers.clear();
}
