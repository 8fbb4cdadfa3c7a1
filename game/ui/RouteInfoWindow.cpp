/*
 * Shows the active mission's schedule on a card and can move the clock forward to its next
 * departure. Open finds the schedule and hands it to Setup, which fills in the texts and keeps the
 * pointer for the later TIME_LAPSE click. The card's picture is a separate screen mask laid under
 * the dialog's position and size.
 */
#include "game/ui/RouteInfoWindow.h"

#include "engine/core/VisScreenMask_cl.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/ui/WindowProtocol.h"
#include "game/ui/WindowTexts.h"

#include <cmath>

using WindowTexts::GameText;
using WindowTexts::SetControlText;

V_IMPLEMENT_TYPE(RouteInfoWindow, VDialog)

RouteInfoWindow* RouteInfoWindow::s_pInstance = nullptr;

namespace {
constexpr int BACKGROUND_ORDER = 40;
}

RouteInfoWindow::~RouteInfoWindow()
{
    s_pInstance = nullptr;
}

void RouteInfoWindow::Open()
{
    const Mission* pMission = ObjectiveManager::Instance().GetActiveMission();
    Schedule* pSchedule = pMission ? pMission->m_pSchedule : nullptr;
    // With no active mission, or one without a schedule, nothing opens.
    if (!pSchedule)
        return;
    WindowProtocol::Open(
        s_pInstance, WindowVariations::STANDARD, LAYOUT, [](RouteInfoWindow&) {},
        [pSchedule](RouteInfoWindow& window) { window.Setup(*pSchedule); });
}

void RouteInfoWindow::Setup(Schedule& schedule)
{
    m_pSchedule = &schedule;
    m_spBackground = new VisScreenMask_cl(BACKGROUND);
    // The mask takes the window's place and size once, so both must be settled before Setup runs.
    m_spBackground->SetPos(GetPosX(), GetPosY());
    m_spBackground->SetTargetSize(GetSizeX(), GetSizeY());
    m_spBackground->SetColor(VColorRef(255, 255, 255, 255));
    m_spBackground->SetOrder(BACKGROUND_ORDER);
    m_spBackground->SetVisible(true);
    WeatherManager& weather = WeatherManager::Instance();
    SetControlText(*this, "ROUTE_TYPE", GameText("ScheduleRoute%d", schedule.m_iRoute));
    SetControlText(*this, "START", schedule.m_szStartName);
    SetControlText(*this, "DESTINATION", schedule.m_szDestinationName);
    SetControlText(*this, "LINE", std::to_string(schedule.m_iLineNumber));
    SetControlText(*this, "TOUR", std::to_string(schedule.m_iTourID));
    SetControlText(*this, "TOTAL_TIME", weather.FormatClockTime(schedule.GetTotalTravelTime()));
    SetControlText(*this, "NEXT_TIME", weather.FormatClockTime(schedule.GetNextStartTime()));
    // Once the timetable is anchored at the first stop, the clock is the driver's to keep.
    if (VDlgControlBase* pLapse = FindControl("TIME_LAPSE"))
        pLapse->SetEnabled(!schedule.m_bStopChecking);
}

float RouteInfoWindow::TimeLapseTarget(const Schedule& schedule)
{
    const float t = schedule.GetNextStartTime() - LEAD_TIME;
    // Times are fractions of a day. A departure at 0.5 gives about 0.4965. One at 0.001 gives t of
    // about -0.0025, which wraps to about 0.9975, shortly before midnight.
    return t < 0.0f ? 1.0f - std::fabs(t) : t;
}

void RouteInfoWindow::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (IsControl(pEvent, "TIME_LAPSE")) {
        // The schedule may have been anchored since Setup set the button's state, so it is asked
        // again. The window closes either way.
        if (m_pSchedule && !m_pSchedule->m_bStopChecking)
            WeatherManager::Instance().SetTimeOfDay(TimeLapseTarget(*m_pSchedule));
        CloseWindow();
    } else if (IsControl(pEvent, "CLOSE")) {
        CloseWindow();
    } else {
        SetDialogResult(0);
    }
}
