/*
 * Keeps the population of AI agents: it registers them, spreads their decision steps over the
 * frames, and removes them with their entities. Engine events drive it. At the end of a scene
 * update it marks the agents that are due, and at the beginning of one it despawns, spawns and
 * picks the traffic density. A removal first takes the agent out of the lists and path point
 * counts and then removes its entity tree, children first. Agents that vanish by themselves are
 * only noted, and leave the lists when these are next read through a getter, so code here should
 * not read the lists directly.
 */
#include "game/population/AIManager.h"

#include "engine/base/VStringUtil.h"
#include "engine/base/VTimer.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "game/core/app/GameManager.h"
#include "game/environment/WeatherManager.h"
#include "game/population/AIController.h"
#include "game/population/PassengerAIController.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/VehicleBase.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The controlled entity comes first, the character only when there is none; the result is null
// when the agent has neither.
VisBaseEntity_cl* EntityOf(const AIController& agent)
{
    return agent.m_pEntity ? agent.m_pEntity : agent.m_pCharacter;
}

// Null when the agent has no entity or its entity is not a vehicle, so callers test the result
// before asking for its type.
const VehicleBase* VehicleOf(const AIController& agent)
{
    return dynamic_cast<const VehicleBase*>(agent.m_pEntity);
}

bool IsGoing(const VisBaseEntity_cl* pEntity)
{
    return pEntity && pEntity->IsBeingRemoved();
}

// The entity's prefab made its parts (wheels, doors, lights, seats) as its children: they go
// with it. Collected first, as a removal outside a frame destroys at once and changes the tree.
void CollectEntityTree(VisObject3D_cl& object, std::vector<VisBaseEntity_cl*>& tree)
{
    // Objects that are not entities are left out of the list but still walked through, so entities
    // below them are found. Parents land before their children, which the reversed walk in
    // RemoveWithParts relies on.
    if (auto* pEntity = dynamic_cast<VisBaseEntity_cl*>(&object))
        tree.push_back(pEntity);
    for (VisObject3D_cl* pChild : object.GetChildren())
        CollectEntityTree(*pChild, tree);
}

void RemoveWithParts(VisBaseEntity_cl* pEntity)
{
    if (!pEntity)
        return;
    std::vector<VisBaseEntity_cl*> tree;
    CollectEntityTree(*pEntity, tree);
    VisEntityManager& entities = VisEntityManager::Instance();
    // Children first, so that no part is destroyed by its parent's removal before its own.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        entities.RemoveEntity(*it);
}

void LowerOccupancy(PathPoint* pPoint, const AIController* pAgent)
{
    if (!pPoint)
        return;
    // The count stops at zero. The critical hold is released only when this very agent has it, so
    // another agent's hold survives.
    pPoint->m_iOccupancy = std::max(pPoint->m_iOccupancy - 1, 0);
    if (pPoint->m_pCriticalHolder == pAgent)
        pPoint->m_pCriticalHolder = nullptr;
}

void CameraPosition(float camera[3])
{
    VisRenderContext_cl::GetMainRenderContext().GetCameraPosition(camera);
}

// True only in an editor that is not playing the game; outside the editor it is false, so the
// frame work runs.
bool IsEditingOutsidePlay()
{
    return VisEditor::IsActive() && VisEditor::GetMode() != VisEditor::MODE_PLAYING_IN_GAME;
}

// Items of the list that are among the gone ones leave it; the rest keep their order.
template <class T> void DropGone(std::vector<T*>& list, const std::unordered_set<const T*>& gone)
{
    if (!gone.empty())
        std::erase_if(list, [&gone](const T* p) { return gone.count(p) > 0; });
}

} // namespace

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
    // Clear comes before Reset: it empties the lists and drops the initialised flag, which Reset
    // raises again once the configuration is loaded.
    RegisterEvents();
    Clear();
    Reset();
}

void AIManager::DeInit()
{
    DeregisterEvents();
    Clear();
    m_AIZones.clear();
    m_ZoneNames.clear();
}

void AIManager::Reset()
{
    // The configuration returns to its defaults before the file is loaded over it. The agent lists
    // are not touched here; Clear does that.
    m_Config = AIConfig();
    m_iFps = m_iMeasuredFrames = 0;
    m_fMeasuredTime = 0.0f;
    m_iSchedulePosition = m_iUpdatesPerFrame = m_iRotationState = 0;
    m_LiveCount.fill(0);
    m_SpawnCounter.fill(0);
    m_RotationIndex.fill(0);
    m_fCurrentDensity = 0.0f;
    // With m_bRunning down, no agent is spawned or despawned until the end of a frame has run the
    // schedule once.
    m_bDebug = m_bRunning = false;
    LoadConfig();
    m_bInitialised = true;
    m_fLastStreetCarSpawn = m_fLastCableCarSpawn = NO_SPAWN_YET;
}

// Forgets the agents without destroying them; the caller deals with their entities. With the
// initialised flag down, frame events do nothing until Reset has run.
void AIManager::Clear()
{
    m_bInitialised = false;
    m_AgentEntities.clear();
    m_Agents.clear();
    m_VehicleAgents.clear();
    m_PassengerAgents.clear();
    m_ForgottenAgents.clear();
    m_ForgottenEntities.clear();
    m_Config.pedestrians.clear();
    m_Config.passengers.clear();
}

void AIManager::LoadConfig()
{
    m_Config.Load(CONFIG_FILE);
    m_ZoneNames = m_Config.zones;
    VehicleAIController::SetBrakingDistance(m_Config.VehicleBrakingDistance);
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
    // The zone's file name without its extension has to equal a configured name exactly.
    const std::string name = VStringUtil::FileNameWithoutExtension(pZone->GetFileName());
    return std::find(m_ZoneNames.begin(), m_ZoneNames.end(), name) != m_ZoneNames.end();
}

void AIManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    VCallback* pEvent = pData->m_pSender;
    GameManager& game = GameManager::Instance();
    const bool bFrameEvent =
        pEvent == &VisEngineEvents::OnUpdateSceneFinished || pEvent == &VisEngineEvents::OnUpdateSceneBegin;
    // Before initialisation or before the sectors are built, a frame event falls through to the
    // chain below, matches nothing there and has no effect.
    if (m_bInitialised && SectorManager::Instance().IsBuilt() && bFrameEvent) {
        if (IsEditingOutsidePlay() || game.IsPaused())
            return;
        if (pEvent == &VisEngineEvents::OnUpdateSceneFinished) {
            if (!game.m_pPlayer)
                return;
            ScheduleUpdates(VTimer::Instance().GetTimeDifference());
            m_bRunning = true;
            if (m_bDebug)
                DrawDebug();
            return;
        }
        if (!game.m_bGameRunning || !m_bRunning)
            return;
        // Despawning runs first, so the places it frees count for the spawn test in the same
        // frame.
        if (!GetAgents().empty())
            DespawnAgents();
        // The frame rate must lie above the minimum, not just reach it. It is 0 after a reset
        // until the first measurement is complete.
        if (GetAgentCount() < m_Config.MaxAICount && m_iFps > m_Config.MinFramesForSpawning)
            SpawnAgents();
        UpdateDensity();
        return;
    }
    if (pEvent == &VisEngineEvents::OnAfterSceneLoaded) {
        if (!m_bInitialised)
            Reset();
    } else if (pEvent == &VisEngineEvents::OnWorldDeInit) {
        RemoveWorldAgents();
    } else if (pEvent == &VisEngineEvents::OnEditorModeChanged) {
        if (IsEditingOutsidePlay())
            RemoveWorldAgents();
        else if (!m_bInitialised)
            Reset();
    }
}

// Every agent goes with the world, its entity with its parts.
void AIManager::RemoveWorldAgents()
{
    const std::vector<AIController*> agents = GetAgents();
    // The entities are noted before Clear, which empties the lists they are found through. This
    // path does not ask CanRemove, so a cable car on a turntable goes as well.
    std::vector<VisBaseEntity_cl*> entities;
    for (const AIController* pAgent : agents)
        entities.push_back(EntityOf(*pAgent));
    Clear();
    for (VisBaseEntity_cl* pEntity : entities)
        if (VisEntityManager::Instance().Contains(pEntity))
            RemoveWithParts(pEntity);
}

void AIManager::UpdateDensity()
{
    const float fTime = WeatherManager::Instance().m_fTimeOfDay;
    // Night is joined with "or" because it runs across midnight: late evening satisfies the first
    // half, early morning the second. The two limits themselves count as day.
    const bool bNight = fTime > NIGHT_FROM || fTime < NIGHT_UNTIL;
    m_fCurrentDensity = bNight ? m_Config.TrafficDensityNight : m_Config.TrafficDensityDay;
}

void AIManager::ScheduleUpdates(float fTimeStep)
{
    ++m_iMeasuredFrames;
    m_fMeasuredTime += fTimeStep;
    // A new frame rate is taken only between rounds and after at least one second, so it stays the
    // same while a round is under way. For example, 90 frames in 1.5 s give 60.
    if (m_iSchedulePosition == 0 && m_fMeasuredTime >= 1.0f) {
        m_iFps = int(float(m_iMeasuredFrames) / m_fMeasuredTime);
        m_iMeasuredFrames = 0;
        m_fMeasuredTime = 0.0f;
    }
    const std::vector<AIController*>& agents = GetAgents();
    // A round gives every agent UpdateFrequency turns. With 40 agents and a frequency of 5 the
    // budget is 200 turns.
    const int iBudget = m_Config.UpdateFrequency * int(agents.size());
    // This also catches an empty agent list, whose budget is 0, and so keeps the remainder below
    // from dividing by zero. The frame that ends a round marks nobody.
    if (m_iSchedulePosition >= iBudget || m_iFps <= 0) {
        m_iSchedulePosition = 0;
        return;
    }
    // Rounded up, so that the round fits into about a second: 200 turns at 60 frames per second
    // give 259 / 60 = 4 agents a frame, and the round is through after 50 frames.
    m_iUpdatesPerFrame = (iBudget + m_iFps - 1) / m_iFps;
    // The position counts turns, not agents, and wraps around the list: with 40 agents, position
    // 78 marks the agents 38, 39, 0 and 1.
    for (int i = 0; i < m_iUpdatesPerFrame; ++i)
        agents[size_t((m_iSchedulePosition + i) % int(agents.size()))]->m_bUpdated = false;
    m_iSchedulePosition += m_iUpdatesPerFrame;
}

void AIManager::RegisterAgent(AIController* pController)
{
    // Pending departures are settled before the new agent enters. A new controller may lie at the
    // address of a forgotten one and would otherwise be dropped from the lists in its place.
    DropForgotten();
    m_Agents.push_back(pController);
    if (pController->m_iTag == AIController::TAG_VEHICLE)
        m_VehicleAgents.push_back(pController);
    else if (pController->m_iTag == AIController::TAG_CHARACTER &&
             pController->m_iKind == AIController::KIND_PASSENGER)
        m_PassengerAgents.push_back(pController);
    pController->m_bDebugDraw = m_bDebug;
}

// A mass despawn forgets its agents one by one; they leave the lists together at the next look.
void AIManager::ForgetAgent(AIController* pController)
{
    m_ForgottenAgents.insert(pController);
    // One of the two is often null; a null in the set matches no real entity.
    for (VisBaseEntity_cl* pEntity : {pController->m_pEntity, pController->m_pCharacter})
        m_ForgottenEntities.insert(pEntity);
}

void AIManager::AddAgentEntity(VisBaseEntity_cl* pEntity)
{
    // As in RegisterAgent, a new entity may reuse a forgotten one's address, so the old ones have
    // to leave first.
    DropForgotten();
    m_AgentEntities.push_back(pEntity);
}

// False only for a cable car standing on a turntable. RemoveAgent refuses such an agent without a
// sign, so loops that remove agents must not wait for the list to shrink.
bool AIManager::CanRemove(const AIController& agent)
{
    const VehicleBase* pVehicle = VehicleOf(agent);
    return !(pVehicle && pVehicle->IsCableCar() && pVehicle->m_pTurntable);
}

void AIManager::RemoveAgent(AIController* pController)
{
    const std::vector<AIController*>& agents = GetAgents();
    // An agent that is no longer listed is ignored, so a second removal cannot lower the counts
    // twice.
    if (!pController || std::find(agents.begin(), agents.end(), pController) == agents.end() ||
        !CanRemove(*pController))
        return;
    if (pController->m_iKind >= 1 && pController->m_iKind <= KIND_COUNT) {
        // Kinds start at 1 and the arrays at 0: a car, kind 3, is counted at index 2.
        int& iLive = m_LiveCount[size_t(pController->m_iKind - 1)];
        iLive = std::max(iLive - 1, 0);
        --m_SpawnCounter[size_t(pController->m_iKind - 1)];
    }
    // The others' blockers are entity handles: they forget the entity as it goes.
    VisBaseEntity_cl* pEntity = EntityOf(*pController);
    // The order matters: the entity owns the controller, and outside a frame its removal destroys
    // at once. Everything that reads the controller therefore comes first, and the entity pointer
    // was fetched beforehand.
    UnregisterAgent(pController);
    RemoveWithParts(pEntity);
}

void AIManager::UnregisterAgent(AIController* pController)
{
    DropForgotten();
    // An agent counts at both the point it heads for and the one it left, so both are lowered.
    LowerOccupancy(pController->m_pTargetPoint, pController);
    LowerOccupancy(pController->m_pPreviousPoint, pController);
    std::erase(m_Agents, pController);
    if (auto* pVehicle = dynamic_cast<VehicleBase*>(pController->m_pEntity);
        pVehicle && pController->m_iTag == AIController::TAG_VEHICLE)
        pVehicle->Reset();
    std::erase(m_VehicleAgents, pController);
    std::erase(m_PassengerAgents, pController);
    for (VisBaseEntity_cl* pEntity : {pController->m_pEntity, pController->m_pCharacter})
        std::erase(m_AgentEntities, pEntity);
}

// One walk over the live list, as the despawn scan: an agent that a removal destroyed with its
// vehicle (a rider among its parts) has left the list before it is looked at.
template <class Match> void AIManager::RemoveVehicleAgents(Match match)
{
    // The reference is to the live member list, so it shows each removal as it happens.
    const std::vector<AIController*>& vehicles = GetVehicleAgents();
    for (size_t i = 0; i < vehicles.size();) {
        AIController* pAgent = vehicles[i];
        const size_t before = vehicles.size();
        if (!IsGoing(pAgent->m_pEntity) && match(*pAgent))
            RemoveAgent(pAgent);
        DropForgotten();
        // The index moves on only when nothing left the list. If A goes from A, B, C, then B
        // stands at the same index and is looked at next; a refused removal leaves the size alone
        // and is passed.
        if (vehicles.size() == before)
            ++i;
    }
}

void AIManager::RemoveRoadVehicles()
{
    // Every vehicle agent that is not on rails drives the roads.
    RemoveVehicleAgents(
        [](const AIController& agent) { return agent.m_iSecondTag != AIController::TAG_RAIL; });
}

void AIManager::RemoveStreetCars()
{
    RemoveVehicleAgents([](const AIController& agent) {
        const VehicleBase* pVehicle = VehicleOf(agent);
        return agent.m_iSecondTag == AIController::TAG_RAIL && pVehicle && pVehicle->IsStreetCar();
    });
}

void AIManager::RemoveCableCars()
{
    RemoveVehicleAgents([](const AIController& agent) {
        const VehicleBase* pVehicle = VehicleOf(agent);
        return agent.m_iSecondTag == AIController::TAG_RAIL && pVehicle && pVehicle->IsCableCar();
    });
}

void AIManager::OnSpawnFailed(int iKind, PathPoint* pStart)
{
    // Takes back the live count and the place at the start point. The spawn counter stays as it
    // is, unlike in RemoveAgent.
    if (iKind >= 1 && iKind <= KIND_COUNT) {
        int& iLive = m_LiveCount[size_t(iKind - 1)];
        iLive = std::max(iLive - 1, 0);
    }
    if (pStart)
        pStart->m_iOccupancy = std::max(pStart->m_iOccupancy - 1, 0);
}

// Passengers boarding or aboard stay with their vehicle; a cable car on a turntable stays on it.
bool AIManager::CanDespawn(const AIController& agent, const float camera[3], float fLimit) const
{
    const VisBaseEntity_cl* pEntity = EntityOf(agent);
    // An agent that has never had a valid sector is kept, as is one whose entity is missing or
    // already being removed.
    if (agent.m_iSector < 0 || !pEntity || IsGoing(pEntity) || !CanRemove(agent))
        return false;
    const glm::vec3 position(pEntity->GetPosition()[0], pEntity->GetPosition()[1], pEntity->GetPosition()[2]);
    // An entity within 0.01 units of the world origin is not judged by its position and stays.
    if (glm::length(position) < 0.01f)
        return false;
    if (const auto* pPassenger = dynamic_cast<const PassengerAIController*>(&agent);
        pPassenger && pPassenger->m_iState > PassengerAIController::MOVING_OUTSIDE)
        return false;
    const Sector* pSector = SectorManager::Instance().GetSector(agent.m_iSector);
    // Any one reason is enough: no sector object, an inactive sector, a position below the lowest
    // height, or too far from the camera. The distance includes height, unlike the one in
    // IsBeyondLifeDistance.
    return !pSector || !pSector->IsActive() || position.z < LOWEST_AGENT_Z ||
           glm::length(position - glm::vec3(camera[0], camera[1], camera[2])) > fLimit;
}

// One walk: a removed agent leaves its place to the next, a kept one is passed, so the scan ends
// whatever the removal refuses.
void AIManager::DespawnAgents()
{
    VisZoneResourceManager& zones = VisZoneResourceManager::Instance();
    // The first zone's margin stands for all zones; the default serves when there is none.
    const float fMargin = zones.GetZoneCount() > 0 ? zones.GetZone(0)->m_fCacheInMargin
                                                   : VisZoneResource_cl::DEFAULT_CACHE_IN_MARGIN;
    const float fLimit = fMargin - DESPAWN_MARGIN;
    float camera[3];
    CameraPosition(camera);
    const std::vector<AIController*>& agents = GetAgents();
    for (size_t i = 0; i < agents.size();) {
        AIController* pAgent = agents[i];
        const size_t before = agents.size();
        if (CanDespawn(*pAgent, camera, fLimit))
            RemoveAgent(pAgent);
        DropForgotten();
        if (agents.size() == before)
            ++i;
    }
}

bool AIManager::IsBeyondLifeDistance(const AIController* pController) const
{
    const VisBaseEntity_cl* pEntity = pController ? EntityOf(*pController) : nullptr;
    if (!pEntity)
        return false;
    float camera[3];
    CameraPosition(camera);
    const float* position = pEntity->GetPosition();
    // Measured in the ground plane, so the camera's height does not shorten an agent's life.
    const float fDistance = glm::length(glm::vec2(position[0] - camera[0], position[1] - camera[1]));
    // An agent with neither tag keeps a life distance of 0 and counts as beyond it as soon as it
    // is not exactly at the camera.
    float fLife = 0.0f;
    if (pController->m_iTag == AIController::TAG_CHARACTER)
        fLife = m_Config.NPCLifeDistance;
    else if (pController->m_iTag == AIController::TAG_VEHICLE)
        fLife = m_Config.VehicleLifeDistance;
    return fDistance > fLife;
}

void AIManager::ToggleDebug()
{
    m_bDebug = !m_bDebug;
    // Agents that come later take the flag over in RegisterAgent.
    for (AIController* pAgent : GetAgents())
        pAgent->m_bDebugDraw = m_bDebug;
}

void AIManager::DrawDebug()
{
    static constexpr const char* LIVE_LABELS[KIND_COUNT] = {
        "NPC Count",        "Passenger Count", "Car Count",       "Bus Count",
        "TrolleyBus Count", "Truck Count",     "StreetCar Count", "Cable Count"};
    static constexpr const char* COUNTER_LABELS[KIND_COUNT - 1] = {
        "Passenger Spawn Counter",  "Car Spawn Counter",   "Bus Spawn Counter",
        "TrolleyBus Spawn Counter", "Truck Spawn Counter", "StreetCar Spawn Counter",
        "Cable Spawn Counter"};
    // The lines add up to 20: 4 general ones, 8 live counts, 7 spawn counters and the density.
    // m_Statistics must have room for them all.
    size_t iLine = 0;
    m_Statistics[iLine++] = {"AI-Agents", float(GetAgentCount())};
    m_Statistics[iLine++] = {"AI-Frequency", float(m_Config.UpdateFrequency)};
    m_Statistics[iLine++] = {"AI-Frames", float(m_iFps)};
    m_Statistics[iLine++] = {"AI-Updates/Frame", float(m_iUpdatesPerFrame)};
    for (int i = 0; i < KIND_COUNT; ++i)
        m_Statistics[iLine++] = {LIVE_LABELS[i], float(m_LiveCount[size_t(i)])};
    // Pedestrians have no counter line, so the loop starts at 1 and the labels are shifted by one:
    // index 1 takes the first label, the passengers'.
    for (int i = 1; i < KIND_COUNT; ++i)
        m_Statistics[iLine++] = {COUNTER_LABELS[i - 1], float(m_SpawnCounter[size_t(i)])};
    m_Statistics[iLine] = {"Current Traffic Density", m_fCurrentDensity};
}

// Clearing a set costs its whole bucket array, however few it holds: after a mass despawn that
// is thousands of buckets at every look, and the lists are looked at once per agent a frame.
void AIManager::DropForgotten() const
{
    // Most looks end here, which keeps the getters cheap enough to call inside loops.
    if (m_ForgottenAgents.empty() && m_ForgottenEntities.empty())
        return;
    for (auto* list : {&m_Agents, &m_VehicleAgents, &m_PassengerAgents})
        DropGone(*list, m_ForgottenAgents);
    DropGone(m_AgentEntities, m_ForgottenEntities);
    // Emptied after use, so that an address reused by a later agent is not taken for a gone one.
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
    // The returned reference stays bound to the member, but a later call of any getter may shrink
    // the list behind it. Code that walks it while agents can go must use an index and check the
    // size again.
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
