// Populates the city round the camera with AI agents and keeps their number and cost bounded:
// reads Config\AI.xml, keeps the lists of live agents, marks each frame the agents due for their
// decision step so that each thinks about UpdateFrequency times a second at any frame rate,
// posts at most one spawn request a frame in a random active sector, and removes the agents that
// left the active area. It never makes an entity itself: the entity loader does, and registers
// the agent here. It also keeps the AI zones, the streaming zones the application treats apart.
#pragma once

#include "game/core/Manager.h"
#include "game/population/AIConfig.h"

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

class AIController;
class PathPoint;
class VEventSet;
class VisBaseEntity_cl;
class VisZoneResource_cl;

class AIManager : public Manager<AIManager>
{
public:
    static constexpr int KIND_COUNT = AIConfig::KIND_COUNT;
    static constexpr const char* CONFIG_FILE = "Config\\AI.xml";
    // The spawn rotation's states: pedestrian, passenger, car, bus, trolley bus, truck,
    // streetcar, cable car.
    static constexpr int ROTATION_STATES = 8;
    static constexpr int CAR_ATTEMPTS = 4;
    static constexpr int POINT_DRAWS = 4;
    static constexpr float NO_SPAWN_YET = -10000.0f; // engine seconds
    // Agents below this height fell out of the world.
    static constexpr float LOWEST_AGENT_Z = -10000.0f;
    // Agents are removed this much nearer than the zones' cache-in margin.
    static constexpr float DESPAWN_MARGIN = 3000.0f;
    // Night is above NIGHT_FROM and below NIGHT_UNTIL of the day; rail vehicles rest strictly
    // between RAIL_REST_FROM and RAIL_REST_UNTIL.
    static constexpr float NIGHT_FROM = 0.8f;
    static constexpr float NIGHT_UNTIL = 0.21f;
    static constexpr float RAIL_REST_FROM = 1.0f / 24.0f;
    static constexpr float RAIL_REST_UNTIL = 0.25f;

    struct StatLine
    {
        const char* szLabel;
        float fValue;
    };
    static constexpr int STAT_LINES = 20;

    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // Every count, counter and distance back to nothing, then Config\AI.xml read over the
    // defaults.
    void Reset();
    // The agents forgotten (their entities stay), the model lists emptied.
    void Clear();
    void LoadConfig();

    // The streaming zones named under "zones" in Config\AI.xml.
    void CollectAIZones();
    bool IsAIZone(const VisZoneResource_cl* pZone) const;
    const std::vector<VisZoneResource_cl*>& GetAIZones() const { return m_AIZones; }

    // The per-frame work, each also run by the event handling.
    void ScheduleUpdates(float fTimeStep);
    void SpawnAgents();
    void DespawnAgents();
    void UpdateDensity();
    void DrawDebug();

    // A new agent's controller joins the list of all agents and, by its tag and kind, the
    // vehicle-agent or the passenger-agent list.
    void RegisterAgent(AIController* pController);
    // A controller that goes leaves every list, and its entity (or character) the agent entities.
    void ForgetAgent(AIController* pController);
    void AddAgentEntity(VisBaseEntity_cl* pEntity);
    // Takes the agent out of every list and its entity, with the parts its prefab made, out of
    // the world; the engine destroys them at the frame's end (at once outside a frame). Nothing
    // for an agent that is not registered or that CanRemove refuses.
    void RemoveAgent(AIController* pController);
    void UnregisterAgent(AIController* pController);
    // False for a cable car standing on a turntable.
    static bool CanRemove(const AIController& agent);
    void RemoveRoadVehicles();
    void RemoveStreetCars();
    void RemoveCableCars();
    // A spawn request of that kind that the entity loader could not carry out: the kind's live
    // count and the start point's occupancy go back.
    void OnSpawnFailed(int iKind, PathPoint* pStart);
    // Farther from the camera in the ground plane than its class's life distance.
    bool IsBeyondLifeDistance(const AIController* pController) const;
    bool IsValidSpawnPoint(int iKind, const PathPoint* pPoint) const;
    void ToggleDebug();

    // In the order the agents came. Not owned: the entities belong to the scene, each controller
    // to its entity.
    const std::vector<VisBaseEntity_cl*>& GetAgentEntities() const;
    const std::vector<AIController*>& GetAgents() const;
    const std::vector<AIController*>& GetVehicleAgents() const;
    const std::vector<AIController*>& GetPassengerAgents() const;
    int GetAgentCount() const { return int(GetAgents().size()); }

    // What the kinds' counts are at (kind 1 to 8).
    int GetLiveCount(int iKind) const { return m_LiveCount[iKind - 1]; }
    int GetSpawnCounter(int iKind) const { return m_SpawnCounter[iKind - 1]; }
    // The most agents of the kind that may live now, by the density in force and the user's.
    int GetLimit(int iKind) const;
    const std::array<StatLine, STAT_LINES>& GetStatistics() const { return m_Statistics; }

    AIConfig m_Config;
    bool m_bInitialised = false;
    bool m_bRunning = false;
    bool m_bDebug = false;
    int m_iFps = 0;
    int m_iMeasuredFrames = 0;
    float m_fMeasuredTime = 0.0f;
    int m_iSchedulePosition = 0;
    int m_iUpdatesPerFrame = 0;
    int m_iRotationState = 0;
    float m_fCurrentDensity = 0.0f;
    float m_fLastStreetCarSpawn = NO_SPAWN_YET;
    float m_fLastCableCarSpawn = NO_SPAWN_YET;
    std::array<int, KIND_COUNT> m_LiveCount{};
    std::array<int, KIND_COUNT> m_SpawnCounter{};
    std::array<int, KIND_COUNT> m_RotationIndex{};

private:
    using Spawner = bool (AIManager::*)(int iSector);

    void RemoveWorldAgents();
    void AdvanceSpawnCounters();
    // Walks the rotation for one sector; true when an agent was posted.
    bool RunRotation(int iSector, unsigned iFlags);
    bool TryKind(int iKind, int iSector, unsigned iFlags);
    bool IsUnderLimit(int iKind) const;
    bool SpawnPedestrian(int iSector);
    bool SpawnPassenger(int iSector);
    bool SpawnCharacter(int iKind, int iSector, const std::vector<std::string>& models, const char* szFolder,
                        uint32_t iType);
    bool SpawnCar(int iSector);
    bool SpawnBus(int iSector);
    bool SpawnTrolleyBus(int iSector);
    bool SpawnTruck(int iSector);
    bool SpawnRoadVehicle(int iKind, PathPoint* pPoint);
    bool SpawnHeavyVehicle(int iKind, int iSector);
    bool SpawnStreetCar(int iSector);
    bool SpawnCableCar(int iSector);
    PathPoint* DrawFreePoint(int iKind, int iSector) const;
    PathPoint* DrawRailPoint(int iKind, int iSector) const;
    bool PassesVehicleTests(int iKind, const PathPoint& point) const;
    bool IsClearOfClass(uint32_t iTag, const float position[3], float fSeparation) const;
    bool IsCableCarLineTaken(int iLine) const;
    void CountSpawn(int iKind, PathPoint& point);
    const std::string* NextTypeName(int iKind);
    bool CanDespawn(const AIController& agent, const float camera[3], float fLimit) const;
    template <class Match> void RemoveVehicleAgents(Match match);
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

    std::array<StatLine, STAT_LINES> m_Statistics{};
    std::vector<std::string> m_ZoneNames;
    std::vector<VisZoneResource_cl*> m_AIZones;
};
