// Stand-in: a mission of the objective manager: a timetable run or a side mission, with the state other
// subsystems read (the weather keeps the clock at its natural speed while one runs). Until the
// gameplay's own missions are built it is only that state.
#pragma once

class Schedule;

class Mission
{
public:
    static constexpr int STATE_NOT_RUNNING = 0;
    static constexpr int STATE_RUNNING = 1;
    static constexpr int STATE_COMPLETED = 2;
    static constexpr int STATE_FAILED = 3;
    static constexpr int KIND_SCHEDULE = 0;

    int m_iState = STATE_NOT_RUNNING;
    int m_iKind = KIND_SCHEDULE;
    Schedule* m_pSchedule = nullptr; // none for side missions; not owned
};
