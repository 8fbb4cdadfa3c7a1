/*
 * Notes the state of the active mission's schedule and its last waypoint's delay, falling back to
 * -1 and 0 without a schedule.
 */
#include "game/ui/DebriefingWindow.h"

#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/Waypoint.h"

void DebriefingWindow::Open()
{
    RecordedWindow<DebriefingWindow>::Open();
    const Mission* pMission = ObjectiveManager::Instance().GetActiveMission();
    const Schedule* pSchedule = pMission ? pMission->m_pSchedule : nullptr;
    s_iScheduleStateSeen = pSchedule ? pSchedule->m_iState : -1;
    s_fDelaySeen =
        pSchedule && !pSchedule->m_Waypoints.empty() ? pSchedule->m_Waypoints.back()->m_fDelay : 0.0f;
    // Written at each opening, so a request from an earlier one does not linger.
    s_iNextScheduleRequest = s_eCloseButton == NEXT_SCHEDULE ? 1 : 0;
}
