// Stand-in: the debriefing after a schedule run. Until its dialog is built, opening it stands for
// the whole modal show: it counts the opening, notes the state of the active mission's schedule
// it was opened over and the delay at its last stop, and closes at once with the button chosen beforehand
// (CLOSE unless another was chosen), which sets the next-schedule request as the dialog's buttons will.
#pragma once

#include "game/ui/RecordedWindow.h"

class DebriefingWindow : public RecordedWindow<DebriefingWindow>
{
public:
    enum Button
    {
        CLOSE,
        CLOSE_ONLY,
        NEXT_SCHEDULE
    };

    static void Open();

    static inline Button s_eCloseButton = CLOSE;
    // 1 when the player closed with NEXT_SCHEDULE; the schedule reads it once Open returns.
    static inline int s_iNextScheduleRequest = 0;
    static inline int s_iScheduleStateSeen = -1; // -1: no schedule was active
    static inline float s_fDelaySeen = 0.0f;     // at the last stop, a fraction of a day
};
