#include "game/population/AIManager.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "game/population/AIController.h"

#include <algorithm>
#include <tinyxml.h>

const VEventSet& AIManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnEditorModeChanged,
                                  &VisEngineEvents::OnUpdateSceneBegin};
    return events;
}

void AIManager::Init()
{
    RegisterEvents();
    LoadZoneNames();
}

void AIManager::DeInit()
{
    DeregisterEvents();
    ClearAgents();
    m_AIZones.clear();
    m_ZoneNames.clear();
}

void AIManager::LoadZoneNames()
{
    m_ZoneNames.clear();
    TiXmlDocument doc;
    if (!XMLHelper::LoadDocument(doc, "Config\\AI.xml")) {
        VMessageLog::SystemMessage("AIManager - cannot open: %s", "Config\\AI.xml");
        return;
    }
    const TiXmlElement* zones = doc.RootElement() ? doc.RootElement()->FirstChildElement("zones") : nullptr;
    for (const TiXmlElement* zone = zones ? zones->FirstChildElement("zone") : nullptr; zone;
         zone = zone->NextSiblingElement("zone"))
        if (const char* name = zone->Attribute("name"))
            m_ZoneNames.emplace_back(name);
}

void AIManager::CollectAIZones()
{
    m_AIZones.clear();
    VisZoneResourceManager& zones = VisZoneResourceManager::Instance();
    for (int i = 0; i < zones.GetZoneCount(); ++i)
        if (IsAIZone(zones.GetZone(i)))
            m_AIZones.push_back(zones.GetZone(i));
}

bool AIManager::IsAIZone(const VisZoneResource_cl* pZone) const
{
    if (!pZone)
        return false;
    const std::string name = VStringUtil::FileNameWithoutExtension(pZone->GetFileName());
    return std::find(m_ZoneNames.begin(), m_ZoneNames.end(), name) != m_ZoneNames.end();
}

void AIManager::RegisterAgent(AIController* pController)
{
    DropForgotten();
    m_Agents.push_back(pController);
    if (pController->m_iTag == AIController::TAG_VEHICLE)
        m_VehicleAgents.push_back(pController);
    else if (pController->m_iTag == AIController::TAG_CHARACTER &&
             pController->m_iKind == AIController::KIND_PASSENGER)
        m_PassengerAgents.push_back(pController);
    ++m_iSpawnedAgents;
}

// A mass despawn forgets its agents one by one; they leave the lists together at the next look.
void AIManager::ForgetAgent(AIController* pController)
{
    m_ForgottenAgents.insert(pController);
    for (VisBaseEntity_cl* pEntity : {pController->m_pEntity, pController->m_pCharacter})
        m_ForgottenEntities.insert(pEntity);
}

void AIManager::RemoveAgent(AIController* pController)
{
    if (pController && pController->m_pEntity)
        VisEntityManager::Instance().RemoveEntity(pController->m_pEntity);
}

void AIManager::AddAgentEntity(VisBaseEntity_cl* pEntity)
{
    DropForgotten();
    m_AgentEntities.push_back(pEntity);
}

namespace {

// Every item of the list that is among the gone ones leaves it; the rest keep their order.
template <class T> void DropGone(std::vector<T*>& list, const std::unordered_set<const T*>& gone)
{
    if (!gone.empty())
        std::erase_if(list, [&gone](const T* p) { return gone.count(p) > 0; });
}

} // namespace

void AIManager::DropForgotten() const
{
    for (auto* list : {&m_Agents, &m_VehicleAgents, &m_PassengerAgents})
        DropGone(*list, m_ForgottenAgents);
    DropGone(m_AgentEntities, m_ForgottenEntities);
    m_ForgottenAgents.clear();
    m_ForgottenEntities.clear();
}

const std::vector<VisBaseEntity_cl*>& AIManager::GetAgentEntities() const
{
    DropForgotten();
    return m_AgentEntities;
}

const std::vector<AIController*>& AIManager::GetAgents() const
{
    DropForgotten();
    return m_Agents;
}

const std::vector<AIController*>& AIManager::GetVehicleAgents() const
{
    DropForgotten();
    return m_VehicleAgents;
}

const std::vector<AIController*>& AIManager::GetPassengerAgents() const
{
    DropForgotten();
    return m_PassengerAgents;
}

void AIManager::ClearAgents()
{
    m_AgentEntities.clear();
    m_Agents.clear();
    m_VehicleAgents.clear();
    m_PassengerAgents.clear();
    m_ForgottenAgents.clear();
    m_ForgottenEntities.clear();
    m_iSpawnedAgents = 0;
}

// The world's unload takes every agent with it; a new world counts its agents from 0.
void AIManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData->m_pSender == &VisEngineEvents::OnWorldDeInit)
        ClearAgents();
}
