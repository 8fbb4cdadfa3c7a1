// Stand-in: a timetable run of a mission: its stops in route order and how many passengers boarded the
// player's vehicle on it. Until the gameplay's schedules are built it is only what the vehicles
// read and count.
#pragma once

#include <vector>

class Waypoint;

class Schedule
{
public:
    bool m_bActive = false;
    bool m_bCheckStops = false;
    std::vector<Waypoint*> m_Waypoints; // not owned
    int m_iBoardedCount = 0;
    bool m_bDebug = false;
};
