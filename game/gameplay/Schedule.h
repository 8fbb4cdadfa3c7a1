// One timetabled run of the player's vehicle along a list of bus stops, read from a ".sch" file and
// owned by its schedule mission. While the mission runs it follows the player's vehicle every
// frame: it anchors the timetable when the vehicle is ready at the first stop, stamps arrival and
// departure at each stop, decides which stops were served, counts the passengers left behind,
// measures the distance and the top speed, and at the last stop ends the run with the debriefing.
// The fare box, the boarding test, the IBIS device, the HUD and the maps read it.
#pragma once

#include <memory>
#include <string>
#include <vector>

class AIController;
class BusStopProperty;
class Mission;
class VehicleBase;
class Waypoint;

// What one run counts; a reset starts them afresh.
struct ScheduleRunCounts
{
    int m_iCorrectCashCount = 0;
    int m_iIncorrectCashCount = 0;
    int m_iTakenPassengers = 0; // raised by VehicleBase::TakeSeat
    int m_iLeavedPassengers = 0;
    float m_fDrivenDistance = 0.0f; // since the timetable was anchored
    float m_fMaxSpeed = 0.0f;       // the vehicle's speed value, since then
};

class Schedule : public ScheduleRunCounts
{
public:
    static constexpr int ROUTE_CITY = 0;
    static constexpr int ROUTE_CROSS_TOWN = 1;
    static constexpr int ROUTE_EXPRESS = 2;
    static constexpr int VEHICLE_BUS = 0;
    static constexpr int VEHICLE_TROLLEY_BUS = 1;
    static constexpr int VEHICLE_STREETCAR = 2;
    static constexpr int VEHICLE_CABLE_CAR = 3;
    static constexpr int DAYTIME_DAY = 0;
    static constexpr int DAYTIME_NIGHT = 1;
    static constexpr int DAYTIME_NEITHER = 2;
    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_RUNNING = 1;
    static constexpr int STATE_FINISHED = 2; // only while the debriefing is open
    static constexpr const char* PASSENGERS_LOST_VARIABLE = "V_PassengersLost";

    explicit Schedule(Mission* pOwnerMission = nullptr);
    // No stop keeps a link to a schedule that is gone, even one deleted while it ran.
    ~Schedule();
    Schedule(const Schedule&) = delete;
    Schedule& operator=(const Schedule&) = delete;

    // The reader's steps. A start time is written hh.mm in one number (7.30 is half past seven).
    void AddStartTime(float fHoursMinutes);
    void AddWaypoint(int iWaypoint, float fTravelMinutes, BusStopProperty* pStop, float fPrice);
    void UpdateRouteLength();

    // In service with a provisional timetable (at-first-stop false), or anchored at the first stop
    // with the stop checks on. Refused after the reset with fewer than 2 stops, no start time or an
    // index outside the start times.
    void Start(const int* pStartTimeIndex, bool bAtFirstStop);
    void Stop();
    void Reset();
    // The frame's step, from the mission's update, paused or not.
    void Update();
    void ComputeTimetable();

    // Null while no stop is current or with fewer than 2 stops.
    Waypoint* GetCurrentWaypoint() const;
    Waypoint* FindWaypoint(int iWaypoint) const;
    int GetWaypointIndex(int iWaypoint) const;
    bool HasWaypoint(int iWaypoint) const;
    float GetTotalTravelTime() const;
    // -1 without start times.
    float GetEarliestStartTime() const;
    // The first start time in file order later than now, else the earliest: the next day's first.
    float GetNextStartTime() const;
    // The schedule named by NextScheduleFile (ignoring case), never this one; null when none.
    Schedule* FindNextSchedule() const;
    void DrawDebugInfo() const;

    std::string m_szName; // the path it was read by; empty until it read
    int m_iRoute = ROUTE_CITY;
    int m_iVehicle = VEHICLE_BUS;
    int m_iLineNumber = 0;
    int m_iTourID = 0;
    int m_iDaytime = DAYTIME_DAY;
    std::string m_szStartName;
    std::string m_szDestinationName;
    std::string m_szMapFile;
    std::string m_szNextScheduleFile;
    std::vector<Waypoint*> m_Waypoints; // in file order; those AddWaypoint made are owned below
    int m_iProgressPointer = -1;        // the stop the vehicle heads for
    int m_iState = STATE_IDLE;
    std::vector<float> m_StartTimes; // fractions of a day, in file order
    Mission* m_pOwnerMission = nullptr;
    bool m_bActive = false; // in service: from Start to Stop
    float m_fRouteLength = 0.0f;
    float m_vLastPosition[4] = {0, 0, 0, 1};
    bool m_bStopChecking = false; // the timetable is anchored
    bool m_bEndedByDispatcher = false;
    bool m_bShowDebug = false;

private:
    void MeasureDrive(const VehicleBase& vehicle);
    // True when the run reached its end test this frame.
    bool ArriveAtCurrent(const VehicleBase* pVehicle, float fNow);
    void AnchorAtFirstStop(const VehicleBase* pVehicle);
    bool HasEnded(const VehicleBase* pVehicle, const Waypoint& last) const;
    void End(VehicleBase* pVehicle);
    void CheckStops(const VehicleBase* pVehicle);
    void Depart(float fNow);
    int CountLeftBehind(int iWaypoint) const;
    static void CountPassengersLost(int iLeft);
    std::string FormatDebugInfo(const VehicleBase& vehicle) const;

    std::vector<std::unique_ptr<Waypoint>> m_OwnedWaypoints;
};
