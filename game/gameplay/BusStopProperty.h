// What makes a path point a bus stop for the schedules: until the gameplay's stops are built it
// is only the stop point that a schedule's waypoints and the boarding rules compare.
#pragma once

class PathPoint;

class BusStopProperty
{
public:
    PathPoint* m_pStopPoint = nullptr; // not owned: the path manager's
};
