/*
 * Turns engine events into the life cycle of the player's missions. A loaded scene gets one
 * mission for each readable timetable and then the side missions, the end of each scene update
 * steps them, and a world unload or a switch to editing drops them. m_bInitialised gates this:
 * updates need it set, while loading needs it unset, so a Reset must come before missions can be
 * loaded again. m_Missions owns the missions and m_Schedules only borrows their schedules, so both
 * lists are filled and emptied together.
 */
#include "game/gameplay/ObjectiveManager.h"

#include "engine/base/VStringUtil.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/Variable.h"
#include "game/gameplay/Waypoint.h"
#include "game/population/PathPoint.h"

#include <cstring>
#include <tinyxml.h>

namespace {

// The vehicle categories whose drivers run the schedules of each vehicle kind.
struct ScheduleTypes
{
    const char* szTypeName;
    int iVehicle;
};
// CollectSchedules stops at the first row with the given name, so a name belongs here once.
// Several names may share a kind: "BUS" and "SCHOOLBUS" both collect the VEHICLE_BUS schedules. A
// name without a row collects nothing.
constexpr ScheduleTypes SCHEDULE_TYPES[] = {
    {"BUS", Schedule::VEHICLE_BUS},
    {"NOVA_BUS", Schedule::VEHICLE_BUS},
    {"ARTICULATED_BUS", Schedule::VEHICLE_BUS},
    {"SIGHTSEEING_BUS", Schedule::VEHICLE_BUS},
    {"SCHOOLBUS", Schedule::VEHICLE_BUS},
    {"TROLLEY_BUS", Schedule::VEHICLE_TROLLEY_BUS},
    {"TROLLEY_ARTICULATED_BUS", Schedule::VEHICLE_TROLLEY_BUS},
    {"STREETCAR", Schedule::VEHICLE_STREETCAR},
    {"MILAN_TRAM", Schedule::VEHICLE_STREETCAR},
    {"CABLE_CAR", Schedule::VEHICLE_CABLE_CAR},
};

constexpr float STOP_CUBE_EDGE = 300.0f;
constexpr float STOP_TEXT_HEIGHT = 500.0f;
const VColorRef STOP_COLOUR(0, 255, 255, 255);

// Where the timetables of each vehicle kind are searched, and the path their files are read by.
struct ScheduleFolder
{
    const char* szFolder;
    const char* szPrefix;
};
// Both columns of a row must mean the same directory: the first is used for listing, the second is
// put before each name found. A file a.sch in the first folder is thus read as
// Strings\Schedules\Bus\a.sch. The row order is also the order of the schedule missions.
constexpr ScheduleFolder SCHEDULE_FOLDERS[] = {
    {"..\\Data\\Strings\\Schedules\\Bus", "Strings\\Schedules\\Bus\\"},
    {"..\\Data\\Strings\\Schedules\\TrolleyBus", "Strings\\Schedules\\TrolleyBus\\"},
    {"..\\Data\\Strings\\Schedules\\StreetCar", "Strings\\Schedules\\StreetCar\\"},
    {"..\\Data\\Strings\\Schedules\\CableCar", "Strings\\Schedules\\CableCar\\"},
};

// Null stands for a missing stop as well as a stop without a path point, so callers need to test
// only the result.
const float* StopPosition(const BusStopProperty* pStop)
{
    return pStop && pStop->m_pPathPoint ? pStop->m_pPathPoint->m_vPosition : nullptr;
}

void DrawCurrentStop(const Schedule& schedule)
{
    const Waypoint* pCurrent = schedule.GetCurrentWaypoint();
    const float* p = pCurrent ? StopPosition(pCurrent->m_pBusStop) : nullptr;
    if (!p)
        return;
    // The cube is centred on the stop: an edge of 300 reaches 150 to either side on each axis.
    const float half = STOP_CUBE_EDGE * 0.5f;
    const float vMin[3] = {p[0] - half, p[1] - half, p[2] - half};
    const float vMax[3] = {p[0] + half, p[1] + half, p[2] + half};
    VisDebugDraw::Instance().DrawBox(vMin, vMax, STOP_COLOUR);
}

void DrawStopLabel(const BusStopProperty* pStop)
{
    // A position that is not null also proves pStop is not null, which the formatting below relies
    // on.
    const float* p = StopPosition(pStop);
    if (!p)
        return;
    const float at[3] = {p[0], p[1], p[2] + STOP_TEXT_HEIGHT};
    const std::string text =
        VStringUtil::Format("BusStop: %d\nPassengers: %d", pStop->m_iWaypointID, pStop->m_iWaitingPassengers);
    VisDebugDraw::Instance().DrawText(at, text.c_str(), STOP_COLOUR);
}

// Playing inside the editor counts as the game, not as editing, so missions also run there.
bool IsEditing()
{
    return VisEditor::IsActive() && VisEditor::GetMode() != VisEditor::MODE_PLAYING_IN_GAME;
}

} // namespace

const VEventSet& ObjectiveManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnEditorModeChanged};
    return events;
}

// The flag must be down here, otherwise the scene-loaded event would return before loading any
// mission.
void ObjectiveManager::Init()
{
    RegisterEvents();
    m_bInitialised = false;
    m_bStopView = false;
    Clear();
}

void ObjectiveManager::DeInit()
{
    DeregisterEvents();
    Clear();
}

// The borrowed schedule pointers go first, so the list never points at schedules whose missions
// are already destroyed.
void ObjectiveManager::Clear()
{
    m_Schedules.clear();
    m_Missions.clear();
}

void ObjectiveManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    // Events are told apart by the address of the engine's event object, not by its contents.
    const VCallback* pEvent = pData->m_pSender;
    if (pEvent == &VisEngineEvents::OnUpdateSceneFinished) {
        // Also while paused: the debriefing window opens from inside a schedule's update.
        if (!m_bInitialised || IsEditing() || !GameManager::Instance().m_pPlayer)
            return;
        // Drawn before the step, so the view shows the stops as the previous frame left them.
        if (m_bStopView)
            for (const auto& pMission : m_Missions)
                DrawMissionDebug(*pMission);
        UpdateMissions();
    } else if (pEvent == &VisEngineEvents::OnAfterSceneLoaded) {
        // A further scene load without a world unload in between keeps the existing missions and
        // their progress.
        if (m_bInitialised)
            return;
        Prepare();
        LoadSchedules();
        CreateSideMissions();
    } else if (pEvent == &VisEngineEvents::OnWorldDeInit) {
        Reset();
    } else if (pEvent == &VisEngineEvents::OnEditorModeChanged) {
        // Changing to an editing mode discards the missions. Changing to play only raises the flag
        // over empty lists, since the scene-loaded branch is what fills them.
        if (IsEditing())
            Reset();
        else if (!m_bInitialised)
            Prepare();
    }
}

void ObjectiveManager::Prepare()
{
    Clear();
    m_bStopView = false;
    m_bInitialised = true;
}

void ObjectiveManager::Reset()
{
    Clear();
    m_bInitialised = false;
}

std::vector<std::string> ObjectiveManager::FindScheduleFiles()
{
    std::vector<std::string> paths;
    for (const ScheduleFolder& folder : SCHEDULE_FOLDERS) {
        // A new list for each folder keeps one folder's names from being joined to the next
        // folder's prefix.
        std::vector<std::string> names;
        ListFilesByExtension("sch", names, folder.szFolder);
        for (const std::string& name : names)
            paths.push_back(folder.szPrefix + name);
    }
    return paths;
}

void ObjectiveManager::LoadSchedules()
{
    for (const std::string& path : FindScheduleFiles())
        AddScheduleMission(path);
}

void ObjectiveManager::CreateSideMissions()
{
    // The text document is loaded once and lent to every side mission, so it has to stay alive
    // until the loop ends.
    TiXmlDocument texts;
    StringTable::Load(Mission::TEXTS_FILE, texts);
    m_szCompleteText = StringTable::GetString(texts, "MissionComplete");
    for (int iKind = Mission::KIND_SHUNT; iKind < Mission::KIND_COUNT; ++iKind)
        AddSideMission(iKind, texts);
}

void ObjectiveManager::AddScheduleMission(const std::string& path)
{
    // If the schedule cannot be created, the unique_ptr frees the mission on return and neither
    // list changes.
    auto pMission = std::make_unique<Mission>(Mission::KIND_SCHEDULE);
    if (!pMission->CreateSchedule(path.c_str()))
        return;
    // The pointer has to be taken before the move below, which leaves pMission null.
    m_Schedules.push_back(pMission->m_pSchedule);
    m_Missions.push_back(std::move(pMission));
}

void ObjectiveManager::AddSideMission(int iKind, const TiXmlDocument& texts)
{
    auto pMission = std::make_unique<Mission>(iKind);
    pMission->LoadTexts(texts);
    if (Variable* pStep = Mission::StepVariable())
        pStep->SetInt(0);
    m_Missions.push_back(std::move(pMission));
}

// The loop holds iterators into m_Missions, so nothing reached from Update may add or clear
// missions. Each mission takes one branch per pass: one that completes during its Update shows the
// notice from the next pass on.
void ObjectiveManager::UpdateMissions()
{
    for (const auto& pMission : m_Missions) {
        if (pMission->m_iState == Mission::STATE_RUNNING)
            pMission->Update();
        else if (pMission->m_iState == Mission::STATE_COMPLETED)
            Mission::ShowOnFreeMessageLine(m_szCompleteText);
    }
}

// A completed mission still counts as active until its state returns to STATE_NOT_RUNNING. The
// list keeps ownership, so the pointer dies with the next Clear.
Mission* ObjectiveManager::GetActiveMission() const
{
    for (const std::unique_ptr<Mission>& pMission : m_Missions)
        if (pMission->m_iState != Mission::STATE_NOT_RUNNING)
            return pMission.get();
    return nullptr;
}

void ObjectiveManager::CollectSchedules(const char* szTypeName, std::vector<Schedule*>& out) const
{
    for (const ScheduleTypes& type : SCHEDULE_TYPES) {
        // The null test must come first, because strcmp may not be given a null pointer.
        if (!szTypeName || std::strcmp(type.szTypeName, szTypeName) != 0)
            continue;
        for (Schedule* pSchedule : m_Schedules)
            if (pSchedule->m_iVehicle == type.iVehicle)
                out.push_back(pSchedule);
        return;
    }
}

void ObjectiveManager::DrawMissionDebug(const Mission& mission) const
{
    // Side missions come through here too, and a mission without a schedule has no stops to draw.
    const Schedule* pSchedule = mission.m_pSchedule;
    if (!pSchedule)
        return;
    DrawCurrentStop(*pSchedule);
    for (const Waypoint* pWaypoint : pSchedule->m_Waypoints)
        DrawStopLabel(pWaypoint->m_pBusStop);
    pSchedule->DrawDebugInfo();
}
