// One frame of the sample city as it fills: a new game started headless as the game tests start
// one, raining, streaming on, with N AI road vehicles (cars and city buses) driving, M
// pedestrians walking and R rail vehicles running; (0, 0, 0) is the empty city's frame, and
// "per_agent" the frame's time shared among its agents. The road vehicles and pedestrians are the entity
// loader's own; until their AI is written (today's controller asks for nothing), the benchmark
// holds each vehicle's body at a cruising speed on a slow curve, its wheels rolling on the road,
// and walks the pedestrians. The rail vehicles
// are stand-ins (the vehicle base on a plain entity, moved along a line) until the rail vehicles
// are written.
#include "engine/backend/VBackendChoice.h"
#include "engine/base/VFourCC.h"
#include "engine/base/VMessageLog.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "game/core/MessageManager.h"
#include "game/core/SpawnRequest.h"
#include "game/core/app/EntityLoader.h"
#include "game/core/app/GameManager.h"
#include "game/environment/VProceduralWindow.h"
#include "game/population/AIController.h"
#include "game/population/AIManager.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "support/GameFixture.h"
#include "support/RailVehicle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr float LANE_SPACING = 600.0f;     // across the lanes the road vehicles drive in
constexpr float VEHICLE_SPACING = 1500.0f; // along a lane
constexpr float WALKER_SPACING = 300.0f;
constexpr float MARGIN = 500.0f;        // between the agents and the edge of the loaded ground
constexpr float CRUISE = 1000.0f;       // cm/s, a city street's 36 km/h
constexpr float WALKING_SPEED = 140.0f; // cm/s
constexpr float RAIL_SPEED = 800.0f;    // cm/s
constexpr int SETTLE_FRAMES = 120;

std::string TextOf(const std::filesystem::path& file)
{
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The tests' headless game of the sample city in a weather of the tests' fixtures, with the city
// bus also among the AI's buses.
class HeadlessCity : public GameFixture
{
public:
    // szWeather: the weather fixture the game takes its Weather.xml from.
    void Start(const char* szWeather)
    {
        VBackendChoice::Install("headless");
        const std::filesystem::path data(SOLVARA_DATA_DIR);
        ProvideFile("Config/Weather.xml",
                    TextOf(std::string(SOLVARA_FIXTURES) + "/weather/" + szWeather + "/Config/Weather.xml"));
        ProvideFile("Config/Vehicles.xml", AIBusesToo(TextOf(data / "Config/Vehicles.xml")));
        for (const char* szFile : {"CityBus.prefab", "CityBus.xml"})
            ProvideFile(std::string("Prefabs/AI_Vehicles/Buses/") + szFile,
                        TextOf(data / "Prefabs/Vehicles/Cars" / szFile));
        SetUp();
        VMessageLog::SetEcho(false);
        g_pGameApp->CreateLogoMasks();
        StartNewGameFromMenu();
        Run(SETTLE_FRAMES);
    }
    void Stop()
    {
        TearDown();
        VMessageLog::SetEcho(true);
    }
    void TestBody() override {}
    static void Frame() { GameModule::Run(); }

private:
    static std::string AIBusesToo(std::string vehicles)
    {
        const std::string empty = "<buses />";
        if (const size_t at = vehicles.find(empty); at != std::string::npos)
            vehicles.replace(at, empty.size(), "<buses><name value=\"CityBus\" /></buses>");
        return vehicles;
    }
};

// Where the agents are: lanes and paths across the zones loaded around the player's start, a
// street's width in from their edges.
struct Field
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    Field()
    {
        VisBoundingBox loaded;
        const VisZoneResourceManager& zones = VisZoneResourceManager::Instance();
        for (int i = 0; i < zones.GetZoneCount(); ++i)
            if (const VisZoneResource_cl* pZone = zones.GetZone(i); pZone && pZone->IsLoaded())
                loaded.Expand(pZone->GetBoundingBox());
        if (!loaded.IsValid())
            return;
        x0 = loaded.min[0] + MARGIN, y0 = loaded.min[1] + MARGIN;
        x1 = loaded.max[0] - MARGIN, y1 = loaded.max[1] - MARGIN;
    }
    float Width() const { return x1 - x0; }
    // The i-th place of a grid of the given spacing across the field; false past its far side.
    bool Place(int i, float fAlong, float fAcross, float at[3]) const
    {
        const int perRow = std::max(1, int(Width() / fAlong));
        at[0] = x0 + fAlong * float(i % perRow);
        at[1] = y0 + fAcross * float(i / perRow);
        at[2] = 0.0f;
        return at[1] <= y1;
    }
};

PathPoint* AnyRoadPoint()
{
    for (PathPoint* pPoint : PathManager::Instance().m_Points)
        if (pPoint)
            return pPoint;
    return nullptr;
}

class Agents
{
public:
    bool Spawn(int iVehicles, int iWalkers, int iRail)
    {
        PathPoint* pStart = AnyRoadPoint();
        float at[3];
        if ((!pStart && iVehicles + iWalkers > 0) ||
            (iVehicles > 0 && !m_field.Place(iVehicles - 1, VEHICLE_SPACING, LANE_SPACING, at)) ||
            (iWalkers > 0 && !m_field.Place(iWalkers - 1, WALKER_SPACING, WALKER_SPACING, at)))
            return false;
        for (int i = 0; i < iVehicles; ++i)
            PostVehicle(i, pStart);
        for (int i = 0; i < iWalkers; ++i)
            PostWalker(i, pStart);
        HeadlessCity::Frame(); // the loader's early update drains the queue
        CollectSpawned();
        PlaceVehicles();
        for (int i = 0; i < iRail; ++i)
            AddRailVehicle(i);
        return int(m_vehicles.size()) == iVehicles && int(m_walkers.size()) == iWalkers;
    }

    // A cruise on a slow curve; a vehicle past the field's edge starts its lane again.
    void Drive()
    {
        for (size_t i = 0; i < m_vehicles.size(); ++i) {
            VehicleEntity& vehicle = *m_vehicles[i];
            if (vPhysXActor* pActor = vehicle.GetActor()) {
                float direction[3], velocity[3];
                vehicle.GetDirection(direction);
                pActor->GetLinearVelocity(velocity);
                const float cruise[3] = {direction[0] * CRUISE, direction[1] * CRUISE, velocity[2]};
                pActor->SetLinearVelocity(cruise);
                const float turn[3] = {0.0f, 0.0f, 0.05f * std::sin(0.3f * float(i) + m_fTime)};
                pActor->SetAngularVelocity(turn);
            }
            if (vehicle.GetPosition()[0] > m_field.x1 || vehicle.GetPosition()[0] < m_field.x0)
                PlaceVehicle(i);
        }
        const float dt = 1.0f / 60.0f;
        m_fTime += dt;
        for (size_t i = 0; i < m_walkers.size(); ++i) {
            float at[3];
            m_field.Place(int(i), WALKER_SPACING, WALKER_SPACING, at);
            at[0] += std::fmod(WALKING_SPEED * m_fTime, WALKER_SPACING);
            at[2] = m_walkers[i]->GetPosition()[2];
            m_walkers[i]->SetPosition(at);
        }
        for (size_t i = 0; i < m_rail.size(); ++i) {
            RailVehicle& rail = m_rail[i];
            float at[3];
            rail.GetPosition(at);
            at[0] = m_field.x0 + std::fmod(RAIL_SPEED * m_fTime + 5000.0f * float(i), m_field.Width());
            rail.SetPosition(at);
        }
    }

    // The road vehicles' mean speed (km/h) and how many stand on the ground rather than fell.
    void Report(benchmark::State& state) const
    {
        float fSpeed = 0.0f;
        int iOnGround = 0;
        for (const VehicleEntity* pVehicle : m_vehicles) {
            fSpeed += std::abs(pVehicle->GetSpeed());
            iOnGround += std::abs(pVehicle->GetPosition()[2]) < 200.0f;
        }
        if (!m_vehicles.empty())
            state.counters["road_kmh"] = 3.6 * fSpeed / float(m_vehicles.size());
        state.counters["road_on_ground"] = iOnGround;
    }

    void Remove()
    {
        VisEntityManager& entities = VisEntityManager::Instance();
        entities.BeginFrame();
        for (VehicleEntity* pVehicle : m_vehicles)
            entities.RemoveEntity(pVehicle);
        for (AnimatedCharacter_cl* pWalker : m_walkers)
            entities.RemoveEntity(pWalker);
        entities.EndFrame();
        std::erase_if(VehicleManager::Instance().m_LiveVehicles, [this](const VehicleBase* p) {
            for (const RailVehicle& rail : m_rail)
                if (p == &rail)
                    return true;
            return false;
        });
        m_rail.clear();
    }

private:
    void PostVehicle(int i, PathPoint* pStart)
    {
        VehicleSpawnRequest request;
        request.type = VFourCC("VCAR");
        const bool bBus = i % 5 == 0;
        request.name = bBus ? "CityBus" : "Sedan";
        request.category = bBus ? AIController::KIND_BUS : AIController::KIND_CAR;
        request.startPoint = pStart;
        PostCreateVehicleMessage(request);
    }
    void PostWalker(int i, PathPoint* pStart)
    {
        CharacterSpawnRequest request;
        request.type = VFourCC("PEDS");
        request.modelName = "Models\\Characters\\Player\\Player";
        m_field.Place(i, WALKER_SPACING, WALKER_SPACING, request.position);
        request.position[1] += LANE_SPACING / 2.0f; // beside the lanes
        request.startPoint = pStart;
        PostCreateCharacterMessage(request);
    }
    void CollectSpawned()
    {
        for (VisBaseEntity_cl* pEntity : AIManager::Instance().GetAgentEntities())
            if (pEntity->IsOfType(&VehicleEntity::s_Type))
                m_vehicles.push_back(static_cast<VehicleEntity*>(pEntity));
            else if (pEntity->IsOfType(&AnimatedCharacter_cl::s_Type))
                m_walkers.push_back(static_cast<AnimatedCharacter_cl*>(pEntity));
    }
    void PlaceVehicles()
    {
        for (size_t i = 0; i < m_vehicles.size(); ++i)
            PlaceVehicle(i);
    }
    void PlaceVehicle(size_t i)
    {
        float at[3];
        m_field.Place(int(i), VEHICLE_SPACING, LANE_SPACING, at);
        at[2] = 100.0f;
        const float along[3] = {1, 0, 0};
        m_vehicles[i]->Teleport(at, along);
    }
    void AddRailVehicle(int i)
    {
        RailVehicle& rail = m_rail.emplace_back("STREETCAR");
        rail.SetPosition(m_field.x0, m_field.y1 - 400.0f * float(i), 0.0f);
        VehicleManager::Instance().m_LiveVehicles.push_back(&rail);
    }

    Field m_field;
    std::vector<VehicleEntity*> m_vehicles;
    std::vector<AnimatedCharacter_cl*> m_walkers;
    std::deque<RailVehicle> m_rail;
    float m_fTime = 0.0f;
};

void BM_CityFrame(benchmark::State& state)
{
    HeadlessCity city;
    city.Start("raining");
    const int iVehicles = int(state.range(0)), iWalkers = int(state.range(1)), iRail = int(state.range(2));
    Agents agents;
    if (!agents.Spawn(iVehicles, iWalkers, iRail))
        state.SkipWithError("the agents were not all made");
    for (int i = 0; i < SETTLE_FRAMES; ++i) {
        agents.Drive();
        HeadlessCity::Frame();
    }
    for (auto _ : state) {
        agents.Drive();
        HeadlessCity::Frame();
    }
    agents.Report(state);
    const int iAgents = iVehicles + iWalkers + iRail;
    state.counters["agents"] = iAgents;
    if (iAgents > 0)
        state.counters["per_agent"] = benchmark::Counter(
            iAgents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    agents.Remove();
    city.Stop();
}
BENCHMARK(BM_CityFrame)
    ->Args({0, 0, 0})
    ->Args({10, 20, 2})
    ->Args({100, 200, 10})
    ->Args({300, 500, 40})
    ->ArgNames({"road", "walkers", "rail"})
    ->Unit(benchmark::kMicrosecond);

// A new game's frame as the tests start one (a dry morning, no agents), with every window
// film computed again each frame when the switch is on, as before the films waited for a change.
void BM_NewGameFrame(benchmark::State& state)
{
    HeadlessCity city;
    city.Start("clear_morning");
    const bool bRefreshFilms = state.range(0) != 0;
    std::vector<VProceduralWindow*> windows;
    VisEntityManager::Instance().ForEachEntity([&windows](VisBaseEntity_cl* pEntity) {
        for (int i = 0; i < pEntity->GetComponentCount(); ++i)
            if (auto* pWindow = dynamic_cast<VProceduralWindow*>(pEntity->GetComponent(i)))
                windows.push_back(pWindow);
    });
    for (auto _ : state) {
        if (bRefreshFilms)
            for (VProceduralWindow* pWindow : windows)
                pWindow->RefreshFilm();
        HeadlessCity::Frame();
    }
    state.counters["windows"] = double(windows.size());
    city.Stop();
}
BENCHMARK(BM_NewGameFrame)->Arg(0)->Arg(1)->ArgName("films_recomputed")->Unit(benchmark::kMicrosecond);

} // namespace
