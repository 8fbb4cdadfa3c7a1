// A schedule's departure step against 100, 1,000 and 10,000 AI agents in a city of 20 x 20
// sectors (the data set's 100 m sectors): the frame the bus leaves a stop, stamping its departure
// and looking for the passengers left standing there (BM_DepartureStep/N). A third of the agents
// are passengers, the rest pedestrians, spread evenly over the city, and ten passengers wait at
// the stop. The look goes only through the sectors round the stop, so its time should hardly
// grow with the number of agents.
#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/core/VisBoundingBox.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/Variable.h"
#include "game/gameplay/Waypoint.h"
#include "game/population/AIManager.h"
#include "game/population/PassengerAIController.h"
#include "game/population/PathPoint.h"
#include "game/population/SectorManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr float CITY = 200000.0f; // 2 km square
constexpr int WAITING = 10;
constexpr int FIRST_STOP = 100;

void BM_DepartureStep(benchmark::State& state)
{
    VMessageLog::SetEcho(false);
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    const float lo[3] = {0, 0, -1000}, hi[3] = {CITY, CITY, 1000};
    SectorManager::Instance().BuildGrid(VisBoundingBox(lo, hi));
    GameStateManager::Instance().m_pGameState = new GameState(true);
    GameStateManager::Instance().m_pGameState->m_Variables.push_back(
        std::make_unique<IntegerVariable>(Schedule::PASSENGERS_LOST_VARIABLE));

    PathPoint points[2];
    BusStopProperty stops[2];
    for (int i = 0; i < 2; ++i) {
        points[i].m_vPosition[0] = points[i].m_vPosition[1] = CITY * (0.5f + 0.1f * float(i));
        stops[i].m_pPathPoint = &points[i];
        stops[i].m_iWaypointID = FIRST_STOP + i;
        ComponentManager::Instance().m_BusStops.push_back(&stops[i]);
    }
    Schedule schedule;
    schedule.AddStartTime(7.00f);
    for (int i = 0; i < 2; ++i)
        schedule.AddWaypoint(FIRST_STOP + i, 5.0f, &stops[i], 0.0f);
    int iFirst = 0;
    schedule.Start(&iFirst, true);
    schedule.m_iProgressPointer = 1;
    WeatherManager::Instance().m_fTimeOfDay = 7.1f / 24.0f;

    const int count = int(state.range(0));
    const int columns = 100;
    std::vector<std::unique_ptr<PassengerAIController>> agents;
    for (int i = 0; i < count; ++i) {
        auto& pAgent = agents.emplace_back(std::make_unique<PassengerAIController>());
        const bool bWaiting = i < WAITING;
        pAgent->m_iKind =
            bWaiting || i % 3 == 0 ? AIController::KIND_PASSENGER : AIController::KIND_PEDESTRIAN;
        pAgent->m_pTargetPoint = bWaiting ? &points[0] : &points[1];
        const float at[3] = {
            bWaiting ? points[0].m_vPosition[0] : CITY * float(i % columns) / columns,
            bWaiting ? points[0].m_vPosition[1] : CITY * float(i / columns % columns) / columns, 0};
        pAgent->UpdateSector(at);
        AIManager::Instance().RegisterAgent(pAgent.get());
    }

    Waypoint& left = *schedule.m_Waypoints[0];
    for (auto _ : state) {
        left.m_fTimeOfDeparture = 0.0f;
        schedule.Update();
    }
    state.SetComplexityN(count);
    state.counters["left_behind_per_step"] =
        double(schedule.m_iLeavedPassengers) / double(state.iterations());

    AIManager::Instance().Clear();
    agents.clear();
    ComponentManager::Instance().m_BusStops.clear();
    delete GameStateManager::Instance().m_pGameState;
    GameStateManager::Instance().m_pGameState = nullptr;
    SectorManager::Instance().FreeGrid();
    VFileManager::Instance().RemoveAllDataDirectories();
}
BENCHMARK(BM_DepartureStep)->Arg(100)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMicrosecond);

} // namespace
