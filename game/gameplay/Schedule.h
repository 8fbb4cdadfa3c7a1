// Stand-in: a timetable run of a mission: its stops in route order and how many passengers boarded the
// player's vehicle on it. Until the gameplay's schedules are built it is only what the vehicles
// read and count, and the steps the objective manager drives do nothing.
#pragma once

#include <vector>

class Waypoint;

class Schedule
{
public:
    static constexpr int VEHICLE_BUS = 0;
    static constexpr int VEHICLE_TROLLEY_BUS = 1;
    static constexpr int VEHICLE_STREETCAR = 2;
    static constexpr int VEHICLE_CABLE_CAR = 3;

    void Start(int*, bool) {}
    void Update() {}
    void Stop() {}
    void DrawDebugInfo() const {}

    bool m_bActive = false;
    bool m_bCheckStops = false;
    std::vector<Waypoint*> m_Waypoints; // not owned
    int m_iBoardedCount = 0;
    bool m_bDebug = false;
    int m_iVehicle = VEHICLE_BUS;
    int m_iState = 0;            // the mission state the run is in
    int m_iProgressPointer = -1; // the current stop's index, -1 before the first
};
