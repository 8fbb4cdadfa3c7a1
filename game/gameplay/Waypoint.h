// One stop of a schedule's run, in the order its timetable file lists them: the bus stop it names,
// the travel time to it and its fare, and what the run stamped there (arrival, departure, delay,
// whether the stop was served properly). Owned by its schedule.
#pragma once

class BusStopProperty;

class Waypoint
{
public:
    int m_iWaypoint = -1;                  // the stop's waypoint id
    BusStopProperty* m_pBusStop = nullptr; // not owned: the component manager's record
    float m_fTravelTime = 0.0f;            // from the previous stop, a fraction of a day
    float m_fTimeOfArrival = 0.0f;         // time of day; 0 until reached
    float m_fTimeOfDeparture = 0.0f;       // time of day; 0 until left
    float m_fScheduledTime = 0.0f;         // may run past 1 after midnight
    float m_fDelay = 0.0f;                 // arrival against the plan, across midnight
    float m_fPrice = 0.0f;                 // the fare to this stop on a cross-town route
    bool m_bValidStopping = false;
};
