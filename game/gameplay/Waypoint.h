// Stand-in: one stop of a schedule's timetable run. Until the gameplay's schedules are built it is only
// the stop it names.
#pragma once

class BusStopProperty;

class Waypoint
{
public:
    BusStopProperty* m_pBusStop = nullptr; // not owned
};
