// Times of day as the clock keeps them: fractions of a day, one minute the float 1/1440. A
// timetable's planned times run on past midnight (a stop planned for 00:10 after a 23:50
// departure holds 1.0069), so the clock and a timetable are compared through here.
#pragma once

#include <cmath>

namespace ClockTime {

// The time from the planned time to now, taken across midnight: within half a day either way,
// negative when now lies before the planned time. So a run due at 23:50 and there at 00:10 is 20
// minutes late, and 19:00 lies 11 hours before the next day's 06:00, not 13 hours after this
// day's.
inline float Since(float fNow, float fPlanned)
{
    const float fDifference = fNow - fPlanned;
    return fDifference - std::floor(fDifference + 0.5f);
}

} // namespace ClockTime
