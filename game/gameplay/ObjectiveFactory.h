// Stand-in: the reader of timetable files. Until the schedules are built it reads nothing, so no
// timetable becomes a mission.
#pragma once

class Schedule;

class ObjectiveFactory
{
public:
    static bool LoadSchedule(const char*, Schedule&) { return false; }
};
