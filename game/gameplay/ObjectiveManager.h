// The player's work: one schedule mission for every timetable file found when the world has
// loaded, then the eight side missions. Steps the running mission every frame (also while the
// game is paused, inside the frames of modal windows), shows the notice of a finished one, says
// which mission is active and which schedules suit a vehicle type.
#pragma once

#include "game/core/Manager.h"
#include "game/gameplay/Mission.h"

#include <memory>
#include <string>
#include <vector>

class Schedule;
class TiXmlDocument;
class VEventSet;

class ObjectiveManager : public Manager<ObjectiveManager>
{
public:
    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    void Prepare();
    void Reset();
    void LoadSchedules();
    void CreateSideMissions();
    // A schedule mission for the timetable file; none when the file does not read.
    void AddScheduleMission(const std::string& path);
    void AddSideMission(int iKind, const TiXmlDocument& texts);
    void UpdateMissions();
    // The first mission whose state is not 0; null when none runs.
    Mission* GetActiveMission() const;
    // Appends every schedule whose vehicle kind suits the type name (exact, capitals).
    void CollectSchedules(const char* szTypeName, std::vector<Schedule*>& out) const;
    // The paths LoadSchedules reads, folder by folder, each folder's names in order.
    static std::vector<std::string> FindScheduleFiles();
    void DrawMissionDebug(const Mission& mission) const;

    bool m_bInitialised = false;
    bool m_bStopView = false; // the developers' view of the running schedule's stops
    // Owned: schedule missions first, then the side missions by kind.
    std::vector<std::unique_ptr<Mission>> m_Missions;
    std::vector<Schedule*> m_Schedules; // each owned by its mission
    std::string m_szCompleteText;       // "MissionComplete", read with the side missions

private:
    void Clear();
};
