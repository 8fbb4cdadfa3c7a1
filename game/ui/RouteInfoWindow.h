// The running schedule's card, which the player opens on the way: its route, the next departure,
// and TIME_LAPSE, which skips the wait until shortly before that departure.
#pragma once

#include "game/ui/CentredWindow.h"

class Schedule;
class VisScreenMask_cl;

class RouteInfoWindow : public CentredWindow
{
    V_DECLARE_TYPE(RouteInfoWindow)

public:
    static constexpr const char* LAYOUT = "\\Dialog_RouteInfo.xml";
    static constexpr const char* BACKGROUND = "GUI\\Textures\\ScheduleInfo.tga";
    // The clock stops this far (a fraction of a day: 5 minutes) before the departure.
    static constexpr float LEAD_TIME = 5.0f * 0.00069444446f;

    // Only while a schedule mission is active.
    static void Open();
    void Setup(Schedule& schedule);
    void OnItemClicked(VItemEvent* pEvent) override;
    // Where TIME_LAPSE sets the clock: the lead time before the next departure, taken into the
    // evening before when the departure is just after midnight.
    static float TimeLapseTarget(const Schedule& schedule);

    static RouteInfoWindow* s_pInstance;
    Schedule* m_pSchedule = nullptr;

protected:
    ~RouteInfoWindow() override;

private:
    VSmartPtr<VisScreenMask_cl> m_spBackground;
};
