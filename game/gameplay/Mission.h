// One job the player can take: a timetable run (kind 0, which owns its schedule) or one of the
// eight side missions in the city. The objective manager makes them at scene load and steps the
// running one; the windows start, abort and finish them. A side mission's texts and pay come from
// Strings\Missions.xml; which prepared set of scene objects it uses is its area and variant.
#pragma once

#include <memory>
#include <string>

class Schedule;
class TiXmlDocument;
class Variable;

class Mission
{
public:
    static constexpr int STATE_NOT_RUNNING = 0;
    static constexpr int STATE_RUNNING = 1;
    static constexpr int STATE_COMPLETED = 2;
    static constexpr int STATE_FAILED = 3;
    static constexpr int KIND_SCHEDULE = 0;
    static constexpr int KIND_SHUNT = 1;
    static constexpr int KIND_GUARD = 2;
    static constexpr int KIND_VBELT = 3;
    static constexpr int KIND_FUSE = 4;
    static constexpr int KIND_FUEL = 5;
    static constexpr int KIND_GET_CHANGE = 6;
    static constexpr int KIND_SCHEDULE_CHANGE = 7;
    static constexpr int KIND_SCHOOLBUS = 8;
    static constexpr int KIND_COUNT = 9;
    static constexpr int AREA_COUNT = 3;
    static constexpr const char* TEXTS_FILE = "Strings\\Missions.xml";
    static constexpr const char* STEP_VARIABLE = "P_MissionState";

    Mission();
    explicit Mission(int iKind);
    ~Mission();
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    // The name, description and credits of this kind from the mission texts; a schedule mission
    // reads none.
    void LoadTexts(const TiXmlDocument& texts);
    // A schedule of the mission's own, read from the file; false when it does not read.
    bool CreateSchedule(const char* szPath);

    void Start(int* pStartTimeIndex);
    void Update();
    // Clears up what the mission put into the world, pays by how it ended and makes it idle.
    void End();

    int GetVariantCount() const;
    // "base_D<area>_V<variant>": the scene object of this area and variant.
    std::string FormatSpawnName(const char* szBase) const;
    std::string FormatServiceCarSpawnName() const;
    std::string GetName() const { return m_szName; }
    std::string GetDescription() const { return m_szDescription; }
    bool IsSideMission() const { return m_iKind != KIND_SCHEDULE; }

    // The side missions' shared step counter; when the variable catalogue lacks it, the game
    // state gets one of its own (with a warning), so the missions still count their steps. Null
    // with no game state.
    static Variable* StepVariable();
    // Shows the text for a tenth of a second on the message line, unless the line holds another
    // text that is still on screen.
    static void ShowOnFreeMessageLine(const std::string& text);

    int m_iState = STATE_NOT_RUNNING;
    int m_iKind = KIND_SCHEDULE;
    Schedule* m_pSchedule = nullptr; // kind 0: the schedule the mission runs
    int m_iArea = 0;
    int m_iVariant = 0;
    std::string m_szName;
    std::string m_szDescription;
    float m_fCreditsComplete = 0.0f;
    float m_fCreditsFailed = 0.0f;

private:
    void CleanUp() const;
    void HideGuardPoints() const;
    void HideDriver(const char* szBase, bool bRemoveComponents) const;
    void ClearScheduleBoards() const;
    void Pay() const;

    std::unique_ptr<Schedule> m_pOwnSchedule; // the one CreateSchedule read
};
