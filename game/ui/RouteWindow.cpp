/*
 * Lets the player pair a vehicle with a timetable and then sets that schedule going. The vehicle's
 * category fills the schedule list, and the chosen schedule fills the details. Rows carry
 * RewardObject and Schedule pointers as user data, and two remembered indices, -1 for none, lead
 * Activate back to them. Activate closes the window, starts the owning mission, sets the stop
 * boards and posts a spawn request, so the vehicle is asked for by message and not created here.
 */
#include "game/ui/RouteWindow.h"

#include "engine/base/VStringUtil.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VImageControl.h"
#include "engine/gui/VListControl.h"
#include "engine/gui/VListControlItem.h"
#include "game/core/SpawnRequest.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/RewardManager.h"
#include "game/gameplay/RouteSelectionComponent.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/SpawnPointComponent.h"
#include "game/ui/WindowProtocol.h"
#include "game/ui/WindowTexts.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/route/RouteLine.h"
#include "game/vehicles/route/RouteSystem.h"

#include <cstring>
#include <vector>

using WindowTexts::GameText;
using WindowTexts::SetControlText;

V_IMPLEMENT_TYPE(RouteWindow, VDialog)

RouteWindow* RouteWindow::s_pInstance = nullptr;

namespace {

// The stop boards some timetables share; a schedule shows the first whose stop it has.
constexpr int STOP_VARIANTS[] = {658, 659, 660};

// The cable car lines by line number, with the vehicle each runs.
struct CableCarLine
{
    // Compared with the schedule's line number.
    int iLineNumber;
    // The name under which the line is looked up in the cable car network.
    const char* szLine;
    // The name put into the spawn request, in place of the vehicle chosen in the list.
    const char* szVehicle;
};
// A line number without a row here posts no cable car.
constexpr CableCarLine CABLE_CAR_LINES[] = {
    {2, "California", "CableCar_California"},
    {3, "Powell-Mason", "CC_PowellMason"},
    {4, "Powell-Hyde", "CC_PowellHyde"},
};

RouteSystem* LoadNetwork(const char* szPath)
{
    // A network that cannot be had comes back as null, which PrepareLine accepts, so callers need
    // to test only the line.
    RouteSystem* pNetwork = RouteSystem::GetOrLoad(szPath);
    if (pNetwork)
        pNetwork->Load();
    return pNetwork;
}

// The line with its switches set for the schedule's tour; null when the network lacks it.
RouteLine* PrepareLine(RouteSystem* pNetwork, const char* szLine, int iRoute)
{
    RouteLine* pLine = pNetwork ? pNetwork->FindLine(szLine) : nullptr;
    if (pLine)
        pLine->ApplySwitchStates(iRoute);
    return pLine;
}

} // namespace

RouteWindow::~RouteWindow()
{
    s_pInstance = nullptr;
}

void RouteWindow::Open(RouteSelectionComponent* pDepot)
{
    WindowProtocol::Open(
        s_pInstance, WindowVariations::STANDARD, LAYOUT, [](RouteWindow&) {},
        [pDepot](RouteWindow& window) {
            // The depot has to be set before FillLists, which reads from it whether buses are
            // offered. A null depot leaves the vehicle list empty.
            window.m_pDepot = pDepot;
            window.FillLists();
        });
}

void RouteWindow::FillLists()
{
    VListControl* pList = Find<VListControl>("VEHICLE_LIST");
    if (!pList)
        return;
    pList->Reset();
    const auto& objects = RewardManager::Instance().m_RewardObjects;
    const bool bBuses = m_pDepot && m_pDepot->m_bBuses;
    // MAX_VEHICLES limits the catalogue entries looked at, not the rows added: a bus beyond that
    // position is not listed even if few buses came before it.
    for (size_t i = 0; i < objects.size() && i < size_t(MAX_VEHICLES); ++i) {
        RewardObject& object = *objects[i];
        // Only buses run from a depot; pickups, vans and service cars never do.
        if (!bBuses || object.m_szCategory != "BUS")
            continue;
        pList->AddItem(object.m_szDesc.c_str(), -1, &object)->SetEnabled(object.m_bUnlocked);
    }
    // A locked bus is shown but cannot be driven: without an unlocked one no timetable is offered.
    m_iSelectedVehicle = -1;
    // Picks the first unlocked row: with rows locked, unlocked, unlocked the choice is 1. The
    // index counts list rows, not catalogue entries.
    for (int i = 0; i < pList->GetItemCount() && m_iSelectedVehicle < 0; ++i)
        if (pList->GetItemAt(i)->IsEnabled())
            m_iSelectedVehicle = i;
    if (m_iSelectedVehicle < 0) {
        // Clears the chosen schedule too, so that Activate has nothing to start.
        ShowScheduleInfo(-1);
        return;
    }
    const auto& first = *static_cast<RewardObject*>(pList->GetItemAt(m_iSelectedVehicle)->GetUserData());
    ShowVehicleImage(first);
    FillScheduleList(first.m_szCategory.c_str());
    ShowScheduleInfo(0);
    // The highlight is set to match the row chosen above, which need not be the first.
    pList->SetSelectionIndex(m_iSelectedVehicle);
}

void RouteWindow::SelectVehicle(int iIndex)
{
    VListControl* pList = Find<VListControl>("VEHICLE_LIST");
    VListControlItem* pItem = pList ? pList->GetItemAt(iIndex) : nullptr;
    // A locked or missing row is refused: the highlight returns to the previous vehicle, and its
    // schedules stay as they are.
    if (!pItem || !pItem->IsEnabled()) {
        if (pList)
            pList->SetSelectionIndex(m_iSelectedVehicle);
        return;
    }
    const auto& object = *static_cast<RewardObject*>(pItem->GetUserData());
    ShowVehicleImage(object);
    m_iSelectedVehicle = iIndex;
    FillScheduleList(object.m_szCategory.c_str());
    // The schedule list has just been rebuilt, so an index into the old one would mean nothing;
    // the choice starts again at the first row.
    ShowScheduleInfo(0);
}

void RouteWindow::FillScheduleList(const char* szCategory)
{
    VListControl* pList = Find<VListControl>("SCHEDULE_LIST");
    if (!pList)
        return;
    pList->Reset();
    std::vector<Schedule*> schedules;
    ObjectiveManager::Instance().CollectSchedules(szCategory, schedules);
    const bool bRail =
        std::strcmp(szCategory, "STREETCAR") == 0 || std::strcmp(szCategory, "MILAN_TRAM") == 0;
    VisFont_cl* pFont = VGUIManager::GlobalManager().LoadFont(LIST_FONT);
    for (Schedule* pSchedule : schedules) {
        if (bRail && pSchedule->m_iTourID == 1)
            continue;
        const std::string text =
            VStringUtil::Format("%d %s - %s", pSchedule->m_iLineNumber, pSchedule->m_szStartName.c_str(),
                                pSchedule->m_szDestinationName.c_str());
        // The schedule goes along as user data, so the row needs no lookup by its text later.
        pList->AddItem(text.c_str(), -1, pSchedule)->GetLook().SetFont(pFont);
    }
    pList->SetSelectionIndex(0);
}

void RouteWindow::ShowScheduleInfo(int iIndex)
{
    VListControl* pList = Find<VListControl>("SCHEDULE_LIST");
    VListControlItem* pItem = pList && iIndex >= 0 ? pList->GetItemAt(iIndex) : nullptr;
    // Settled before the early return, so an invalid index clears the choice while the texts shown
    // before remain.
    m_iSelectedSchedule = pItem ? iIndex : -1;
    if (!pItem)
        return;
    const Schedule& schedule = *static_cast<Schedule*>(pItem->GetUserData());
    SetControlText(*this, "TOUR_DESC", schedule.m_szStartName + " - " + schedule.m_szDestinationName);
    SetControlText(*this, "TOUR_ID", std::to_string(schedule.m_iTourID));
    SetControlText(*this, "LINE", std::to_string(schedule.m_iLineNumber));
    SetControlText(*this, "ROUTE_TYPE", GameText("ScheduleRoute%d", schedule.m_iRoute));
    SetControlText(*this, "DAY_TIME", GameText("ScheduleTime%d", schedule.m_iDaytime));
    SetControlText(*this, "TOTAL_TIME",
                   WeatherManager::Instance().FormatClockTime(schedule.GetTotalTravelTime()));
    // Without a map file, or when its texture does not load, the previous map stays in place.
    VImageControl* pMap = Find<VImageControl>("MAP_IMAGE");
    if (pMap && !schedule.m_szMapFile.empty())
        if (VTextureObject* pTexture =
                VTextureManager::Instance().Load2DTextureFromFile(schedule.m_szMapFile.c_str()))
            pMap->SetTexture(pTexture);
}

void RouteWindow::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (IsControl(pEvent, "VEHICLE_LIST")) {
        VListControl* pList = Find<VListControl>("VEHICLE_LIST");
        // The vehicle row comes from the item clicked, not from the list's selection, so a click
        // on a locked row can be recognised and undone.
        SelectVehicle(pList ? pList->GetItemIndex(pEvent->m_pListItem) : -1);
    } else if (IsControl(pEvent, "SCHEDULE_LIST")) {
        VListControl* pList = Find<VListControl>("SCHEDULE_LIST");
        ShowScheduleInfo(pList ? pList->GetSelectionIndex() : -1);
    } else if (IsControl(pEvent, "ACTIVATE") && Activate()) {
        // Activate has closed the window. If it returns false, the click falls through to the end
        // and the window stays open.
        return;
    } else if (IsControl(pEvent, "LEAVE")) {
        CloseWindow();
        return;
    }
    // Reached only while the window stays open; the branches that close it have returned.
    SetDialogResult(0);
}

bool RouteWindow::Activate()
{
    // Both choices are read before CloseWindow, because they are found through the window's lists.
    RewardObject* pVehicle = SelectedVehicle();
    Schedule* pSchedule = SelectedSchedule();
    if (!pVehicle || !pSchedule)
        return false;
    CloseWindow();
    int iStartTime = 0;
    // A schedule without an owning mission still gets its boards and its vehicle.
    if (pSchedule->m_pOwnerMission)
        pSchedule->m_pOwnerMission->Start(&iStartTime);
    ShowStopVariants(*pSchedule);
    StartSchedule(*pSchedule, pVehicle->m_szPrefab.c_str());
    return true;
}

RewardObject* RouteWindow::SelectedVehicle() const
{
    VListControl* pList = Find<VListControl>("VEHICLE_LIST");
    VListControlItem* pItem =
        pList && m_iSelectedVehicle >= 0 ? pList->GetItemAt(m_iSelectedVehicle) : nullptr;
    // Null when no vehicle is chosen or its row is gone, which makes Activate refuse.
    return pItem ? static_cast<RewardObject*>(pItem->GetUserData()) : nullptr;
}

Schedule* RouteWindow::SelectedSchedule() const
{
    VListControl* pList = Find<VListControl>("SCHEDULE_LIST");
    VListControlItem* pItem =
        pList && m_iSelectedSchedule >= 0 ? pList->GetItemAt(m_iSelectedSchedule) : nullptr;
    return pItem ? static_cast<Schedule*>(pItem->GetUserData()) : nullptr;
}

void RouteWindow::ShowVehicleImage(const RewardObject& object)
{
    VImageControl* pImage = Find<VImageControl>("VEHICLE_IMAGE");
    // An object without a texture name keeps the picture of the one shown before.
    if (pImage && !object.m_szObjectTexture.empty())
        pImage->SetTexture(
            VTextureManager::Instance().Load2DTextureFromFile(object.m_szObjectTexture.c_str()));
}

void RouteWindow::ShowStopVariants(const Schedule& schedule)
{
    VisEntityManager& entities = VisEntityManager::Instance();
    // The boards are collected before any is changed: if one is missing from the scene, the
    // function returns and leaves the others as they were.
    VisBaseEntity_cl* boards[std::size(STOP_VARIANTS)];
    for (size_t i = 0; i < std::size(STOP_VARIANTS); ++i) {
        boards[i] = entities.FindEntityByKey(VStringUtil::Format("BTL_%d", STOP_VARIANTS[i]).c_str());
        if (!boards[i])
            return;
    }
    bool bShown = false;
    for (size_t i = 0; i < std::size(STOP_VARIANTS); ++i) {
        // Only the first match is shown. A schedule with stops 659 and 660 shows 659 and hides 658
        // and 660; one with none of the three hides them all.
        const bool bThis = !bShown && schedule.HasWaypoint(STOP_VARIANTS[i]);
        boards[i]->SetVisibleBitmask(bThis ? 1 : 0);
        bShown = bShown || bThis;
    }
}

void RouteWindow::StartSchedule(Schedule& schedule, const char* szVehicleTypeName) const
{
    // The filter accepts only vehicles that IsOwnVehicle rejects, and the call comes before the
    // new vehicle is requested.
    VehicleManager::Instance().RemovePlayerVehicles(
        [](const VehicleBase& vehicle) { return !VehicleManager::IsOwnVehicle(vehicle); });
    switch (schedule.m_iVehicle) {
    case Schedule::VEHICLE_BUS:
    case Schedule::VEHICLE_TROLLEY_BUS: {
        // The bus goes in service through its IBIS device, not through the request.
        VehicleSpawnRequest request;
        request.type = VehicleBase::TAG_CAR;
        request.name = szVehicleTypeName;
        request.playerOwned = true;
        // Unlike rail vehicles, which get a line and a route index, a bus gets a position and a
        // direction.
        PlaceAtDepot(request);
        PostCreateVehicleMessage(request);
        break;
    }
    case Schedule::VEHICLE_STREETCAR:
        // The streetcar is the one kind here with a second network, for its overhead wire.
        PostRailVehicle(schedule, szVehicleTypeName, "Routes\\StreetCar\\StreetCar.xml", "StreetCar",
                        "Routes\\StreetCar\\StreetCar_Trolley.xml");
        break;
    case Schedule::VEHICLE_CABLE_CAR:
        // The line number decides both line and vehicle: 4 sends CC_PowellHyde onto Powell-Hyde,
        // whatever vehicle name was passed in.
        for (const CableCarLine& line : CABLE_CAR_LINES)
            if (line.iLineNumber == schedule.m_iLineNumber)
                PostRailVehicle(schedule, line.szVehicle, "Routes\\CableCar\\CableCar.xml", line.szLine,
                                nullptr);
        break;
    default:
        break;
    }
}

void RouteWindow::PostRailVehicle(Schedule& schedule, const char* szVehicleName, const char* szNetwork,
                                  const char* szLine, const char* szWireNetwork)
{
    // Tour 1 takes route 1 and every other tour takes route 0, so tour 5 runs on route 0. The same
    // number sets the switches and goes into the request.
    const int iRoute = schedule.m_iTourID == 1 ? 1 : 0;
    VehicleSpawnRequest request;
    request.routeSystem = LoadNetwork(szNetwork);
    request.line = PrepareLine(request.routeSystem, szLine, iRoute);
    // Without its line the vehicle would have no track, so no request is posted. A missing wire
    // line does not stop the request.
    if (!request.line)
        return;
    request.routeIndex = iRoute;
    if (szWireNetwork) {
        request.wireRouteSystem = LoadNetwork(szWireNetwork);
        // The wire line has the same name and route as the track line, so that the switches of
        // both are set for the same way.
        request.wireLine = PrepareLine(request.wireRouteSystem, szLine, iRoute);
        request.wireRouteIndex = iRoute;
    }
    // The wire network also decides the type: a caller that passes one gets a streetcar, and null
    // means a cable car.
    request.type = szWireNetwork ? VehicleBase::TAG_STREETCAR : VehicleBase::TAG_CABLECAR;
    request.name = szVehicleName;
    request.playerOwned = true;
    // The schedule travels with the request here, while the bus request carries none.
    request.schedule = &schedule;
    PostCreateVehicleMessage(request);
}

void RouteWindow::PlaceAtDepot(VehicleSpawnRequest& request) const
{
    // The fallback direction, along x, holds when there is no depot or no matching spawn point;
    // the request's position is then left untouched.
    request.direction[0] = 1.0f;
    if (!m_pDepot)
        return;
    // The supervisor's spawn point sits on a child of his own entity.
    for (SpawnPointComponent* pPoint : ComponentManager::Instance().m_SpawnPoints) {
        // The cast gives null for an owner that is not a 3D object, and such a point is skipped.
        auto* pOwner = dynamic_cast<VisObject3D_cl*>(pPoint->GetOwner());
        if (!pOwner || pOwner->GetParent() != m_pDepot->GetOwner())
            continue;
        pOwner->GetPosition(request.position);
        pOwner->GetDirection(request.direction);
        // The first matching point wins; further ones at the same depot are not looked at.
        return;
    }
}
