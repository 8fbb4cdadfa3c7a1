// What the schedule tests share: four bus stops of the network 100 m apart on a line (waypoint
// ids 100 to 103), the player driving a transport bus with an IBIS device on whose screen the
// line and tour of each schedule are entered as its mission starts, a game state with "V_PassengersLost", and
// the schedule missions of the objective manager. A frame puts the bus at one stop (or between stops), sets
// the clock and steps the missions as the objective manager does.
#pragma once

#include "game_vehicles/IBISScreenTestSupport.h"
#include "game_vehicles/VehicleBaseTestSupport.h"

#include "game/core/app/GameManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/Variable.h"
#include "game/gameplay/Waypoint.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"
#include "game/ui/DebriefingWindow.h"
#include "game/vehicles/components/VehicleIBISComponent.h"
#include "support/MessageCapture.h"

#include <memory>
#include <vector>

inline constexpr int kStops = 4;
inline constexpr int kFirstStopID = 100;
inline constexpr float kStopSpacing = 10000.0f;
inline constexpr int kBetweenStops = -1;
inline constexpr float kMinute = WeatherManager::GAME_MINUTE;
// Every schedule of the scene runs on this line; their tours count from 1.
inline constexpr int kLine = 45;

// A clock time from hours and minutes.
inline float At(int iHours, int iMinutes)
{
    return float(iHours) * WeatherManager::GAME_HOUR + float(iMinutes) * kMinute;
}

struct ScheduleScene : VehicleScene, IBISScreenScene
{
    ScheduleScene()
    {
        for (int i = 0; i < kStops; ++i) {
            m_points[i].m_vPosition[0] = kStopSpacing * float(i);
            m_stops[i].m_pPathPoint = &m_points[i];
            m_stops[i].m_iWaypointID = kFirstStopID + i;
            ComponentManager::Instance().m_BusStops.push_back(&m_stops[i]);
        }
        GameStateManager::Instance().m_pGameState = new GameState(true);
        State().m_Variables.push_back(std::make_unique<IntegerVariable>(Schedule::PASSENGERS_LOST_VARIABLE));
        m_data.transportVehicle = true;
        m_data.components = {&m_ibisData};
        m_vehicle.m_bPlayerOwned = true;
        m_vehicle.BuildComponents();
        m_pPlayer->m_pVehicle = &m_vehicle;
        GameManager::Instance().m_pPlayer = m_pPlayer.get();
        DebriefingWindow::s_eCloseButton = DebriefingWindow::CLOSE;
        DebriefingWindow::s_iNextScheduleRequest = 0;
    }
    ~ScheduleScene()
    {
        ObjectiveManager::Instance().Reset();
        ComponentManager::Instance().m_BusStops.clear();
        GameManager::Instance().m_pPlayer = nullptr;
        delete GameStateManager::Instance().m_pGameState;
        GameStateManager::Instance().m_pGameState = nullptr;
    }

    static GameState& State() { return *GameStateManager::Instance().m_pGameState; }
    static int PassengersLost() { return State().FindVariable(Schedule::PASSENGERS_LOST_VARIABLE)->GetInt(); }
    VehicleIBISComponent& IBIS()
    {
        return static_cast<VehicleIBISComponent&>(*m_vehicle.FindComponent(VehicleComponentData::TAG_IBIS));
    }

    // A schedule mission of the objective manager over the stops, leaving at the start times
    // (hh.mm) with the travel minutes from stop to stop.
    Schedule& AddSchedule(const std::vector<float>& startTimes, const std::vector<float>& travelMinutes)
    {
        auto pMission = std::make_unique<Mission>(Mission::KIND_SCHEDULE);
        auto pSchedule = std::make_unique<Schedule>(pMission.get());
        for (float fTime : startTimes)
            pSchedule->AddStartTime(fTime);
        pSchedule->m_iLineNumber = kLine;
        pSchedule->m_iTourID = int(m_schedules.size()) + 1;
        for (size_t i = 0; i < travelMinutes.size(); ++i)
            pSchedule->AddWaypoint(kFirstStopID + int(i), travelMinutes[i], &m_stops[i], 0.0f);
        pMission->m_pSchedule = pSchedule.get();
        ObjectiveManager::Instance().m_Schedules.push_back(pSchedule.get());
        ObjectiveManager::Instance().m_Missions.push_back(std::move(pMission));
        m_schedules.push_back(std::move(pSchedule));
        return *m_schedules.back();
    }
    // The driver enters its line and tour on the bus's IBIS device, when it has one.
    void StartMission(Schedule& schedule)
    {
        if (m_vehicle.FindComponent(VehicleComponentData::TAG_IBIS))
            EnterRoute(IBIS(), schedule.m_iLineNumber, schedule.m_iTourID);
        int iFirst = 0;
        schedule.m_pOwnerMission->Start(&iFirst);
    }

    // The bus standing at the stop (in range of it alone), or between stops, at that time.
    void Frame(int iStop, float fTime)
    {
        const float x = iStop == kBetweenStops ? kStopSpacing * 0.5f : kStopSpacing * float(iStop);
        m_vehicle.SetPosition(x, 0, 0);
        for (int i = 0; i < kStops; ++i)
            m_stops[i].m_bInRange = i == iStop;
        WeatherManager::Instance().m_fTimeOfDay = fTime;
        ObjectiveManager::Instance().UpdateMissions();
    }
    // Started by its mission, anchored at the first stop at that time, then off towards the
    // second stop.
    void RunFromFirstStop(Schedule& schedule, float fTime)
    {
        StartMission(schedule);
        Frame(0, fTime);
        Frame(kBetweenStops, fTime);
    }

    MessageCapture m_log;
    PathPoint m_points[kStops];
    BusStopProperty m_stops[kStops];
    std::unique_ptr<Player> m_pPlayer = std::make_unique<Player>();
    std::vector<std::unique_ptr<Schedule>> m_schedules; // after the stops: gone before them
};
