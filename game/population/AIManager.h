// Stand-in: spawns and runs the AI agents: traffic, pedestrians, passengers. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "game/core/Manager.h"

#include <string>
#include <unordered_set>
#include <vector>

class AIController;
class VEventSet;
class VisBaseEntity_cl;
class VisZoneResource_cl;

class AIManager : public Manager<AIManager>
{
public:
    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // The streaming zones named under "zones" in Config\AI.xml.
    void CollectAIZones();
    bool IsAIZone(const VisZoneResource_cl* pZone) const;
    const std::vector<VisZoneResource_cl*>& GetAIZones() const { return m_AIZones; }

    // A new agent's controller joins the list of all agents and, by its tag and kind, the
    // vehicle-agent or the passenger-agent list; the spawn count grows by one.
    void RegisterAgent(AIController* pController);
    // A controller that goes leaves every list, and its entity (or character) the agent entities.
    void ForgetAgent(AIController* pController);
    void AddAgentEntity(VisBaseEntity_cl* pEntity);
    // Takes the agent's entity out of the world; the engine destroys it with its controller at
    // the frame's end (at once outside a frame), and the controller then leaves the lists.
    void RemoveAgent(AIController* pController);
    // The agents live until the world goes.
    bool IsBeyondLifeDistance(const AIController*) const { return false; }

    // In the order the agents came. Not owned: the entities belong to the scene, each controller
    // to its entity.
    const std::vector<VisBaseEntity_cl*>& GetAgentEntities() const;
    const std::vector<AIController*>& GetAgents() const;
    const std::vector<AIController*>& GetVehicleAgents() const;
    const std::vector<AIController*>& GetPassengerAgents() const;

    int m_iSpawnedAgents = 0;

private:
    void ClearAgents();
    void LoadZoneNames();
    // What went since the last look leaves the lists, in one walk over each.
    void DropForgotten() const;

    mutable std::vector<VisBaseEntity_cl*> m_AgentEntities;
    mutable std::vector<AIController*> m_Agents;
    mutable std::vector<AIController*> m_VehicleAgents;
    mutable std::vector<AIController*> m_PassengerAgents;
    // Gone, never dereferenced: only their addresses are matched. A new agent or entity drops
    // them first, so an address the allocator gives again is never taken for a gone one.
    mutable std::unordered_set<const AIController*> m_ForgottenAgents;
    mutable std::unordered_set<const VisBaseEntity_cl*> m_ForgottenEntities;

    std::vector<std::string> m_ZoneNames;
    std::vector<VisZoneResource_cl*> m_AIZones;
};
