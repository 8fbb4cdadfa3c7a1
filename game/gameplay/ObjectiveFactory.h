// The reader of the timetable files (".sch"): one file, one schedule, for the objective manager's
// schedule missions.
#pragma once

class Schedule;

class ObjectiveFactory
{
public:
    // Fills the empty schedule from the file: its "General" record, its start times and its stops.
    // False when the file does not open or read, or a stop names no bus stop of the network; the
    // caller then discards the schedule.
    static bool LoadSchedule(const char* szPath, Schedule& schedule);
};
