// The AI manager's spawning: the counters, the rotation over the kinds, the limits and the eight
// spawners, each posting one spawn request for the entity loader.
#include "engine/base/VFourCC.h"
#include "engine/base/VRandom.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisZoneResource_cl.h"
#include "game/core/SpawnRequest.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/Waypoint.h"
#include "game/population/AIController.h"
#include "game/population/AIManager.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/route/RouteSystem.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>

namespace {

// Indexed by kind minus 1, in the same order as the rotation states and the spawner table in
// TryKind. A kind whose bit the sector lacks is skipped before a point is drawn for it.
constexpr uint8_t KIND_FLAGS[AIManager::KIND_COUNT] = {
    Sector::HAS_PEDESTRIAN,  Sector::HAS_PASSENGER, Sector::HAS_CAR,       Sector::HAS_BUS,
    Sector::HAS_TROLLEY_BUS, Sector::HAS_TRUCK,     Sector::HAS_STREETCAR, Sector::HAS_CABLE_CAR};
// The vehicle manager's AI type list of each kind from the car on; the cable car's goes by line.
constexpr int AI_TYPE_LISTS[] = {VehicleManager::AI_CARS, VehicleManager::AI_BUSES,
                                 VehicleManager::AI_TROLLEYBUSES, VehicleManager::AI_TRUCKS,
                                 VehicleManager::AI_STREETCARS};
// The user's densities in per cent, of the kinds that have one.
constexpr int GameSettings::*USER_DENSITIES[AIManager::KIND_COUNT] = {&GameSettings::PedestrianDensity,
                                                                      &GameSettings::PassengerDensity,
                                                                      &GameSettings::CarDensity,
                                                                      nullptr,
                                                                      nullptr,
                                                                      &GameSettings::TruckDensity,
                                                                      nullptr,
                                                                      nullptr};
// Passengers spawn at once beside the stop the player's vehicle waits at, now and then.
constexpr float STOP_SPAWN_FROM = 0.005f;
// Both ends are excluded: a draw of 0.007 passes, 0.005 and 0.01 do not.
constexpr float STOP_SPAWN_UNTIL = 0.01f;

constexpr const char* STREETCAR_ROUTES = "Routes\\StreetCar\\StreetCar.xml";
constexpr const char* STREETCAR_WIRE_ROUTES = "Routes\\StreetCar\\StreetCar_Trolley.xml";
constexpr const char* STREETCAR_LINE = "StreetCar";
constexpr const char* CABLECAR_ROUTES = "Routes\\CableCar\\CableCar.xml";
// A point's cable-car line is twice the line's number plus 1 when it runs in reverse.
constexpr const char* CABLECAR_LINES[] = {"California", "Powell-Hyde", "Powell-Mason"};

// Wraps a plain float triple for glm; the array must hold at least three floats.
glm::vec3 Vec(const float v[3])
{
    return {v[0], v[1], v[2]};
}

glm::vec3 CameraAt()
{
    float camera[3];
    VisRenderContext_cl::GetMainRenderContext().GetCameraPosition(camera);
    return Vec(camera);
}

// Height is left out, so a point on a slope or a bridge counts by its distance on the map alone.
float GroundDistance(const glm::vec3& a, const glm::vec3& b)
{
    return glm::length(glm::vec2(a.x - b.x, a.y - b.y));
}

// A point that lies in no zone at all fails too, the same as one whose zone is not loaded.
bool IsInLoadedZone(const PathPoint& point)
{
    const VisZoneResource_cl* pZone = FindZoneAtPosition(point.m_vPosition);
    return pZone && pZone->IsLoaded();
}

// Without an application the default-constructed settings stand in, so GetLimit can be asked at
// any time.
const GameSettings& UserSettings()
{
    static const GameSettings defaults;
    return g_pGameApp ? g_pGameApp->m_Settings : defaults;
}

// Hyde and Mason share their rails out of town: they count as one line.
int CableCarLineGroup(int iLine)
{
    return iLine / 2 == 0 ? 0 : 1;
}

// The player's vehicle stands ready to board at the first stop of his running schedule.
bool IsPlayerBoardingAtFirstStop()
{
    const Mission* pMission = ObjectiveManager::Instance().GetActiveMission();
    const Schedule* pSchedule = pMission ? pMission->m_pSchedule : nullptr;
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    // The order matters: each pointer is tested before the test that goes through it, and front()
    // below needs a schedule with at least one waypoint.
    if (!pSchedule || !pSchedule->m_bActive || pSchedule->m_Waypoints.empty() || !pPlayer ||
        !pPlayer->m_pVehicle)
        return false;
    const Waypoint* pFirst = pSchedule->m_Waypoints.front();
    const BusStopProperty* pStop = pFirst ? pFirst->m_pBusStop : nullptr;
    return pStop && pPlayer->m_pVehicle->CanPassengerBoard(pStop->m_pPathPoint, false);
}

} // namespace

void AIManager::AdvanceSpawnCounters()
{
    // A counter at 0 means the kind may spawn. RunRotation sets it to 1 after a spawn, and each
    // call here moves it on until it reaches the interval and falls back to 0. With an interval of
    // 3 it goes 1, 2, then 3 becomes 0, so the kind is free again on the second call. Intervals of
    // 2 or less free it on the next call.
    for (int i = 0; i < KIND_COUNT; ++i) {
        int& iCounter = m_SpawnCounter[size_t(i)];
        if (iCounter != 0 && ++iCounter >= m_Config.SpawnInterval[i])
            iCounter = 0;
    }
}

void AIManager::SpawnAgents()
{
    // Comes before the early return below, so the intervals run on even while no sector is active.
    AdvanceSpawnCounters();
    SectorManager& sectors = SectorManager::Instance();
    const std::vector<int>& slots = sectors.GetActiveSlots();
    if (slots.empty())
        return;
    // The list is not empty here, so the remainder is defined. One sector is tried per call; if
    // nothing fits there, the next chance comes with the next call.
    const int iSector = slots[size_t(VRandom::Rand()) % slots.size()];
    if (const Sector* pSector = iSector >= 0 ? sectors.GetSector(iSector) : nullptr)
        RunRotation(iSector, pSector->m_iKindFlags);
}

// Vehicles never spawn in the camera's own sector: there the rotation ends after the passenger.
bool AIManager::RunRotation(int iSector, unsigned iFlags)
{
    // The rotation state outlives the call: the next one goes on with the kind after the last one
    // tried, whatever sector it gets. One call makes at most one full turn, so a sector where
    // nothing fits cannot hold up the frame.
    const bool bCameraSector = iSector == SectorManager::Instance().GetCameraSector();
    for (int iStep = 0; iStep < ROTATION_STATES; ++iStep) {
        const int iState = m_iRotationState;
        // States 0 and 1 are the walking kinds. Should the rotation stand at 5 when the camera's
        // sector comes up, it goes back to 0 without trying anything, and the next call begins
        // with the pedestrian.
        if (bCameraSector && iState > 1) {
            m_iRotationState = 0;
            return false;
        }
        // Moved on before the try, so a kind passes its turn on whether it spawns or not and
        // cannot block the others.
        m_iRotationState = (iState + 1) % ROTATION_STATES;
        const int iKind = iState + 1;
        if (TryKind(iKind, iSector, iFlags)) {
            // Starts the kind's interval; from here AdvanceSpawnCounters counts it back to 0.
            m_SpawnCounter[size_t(iKind - 1)] = 1;
            return true;
        }
    }
    return false;
}

bool AIManager::TryKind(int iKind, int iSector, unsigned iFlags)
{
    // Indexed by kind minus 1; the order must stay that of the AIController kinds and of
    // KIND_FLAGS, or a kind would be checked by one entry and spawned by another.
    static constexpr Spawner SPAWNERS[KIND_COUNT] = {&AIManager::SpawnPedestrian, &AIManager::SpawnPassenger,
                                                     &AIManager::SpawnCar,        &AIManager::SpawnBus,
                                                     &AIManager::SpawnTrolleyBus, &AIManager::SpawnTruck,
                                                     &AIManager::SpawnStreetCar,  &AIManager::SpawnCableCar};
    const size_t i = size_t(iKind - 1);
    // The cheap tests come first, before any spawner draws points and walks the agents. A maximum
    // count of 0 switches the kind off.
    if (m_Config.MaxCount[i] <= 0 || !(iFlags & KIND_FLAGS[i]) || m_SpawnCounter[i] != 0 ||
        !IsUnderLimit(iKind))
        return false;
    // SpawnCar draws a single point per call, while the other spawners draw up to four themselves;
    // the loop gives cars the same number of chances.
    const int iAttempts = iKind == AIController::KIND_CAR ? CAR_ATTEMPTS : 1;
    for (int iAttempt = 0; iAttempt < iAttempts; ++iAttempt)
        if ((this->*SPAWNERS[i])(iSector))
            return true;
    return false;
}

// Buses and trolley buses never beyond their maximum count, and no kind beyond all the agents
// together, whatever the densities; the rail vehicles keep their maximum count day and night.
int AIManager::GetLimit(int iKind) const
{
    // With a maximum of 10 trucks, a density of 0.5 and a user setting of 150 per cent, the limit
    // is 10 * 0.5 * 1.5 = 7.5, cut to 7. With a maximum of 4 buses and a density of 1.5 the
    // product is 6, which the second branch brings back to 4.
    const float fMax = float(m_Config.MaxCount[iKind - 1]);
    float fLimit = fMax;
    // Takes in the walking kinds and the road vehicles, kinds 1 to 6; the two rail kinds come
    // after the truck and keep the plain maximum.
    if (iKind <= AIController::KIND_TRUCK)
        fLimit *= m_fCurrentDensity;
    if (int GameSettings::*pUser = USER_DENSITIES[iKind - 1])
        fLimit = fLimit * float(UserSettings().*pUser) * 0.01f;
    else
        fLimit = std::min(fLimit, fMax);
    // The fraction is dropped, so a product below 1 lets none of the kind spawn: 3 * 0.3 = 0.9
    // gives 0. MaxAICount caps each kind by itself here.
    return fLimit > 0.0f ? int(std::min(fLimit, float(m_Config.MaxAICount))) : 0;
}

bool AIManager::IsUnderLimit(int iKind) const
{
    const int iLive = m_LiveCount[size_t(iKind - 1)];
    // SpawnCharacter picks a model by a remainder over the list's size, so a kind without models
    // is turned away before any point is drawn.
    if (iKind == AIController::KIND_PEDESTRIAN && m_Config.pedestrians.empty())
        return false;
    if (iKind == AIController::KIND_PASSENGER && m_Config.passengers.empty())
        return false;
    // The other kinds are bounded by their limit alone; the rail kinds go by a waiting time, their
    // maximum count and the hours of rest.
    if (iKind != AIController::KIND_STREETCAR && iKind != AIController::KIND_CABLE_CAR)
        return iLive < GetLimit(iKind);
    const float fNow = float(VTimer::Instance().GetTime());
    const float fLast = iKind == AIController::KIND_STREETCAR ? m_fLastStreetCarSpawn : m_fLastCableCarSpawn;
    const float fWait =
        iKind == AIController::KIND_STREETCAR ? m_Config.TramSpawnTime : m_Config.CableCarSpawnTime;
    const float fTime = WeatherManager::Instance().m_fTimeOfDay;
    const bool bResting = fTime > RAIL_REST_FROM && fTime < RAIL_REST_UNTIL;
    // NO_SPAWN_YET lies so far back that the first vehicle need not wait: at time 0 the test is 0
    // >= -10000 + wait, true for any wait up to 10000 seconds. The rest lasts from 1:00 to 6:00,
    // and a time of exactly 0.25 counts as awake again.
    return fNow >= fLast + fWait && iLive != m_Config.MaxCount[size_t(iKind - 1)] && !bResting;
}

// Up to four draws for the first free spawn point; the last draw otherwise.
PathPoint* AIManager::DrawFreePoint(int iKind, int iSector) const
{
    // The result may be null, occupied or no spawn point when all draws miss, so SpawnCharacter
    // and DrawRailPoint test the point again.
    PathPoint* pPoint = nullptr;
    for (int i = 0; i < POINT_DRAWS; ++i) {
        pPoint = PathManager::GetRandomPoint(iKind, iSector);
        if (pPoint && pPoint->m_iOccupancy == 0 && pPoint->m_bIsSpawnPoint)
            break;
    }
    return pPoint;
}

bool AIManager::IsValidSpawnPoint(int iKind, const PathPoint* pPoint) const
{
    if (!pPoint || !pPoint->HasSuccessor())
        return false;
    // A draw inside the window accepts the point without the distance and separation tests below.
    // The first-stop check runs first, so no random number is drawn when the player is not
    // boarding there.
    if (iKind == AIController::KIND_PASSENGER && IsPlayerBoardingAtFirstStop()) {
        const float r = VRandom::RandFloat();
        if (r > STOP_SPAWN_FROM && r < STOP_SPAWN_UNTIL)
            return true;
    }
    const bool bCharacter = iKind == AIController::KIND_PEDESTRIAN || iKind == AIController::KIND_PASSENGER;
    const float fMin = bCharacter ? m_Config.MinNPCDistance : m_Config.MinVehicleDistance;
    const float fMax = bCharacter ? m_Config.MaxNPCDistance : m_Config.MaxVehicleDistance;
    const float fSeparation = bCharacter ? m_Config.NPCToNPCDistance : m_Config.VehicleToVehicleDistance;
    const float d = GroundDistance(CameraAt(), Vec(pPoint->m_vPosition));
    // Written as a negated range so that a distance that is not a number is refused as well.
    if (!(d >= fMin && d <= fMax))
        return false;
    // The separation is taken to the whole class: a passenger also keeps away from pedestrians,
    // and a car from trucks. While the kind has no live agent the walk over the agents is left
    // out.
    return m_LiveCount[size_t(iKind - 1)] == 0 ||
           IsClearOfClass(bCharacter ? AIController::TAG_CHARACTER : AIController::TAG_VEHICLE,
                          pPoint->m_vPosition, fSeparation);
}

bool AIManager::IsClearOfClass(uint32_t iTag, const float position[3], float fSeparation) const
{
    // Measured in space, unlike the camera distance, so height counts. An agent joins the list
    // when its entity registers it; until then the occupancy that CountSpawn put on its start
    // point keeps that point taken. Agents with neither entity nor character are passed over.
    const glm::vec3 at = Vec(position);
    for (const AIController* pAgent : GetAgents()) {
        const VisBaseEntity_cl* pEntity = pAgent->m_pEntity ? pAgent->m_pEntity : pAgent->m_pCharacter;
        if (pAgent->m_iTag == iTag && pEntity && glm::length(Vec(pEntity->GetPosition()) - at) < fSeparation)
            return false;
    }
    return true;
}

// Counts when the request is posted, not when the entity exists; otherwise the following frames
// could post beyond the limit while the loader is still at work. OnSpawnFailed takes the count and
// the occupancy back. For the rail kinds the time noted here starts the wait that IsUnderLimit
// checks.
void AIManager::CountSpawn(int iKind, PathPoint& point)
{
    ++point.m_iOccupancy;
    ++m_LiveCount[size_t(iKind - 1)];
    const float fNow = float(VTimer::Instance().GetTime());
    if (iKind == AIController::KIND_STREETCAR)
        m_fLastStreetCarSpawn = fNow;
    else if (iKind == AIController::KIND_CABLE_CAR)
        m_fLastCableCarSpawn = fNow;
}

bool AIManager::SpawnPedestrian(int iSector)
{
    return SpawnCharacter(AIController::KIND_PEDESTRIAN, iSector, m_Config.pedestrians,
                          "Models\\Pedestrian\\", VFourCC("PEDS"));
}

bool AIManager::SpawnPassenger(int iSector)
{
    return SpawnCharacter(AIController::KIND_PASSENGER, iSector, m_Config.passengers, "Models\\Passengers\\",
                          VFourCC("PASS"));
}

bool AIManager::SpawnCharacter(int iKind, int iSector, const std::vector<std::string>& models,
                               const char* szFolder, uint32_t iType)
{
    PathPoint* pPoint = DrawFreePoint(iKind, iSector);
    // The null test must stay first, as the others read the point. Occupancy and spawn-point flag
    // are tested again because DrawFreePoint may hand back a last draw that fits neither.
    if (!pPoint || !IsInLoadedZone(*pPoint) || !pPoint->HasSuccessor() || !IsValidSpawnPoint(iKind, pPoint) ||
        pPoint->m_iOccupancy != 0 || !pPoint->m_bIsSpawnPoint ||
        !PathManager::ChooseNextPoint(pPoint, iKind) || models.empty())
        return false;
    int& iIndex = m_RotationIndex[size_t(iKind - 1)];
    // The models take turns across calls; the remainder brings an old index back into range should
    // the list have become shorter since.
    iIndex %= int(models.size());
    CharacterSpawnRequest request;
    request.type = iType;
    // The list holds bare folder names: an entry "A" for a pedestrian becomes
    // Models\Pedestrian\A\model.
    request.modelName = szFolder + models[size_t(iIndex)] + "\\model";
    iIndex = (iIndex + 1) % int(models.size());
    std::copy_n(pPoint->m_vPosition, 3, request.position);
    request.startPoint = pPoint;
    PostCreateCharacterMessage(request);
    // Reached only once the request is posted, so a refused spawn leaves the counts and the point
    // as they were.
    CountSpawn(iKind, *pPoint);
    return true;
}

// What all road vehicles must meet before a type is picked; it changes nothing, so it can be asked
// for one drawn point after another.
bool AIManager::PassesVehicleTests(int iKind, const PathPoint& point) const
{
    if (!IsInLoadedZone(point) || !point.HasSuccessor())
        return false;
    const float d = GroundDistance(CameraAt(), Vec(point.m_vPosition));
    if (!(d >= m_Config.MinVehicleDistance && d <= m_Config.MaxVehicleDistance))
        return false;
    if (m_LiveCount[size_t(iKind - 1)] != 0 &&
        !IsClearOfClass(AIController::TAG_VEHICLE, point.m_vPosition, m_Config.VehicleToVehicleDistance))
        return false;
    // Cars alone are tied to marked spawn points. The heavy kinds may start on other points as
    // well, and SpawnHeavyVehicle checks their occupancy itself.
    if (iKind == AIController::KIND_CAR && (!point.m_bIsSpawnPoint || point.m_iOccupancy != 0))
        return false;
    return !(iKind == AIController::KIND_TROLLEY_BUS && point.m_bNoTrucks);
}

bool AIManager::SpawnCar(int iSector)
{
    // One draw, with no search for a free point; TryKind repeats the call when it fails.
    PathPoint* pPoint = PathManager::GetRandomPoint(AIController::KIND_CAR, iSector);
    return pPoint && PassesVehicleTests(AIController::KIND_CAR, *pPoint) &&
           SpawnRoadVehicle(AIController::KIND_CAR, pPoint);
}

bool AIManager::SpawnBus(int iSector)
{
    return SpawnHeavyVehicle(AIController::KIND_BUS, iSector);
}

bool AIManager::SpawnTrolleyBus(int iSector)
{
    return SpawnHeavyVehicle(AIController::KIND_TROLLEY_BUS, iSector);
}

bool AIManager::SpawnTruck(int iSector)
{
    return SpawnHeavyVehicle(AIController::KIND_TRUCK, iSector);
}

bool AIManager::SpawnHeavyVehicle(int iKind, int iSector)
{
    // The first point that passes decides: if SpawnRoadVehicle then finds no next point or no
    // type, the remaining draws are not used.
    for (int i = 0; i < POINT_DRAWS; ++i) {
        PathPoint* pPoint = PathManager::GetRandomPoint(iKind, iSector);
        if (pPoint && PassesVehicleTests(iKind, *pPoint) && pPoint->m_iOccupancy < 1)
            return SpawnRoadVehicle(iKind, pPoint);
    }
    return false;
}

const std::string* AIManager::NextTypeName(int iKind)
{
    // The table starts at the car, so kind 3 reads entry 0 and the streetcar, kind 7, entry 4. It
    // must not be called for a walking kind or the cable car, whose index would lie outside the
    // table.
    const VehicleManager::TypeList& types =
        VehicleManager::Instance().m_AITypes[size_t(AI_TYPE_LISTS[iKind - AIController::KIND_CAR])];
    if (types.empty())
        return nullptr;
    // Each kind has its own place in its list, so the types take turns: with three types the calls
    // give 0, 1, 2, 0.
    int& iIndex = m_RotationIndex[size_t(iKind - 1)];
    iIndex %= int(types.size());
    // Points into the vehicle manager's type, so it is good only as long as that type is; the
    // callers use it at once.
    const std::string* pName = &types[size_t(iIndex)]->name;
    iIndex = (iIndex + 1) % int(types.size());
    return pName;
}

bool AIManager::SpawnRoadVehicle(int iKind, PathPoint* pPoint)
{
    // Comes before the type is taken, so a point without a way on does not use up a turn in the
    // type list.
    if (!PathManager::ChooseNextPoint(pPoint, iKind))
        return false;
    const std::string* pName = NextTypeName(iKind);
    if (!pName)
        return false;
    VehicleSpawnRequest request;
    request.type = VFourCC("VCAR");
    // The four road kinds share one type code; the category tells them apart.
    request.category = iKind;
    request.name = *pName;
    std::copy_n(pPoint->m_vPosition, 3, request.position);
    request.startPoint = pPoint;
    PostCreateVehicleMessage(request);
    CountSpawn(iKind, *pPoint);
    return true;
}

// A rail vehicle spawns on a free spawn point whose next point is no farther from the camera:
// it comes towards the player.
PathPoint* AIManager::DrawRailPoint(int iKind, int iSector) const
{
    PathPoint* pPoint = DrawFreePoint(iKind, iSector);
    if (!pPoint || !IsInLoadedZone(*pPoint) || !pPoint->HasSuccessor())
        return nullptr;
    const PathPoint* pNext = PathManager::ChooseNextPoint(pPoint, iKind);
    const glm::vec3 camera = CameraAt();
    // A point 200 from the camera whose next point is at 190 passes, one whose next point is at
    // 210 does not; equal distances pass.
    if (!pNext ||
        glm::length(Vec(pNext->m_vPosition) - camera) > glm::length(Vec(pPoint->m_vPosition) - camera))
        return nullptr;
    if (pPoint->m_iOccupancy != 0 || !pPoint->m_bIsSpawnPoint || !PathManager::ChooseNextPoint(pPoint, iKind))
        return nullptr;
    return pPoint;
}

bool AIManager::SpawnStreetCar(int iSector)
{
    PathPoint* pPoint = DrawRailPoint(AIController::KIND_STREETCAR, iSector);
    // The type is asked for only when a point was found, so a failed draw does not move the type
    // list on. A missing point and an empty list both end in the return below.
    const std::string* pName = pPoint ? NextTypeName(AIController::KIND_STREETCAR) : nullptr;
    if (!pName)
        return false;
    VehicleSpawnRequest request;
    request.type = VFourCC("VSCR");
    request.name = *pName;
    request.routeSystem = RouteSystem::GetOrLoad(STREETCAR_ROUTES);
    request.wireRouteSystem = RouteSystem::GetOrLoad(STREETCAR_WIRE_ROUTES);
    request.line = request.routeSystem ? request.routeSystem->FindLine(STREETCAR_LINE) : nullptr;
    request.wireLine = request.wireRouteSystem ? request.wireRouteSystem->FindLine(STREETCAR_LINE) : nullptr;
    // Both the track line and the wire line get their switches set before the request goes out.
    // Either may be null when its routes or line are not found, and the request is posted all the
    // same.
    for (const RouteLine* pLine : {request.line, request.wireLine})
        if (pLine)
            pLine->ApplySwitchStates(0);
    std::copy_n(pPoint->m_vPosition, 3, request.position);
    request.startPoint = pPoint;
    PostCreateVehicleMessage(request);
    CountSpawn(AIController::KIND_STREETCAR, *pPoint);
    return true;
}

// A live cable car holds its line and direction in the cable-car line of its points.
bool AIManager::IsCableCarLineTaken(int iLine) const
{
    for (const AIController* pAgent : GetVehicleAgents()) {
        const PathPoint* pAt = pAgent->m_pTargetPoint ? pAgent->m_pTargetPoint : pAgent->m_pPreviousPoint;
        if (pAgent->m_iKind == AIController::KIND_CABLE_CAR && pAt &&
            CableCarLineGroup(pAt->m_iCableCarLine) == CableCarLineGroup(iLine) &&
            pAt->m_iCableCarLine % 2 == iLine % 2)
            return true;
    }
    return false;
}

// The request's route index carries the direction: 0 forward, 1 reverse.
bool AIManager::SpawnCableCar(int iSector)
{
    PathPoint* pPoint = DrawRailPoint(AIController::KIND_CABLE_CAR, iSector);
    const int iLine = pPoint ? pPoint->m_iCableCarLine : -1;
    // Lines run from 0 to 5, two for each of the three names. The -1 set for a missing point falls
    // out here too, so pPoint is not null below.
    if (iLine < 0 || iLine >= 2 * int(std::size(CABLECAR_LINES)) || IsCableCarLineTaken(iLine))
        return false;
    const VehicleManager::TypeList& types =
        VehicleManager::Instance().m_AITypes[VehicleManager::AI_CABLECARS];
    if (size_t(iLine / 2) >= types.size())
        return false;
    VehicleSpawnRequest request;
    request.type = VFourCC("VCCR");
    request.name = types[size_t(iLine / 2)]->name;
    request.routeIndex = iLine % 2;
    request.routeSystem = RouteSystem::GetOrLoad(CABLECAR_ROUTES);
    request.line = request.routeSystem ? request.routeSystem->FindLine(CABLECAR_LINES[iLine / 2]) : nullptr;
    std::copy_n(pPoint->m_vPosition, 3, request.position);
    request.startPoint = pPoint;
    PostCreateVehicleMessage(request);
    CountSpawn(AIController::KIND_CABLE_CAR, *pPoint);
    return true;
}
