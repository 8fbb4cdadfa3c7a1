/*
 * Fills a dialog's MISSION_LIST with either the active side mission or the ones on offer, and
 * turns button clicks into starting or ending a mission. OnInitDialog first hides the action
 * buttons and labels, then the running or the offering branch shows the pair that fits. Each row
 * carries its Mission as user data, and m_iSelectedMission remembers the row last shown, through
 * which ACTIVATE finds its mission. ABORT and FINISH ignore that selection and end whatever
 * mission ObjectiveManager holds as active.
 */
#include "game/ui/MissionWindow.h"

#include "engine/base/VStringUtil.h"
#include "engine/gui/VListControl.h"
#include "engine/gui/VListControlItem.h"
#include "game/core/app/GameManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/RewardManager.h"
#include "game/ui/WindowProtocol.h"
#include "game/ui/WindowTexts.h"

using WindowTexts::SetControlText;

V_IMPLEMENT_TYPE(MissionWindow, VDialog)

MissionWindow* MissionWindow::s_pInstance = nullptr;

namespace {

// OnInitDialog hides what these two tables name; a button or label added to the layout but not
// here would keep the layout's own state.
constexpr const char* BUTTONS[] = {"ACTIVATE", "ABORT", "FINISH"};
constexpr const char* LABELS[] = {"MISSION_AVAILIBLE", "MISSION_RUNNING", "SCHEDULE_RUNNING",
                                  "MISSION_COMPLETE"};

// The vehicles a side mission needs unlocked; none for the kinds anyone may take.
struct MissionUnlock
{
    int iKind;
    // Every name given must be unlocked; null entries are skipped.
    const char* szObjects[2];
};
// A kind without a row needs no vehicle. KIND_GET_CHANGE needs the Nova and the AN460 together, so
// one of them alone is not enough.
constexpr MissionUnlock UNLOCKS[] = {
    {Mission::KIND_SHUNT, {"AN460", nullptr}},
    {Mission::KIND_GET_CHANGE, {"Nova", "AN460"}},
    {Mission::KIND_SCHOOLBUS, {"School Bus", nullptr}},
};

// An object the catalogue does not hold counts as locked.
bool IsUnlocked(const char* szName)
{
    const RewardObject* pObject = RewardManager::Instance().FindRewardObject(szName);
    return pObject && pObject->m_bUnlocked;
}

} // namespace

MissionWindow::~MissionWindow()
{
    s_pInstance = nullptr;
}

void MissionWindow::Open()
{
    WindowProtocol::Open(s_pInstance, WindowVariations::STANDARD, LAYOUT);
}

int MissionWindow::AreaAt(const float position[4])
{
    if (position[0] < 0.0f)
        return 0;
    // The comparison is strict: with x = 10, a y of -134999 gives 1 and a y of -135000 gives 2.
    return position[1] > SOUTH_AREA_Y ? 1 : 2;
}

bool MissionWindow::IsOffered(const Mission& mission)
{
    // Guard missions depend on the lights alone; this returns before the unlock table is read.
    if (mission.m_iKind == Mission::KIND_GUARD)
        return WeatherManager::Instance().m_bLightsOn;
    for (const MissionUnlock& unlock : UNLOCKS) {
        if (unlock.iKind != mission.m_iKind)
            continue;
        for (const char* szObject : unlock.szObjects)
            if (szObject && !IsUnlocked(szObject))
                return false;
    }
    return true;
}

void MissionWindow::OnInitDialog()
{
    CentredWindow::OnInitDialog();
    if (VListControl* pList = Find<VListControl>("MISSION_LIST"))
        pList->Reset();
    for (const char* szButton : BUTTONS)
        if (VDlgControlBase* pButton = FindControl(szButton)) {
            pButton->SetVisible(false);
            pButton->SetEnabled(false);
        }
    for (const char* szLabel : LABELS)
        ShowControl(szLabel, false);
    if (Mission* pActive = ObjectiveManager::Instance().GetActiveMission())
        ShowRunning(*pActive);
    else
        OfferMissions();
    // Without a first row, as in a timetable run, this returns early and m_iSelectedMission keeps
    // its value.
    ShowMission(0);
    if (VListControl* pList = Find<VListControl>("MISSION_LIST"))
        pList->SetSelectionIndex(0);
}

void MissionWindow::ShowRunning(Mission& mission)
{
    // A timetable run is the depot's business: nothing can be chosen here.
    if (!mission.IsSideMission()) {
        ShowControl("SCHEDULE_RUNNING", true);
        return;
    }
    // The mission must be in the list before OnInitDialog calls ShowMission(0), which takes the
    // description and credits from the row.
    AddMission(mission);
    if (mission.m_iState == Mission::STATE_COMPLETED)
        ShowButton("FINISH", "MISSION_COMPLETE");
    else
        ShowButton("ABORT", "MISSION_RUNNING");
}

void MissionWindow::OfferMissions()
{
    ShowButton("ACTIVATE", "MISSION_AVAILIBLE");
    float position[4] = {0, 0, 0, 1};
    GameManager::Instance().GetPlayerPosition(position);
    const int iArea = AreaAt(position);
    // Going through the kinds on the outside groups the rows by kind, whatever the order in
    // m_Missions. It relies on the kinds from KIND_SHUNT to KIND_SCHOOLBUS having consecutive
    // values.
    for (int iKind = Mission::KIND_SHUNT; iKind <= Mission::KIND_SCHOOLBUS; ++iKind)
        for (const auto& pMission : ObjectiveManager::Instance().m_Missions) {
            if (pMission->m_iKind != iKind)
                continue;
            // The area is stored in the mission before its variant count is read, and it stays
            // there even if the mission is not listed.
            pMission->m_iArea = iArea;
            if (pMission->GetVariantCount() > 0 && IsOffered(*pMission))
                AddMission(*pMission);
        }
}

void MissionWindow::AddMission(Mission& mission)
{
    // The row refers to the mission itself, so the mission has to outlive the row.
    if (VListControl* pList = Find<VListControl>("MISSION_LIST"))
        pList->AddItem(mission.GetName().c_str(), -1, &mission);
}

void MissionWindow::ShowButton(const char* szButton, const char* szLabel)
{
    if (VDlgControlBase* pButton = FindControl(szButton)) {
        pButton->SetVisible(true);
        pButton->SetEnabled(true);
    }
    ShowControl(szLabel, true);
}

void MissionWindow::ShowMission(int iIndex)
{
    VListControl* pList = Find<VListControl>("MISSION_LIST");
    // A negative index or a missing row changes neither the texts nor the remembered selection.
    VListControlItem* pItem = pList && iIndex >= 0 ? pList->GetItemAt(iIndex) : nullptr;
    if (!pItem)
        return;
    const Mission& mission = *static_cast<Mission*>(pItem->GetUserData());
    SetControlText(*this, "MISSION_DESC", mission.GetDescription());
    // Credits are shown without decimals: 149.6 reads as 150.
    SetControlText(*this, "CREDITS", VStringUtil::Format("%.0f", mission.m_fCreditsComplete));
    m_iSelectedMission = iIndex;
}

Mission* MissionWindow::SelectedMission() const
{
    VListControl* pList = Find<VListControl>("MISSION_LIST");
    VListControlItem* pItem =
        pList && m_iSelectedMission >= 0 ? pList->GetItemAt(m_iSelectedMission) : nullptr;
    return pItem ? static_cast<Mission*>(pItem->GetUserData()) : nullptr;
}

void MissionWindow::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (IsControl(pEvent, "ACTIVATE")) {
        if (Mission* pMission = SelectedMission()) {
            // The mission was taken from the list beforehand, because the list belongs to the
            // window being closed.
            CloseWindow();
            pMission->Start(nullptr);
            return;
        }
    } else if (IsControl(pEvent, "ABORT") || IsControl(pEvent, "FINISH")) {
        // Both buttons do the same here; they differ only in the mission state for which
        // ShowRunning shows them.
        CloseWindow();
        if (Mission* pActive = ObjectiveManager::Instance().GetActiveMission())
            pActive->End();
        return;
    } else if (IsControl(pEvent, "LEAVE")) {
        CloseWindow();
        return;
    } else if (IsControl(pEvent, "MISSION_LIST")) {
        VListControl* pList = Find<VListControl>("MISSION_LIST");
        const int iIndex = pList ? pList->GetSelectionIndex() : -1;
        // When the click leaves no row selected, the highlight goes back to the mission whose
        // details are still on display.
        if (iIndex >= 0)
            ShowMission(iIndex);
        else if (pList)
            pList->SetSelectionIndex(m_iSelectedMission);
    }
    // Every path that closes the window has returned by now. ACTIVATE without a selected mission
    // also ends up here and leaves the window open.
    SetDialogResult(0);
}
