// The depot supervisor's window: the player picks one of the depot's vehicles and one of its
// timetables, and ACTIVATE puts the timetable in service and sends for the vehicle.
#pragma once

#include "game/ui/CentredWindow.h"

#include <string>

class RouteSelectionComponent;
class Schedule;
class VListControl;
struct RewardObject;
struct VehicleSpawnRequest;

class RouteWindow : public CentredWindow
{
    V_DECLARE_TYPE(RouteWindow)

public:
    static constexpr const char* LAYOUT = "\\Dialog_Route.xml";
    static constexpr int MAX_VEHICLES = 12;
    static constexpr const char* LIST_FONT = "GUI\\Fonts\\Arial_16_Bold.fnt";

    static void Open(RouteSelectionComponent* pDepot);
    void OnItemClicked(VItemEvent* pEvent) override;

    void FillLists();
    void SelectVehicle(int iIndex);
    void ShowScheduleInfo(int iIndex);
    void FillScheduleList(const char* szCategory);
    void StartSchedule(Schedule& schedule, const char* szVehicleTypeName) const;
    // The stop boards some timetables share: only the one of the schedule's stop is shown.
    static void ShowStopVariants(const Schedule& schedule);

    static RouteWindow* s_pInstance;
    RouteSelectionComponent* m_pDepot = nullptr;
    int m_iSelectedVehicle = -1; // -1 while the list is empty
    int m_iSelectedSchedule = -1;

protected:
    ~RouteWindow() override;

private:
    RewardObject* SelectedVehicle() const;
    Schedule* SelectedSchedule() const;
    // False while no vehicle or no schedule is chosen: the window stays.
    bool Activate();
    void ShowVehicleImage(const RewardObject& object);
    // Where the depot's spawn point stands, or the origin facing x.
    void PlaceAtDepot(VehicleSpawnRequest& request) const;
    static void PostRailVehicle(Schedule& schedule, const char* szVehicleName, const char* szNetwork,
                                const char* szLine, const char* szWireNetwork);
};
