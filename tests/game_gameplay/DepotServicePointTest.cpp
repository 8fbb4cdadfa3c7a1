// The depot supervisor and the mission board in a running game: the hint while the player on foot
// is within reach (at any height), "useitem" opening the route or the mission window, and the
// supervisor's offer to end a running job, which takes the job's vehicles away and keeps the
// player's pickup and van.
#include "game/gameplay/MissionSelectionComponent.h"
#include "game/gameplay/RouteSelectionComponent.h"

#include "engine/core/VisEntityManager.h"
#include "engine/gui/IVGUIContext.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VGUIKeys.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/SpawnPointComponent.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/Player.h"
#include "game/ui/GUITextContext.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/MissionWindow.h"
#include "game/ui/RouteWindow.h"
#include "game/vehicles/VehicleReference.h"
#include "game_gameplay/MissionTestSupport.h"
#include "support/GameFixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// Escape as the box hears it, without a key left down for the game's frame after it.
void PressEscape(IVGUIContext&, VDialog& dialog)
{
    dialog.OnKeyPressed(VGUIKeys::ESCAPE);
}

// A step that keeps what the message box asks; a window of another kind asks nothing.
std::function<void(IVGUIContext&, VDialog&)> AskedIn(std::string& asked)
{
    // Holds a reference to the caller's string, which must outlive the script that runs this step.
    // If no message box appears the string stays empty and the caller's comparison fails.
    return [&asked](IVGUIContext&, VDialog& dialog) {
        if (dialog.IsOfType(&MessageWindow::s_Type))
            asked = dialog.FindControl("TEXT")->GetText();
    };
}

// Starts a game without spawns and puts the player's character on foot at the origin, so the
// coordinates a test gives a component are also its offsets from the player. Tests place a depot
// or board, run the game with Run, then press the use-item key and watch which window opens. The
// windows are modal: UseItem returns after they close, so a hook or script that answers them must
// be in place before the key is pressed.
class DepotServicePointTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartGameWithoutSpawns();
        const float at[3] = {0, 0, 0};
        m_pCharacter = VisEntityManager::Instance().CreateEntity(
            KeyControlledCharacter::s_Type.m_szName, at, "Models\\Characters\\Player\\Player.MODEL",
            "m_szModelName = Models\\Characters\\Player\\Player");
        // The hint and the use of a service point depend on the player's character, so the new
        // entity must be made known as his.
        GameManager::Instance().m_pPlayer->m_pCharacter = m_pCharacter;
    }
    void TearDown() override
    {
        // A hook left behind could still refer to a finished test's local variables.
        IVGUIContext::SetModalFrameHook({});
        // The missions hold a plain pointer to m_timetable, so they go while the fixture still
        // exists.
        ObjectiveManager::Instance().m_Missions.clear();
        // The manager's records point at vehicles owned by m_vehicles, so the records must go
        // before the vehicles.
        VehicleManager::Instance().m_PlayerVehicles.clear();
        m_vehicles.clear();
        GameFixture::TearDown();
    }

    // A component of that class on a new entity at the place, made as a scene file makes it.
    template <class T> static T* Place(float x, float y, float z)
    {
        const float at[3] = {x, y, z};
        VisBaseEntity_cl* pOwner = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
        // Made through the type manager by class name. The cast relies on T::s_Type naming T
        // itself.
        auto* pComponent = static_cast<T*>(VTypeManager::Instance().CreateObject(T::s_Type.m_szName));
        pOwner->AddComponent(pComponent);
        return pComponent;
    }
    // A supervisor with a spawn point on a child of his, as the depot has him.
    static RouteSelectionComponent* Supervisor(float x, float y, float z = 0.0f, bool bSpawnPoint = true)
    {
        auto* pDepot = Place<RouteSelectionComponent>(x, y, z);
        if (bSpawnPoint) {
            // The spawn point stands 500 units off, well beyond the 150 of the supervisor's reach,
            // so it can count only through being his child and not through being near the player.
            SpawnPointComponent* pSpawn = Place<SpawnPointComponent>(x + 500, y, z);
            static_cast<VisBaseEntity_cl*>(pSpawn->GetOwner())
                ->AttachToParent(static_cast<VisBaseEntity_cl*>(pDepot->GetOwner()));
        }
        return pDepot;
    }
    static std::string MessageLine() { return GameManager::Instance().m_spMessageContext->m_szText; }
    // "useitem" pressed with the route windows it opens recorded by the depot each shows, and
    // each left by Escape.
    static std::vector<RouteSelectionComponent*> UseItemRecordingRouteWindows()
    {
        std::vector<RouteSelectionComponent*> openedBy;
        // The hook sees the open modal windows. Returning false leaves a window of another kind
        // alone; true reports this one as dealt with.
        IVGUIContext::SetModalFrameHook([&openedBy](IVGUIContext& context, VDialog& dialog) {
            if (!dialog.IsOfType(&RouteWindow::s_Type))
                return false;
            openedBy.push_back(static_cast<RouteWindow&>(dialog).m_pDepot);
            PressEscape(context, dialog);
            return true;
        });
        UseItem();
        // The hook refers to the local vector, so it must be removed before the function returns.
        IVGUIContext::SetModalFrameHook({});
        return openedBy;
    }
    static void UseItem()
    {
        // The action has to exist before its key can be looked up, and actions built earlier are
        // kept.
        if (!InputManager::Instance().actionsBuilt)
            InputManager::Instance().BuildActions();
        // Takes the key from the action's first binding instead of naming one, so the test follows
        // the binding.
        Press(InputManager::Instance()
                  .GetAction(InputManager::GROUP_INTERACTION, INTERACTION_USE_ITEM)
                  ->control1.code);
    }
    // A vehicle of the type, whose category differs from its name in case or altogether.
    void AddPlayerVehicle(const char* szTypeName, const char* szCategory)
    {
        // Three owners are involved: the fixture keeps the type and the vehicle, the manager keeps
        // the record, and the record and vehicle hold plain pointers. The vectors store unique
        // pointers, so growing them does not move the objects pointed at.
        m_types.push_back(std::make_unique<VehicleReference>());
        m_types.back()->name = szTypeName;
        m_vehicles.push_back(std::make_unique<CategoryVehicle>(szCategory));
        m_vehicles.back()->m_pReference = m_types.back().get();
        auto pRecord = std::make_unique<PlayerVehicle>();
        pRecord->vehicle = m_vehicles.back().get();
        VehicleManager::Instance().m_PlayerVehicles.push_back(std::move(pRecord));
    }
    static std::vector<std::string> PlayerCategories()
    {
        std::vector<std::string> categories;
        // Keeps the manager's order, so a comparison also notices vehicles that were reordered.
        for (const auto& pRecord : VehicleManager::Instance().m_PlayerVehicles)
            categories.push_back(pRecord->vehicle->GetCategory());
        return categories;
    }
    // A job done but not yet reported: still the active one, and not stepped by the objective
    // manager (a bare running one would end itself at its first step).
    Mission& FinishedTimetableJob()
    {
        auto pMission = std::make_unique<Mission>(Mission::KIND_SCHEDULE);
        pMission->m_iState = Mission::STATE_COMPLETED;
        // A plain pointer to the fixture's timetable; the mission does not own it.
        pMission->m_pSchedule = &m_timetable;
        ObjectiveManager::Instance().m_Missions.push_back(std::move(pMission));
        // The reference is good until m_Missions is cleared, so a test must read the job's state
        // before that.
        return *ObjectiveManager::Instance().m_Missions.back();
    }

    VisBaseEntity_cl* m_pCharacter = nullptr;
    Schedule m_timetable;
    std::vector<std::unique_ptr<VehicleReference>> m_types;
    std::vector<std::unique_ptr<CategoryVehicle>> m_vehicles;
};

TEST_F(DepotServicePointTest, TheSupervisorsHintShowsWithin150UnitsAtAnyHeightOnceHeHasASpawnPoint)
{
    // Distance is measured on the ground plane with 150 itself included. At (0, 120, 900) it is
    // 120, so height plays no part. At (106.1, 106.1) it is about 150.05, just outside, though a
    // separate check of x and y against 150 would let it in.
    const struct
    {
        const char* name;
        float x, y, z;
        bool spawnPoint;
        bool hint;
    } cases[] = {
        {"150 away", 150, 0, 0, true, true},
        {"on another floor", 0, 120, 900, true, true},
        {"just over 150 on the diagonal", 106.1f, 106.1f, 0, true, false},
        {"151 away", 0, -151, 0, true, false},
        {"beside him without a spawn point", 10, 0, 0, false, false},
    };
    const std::string hint = GameString("Supervisor");
    // Cases without a hint expect an empty line, so an empty hint text would make the two outcomes
    // look alike.
    ASSERT_FALSE(hint.empty()) << "the game strings lack \"Supervisor\"";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the line first; a hint left from the case before would otherwise pass for a new
        // one.
        GameManager::Instance().ShowMessage("", 0.0f, false);
        RouteSelectionComponent* pDepot = Supervisor(c.x, c.y, c.z, c.spawnPoint);
        Run();
        EXPECT_EQ(MessageLine(), c.hint ? hint : "");
        // Expects exactly one window, opened by this very depot, or none at all. This ties the key
        // to the same condition as the hint.
        EXPECT_EQ(UseItemRecordingRouteWindows(), c.hint ? std::vector<RouteSelectionComponent*>{pDepot}
                                                         : std::vector<RouteSelectionComponent*>{});
        // Removes the supervisor so that the next case finds only its own.
        VisEntityManager::Instance().RemoveEntity(static_cast<VisBaseEntity_cl*>(pDepot->GetOwner()));
    }
}

TEST_F(DepotServicePointTest, TheFirstButtonEndsTheRunningJobTakingAllButThePickupAndTheVan)
{
    // Only OK ends the job. Cancel and Escape must leave both the job's state and the list of
    // vehicles as they were.
    const struct
    {
        const char* name;
        std::function<void(VGUIScriptedDriver&)> answer;
        bool ended;
    } cases[] = {
        {"OK", [](VGUIScriptedDriver& s) { s.Click("OK"); }, true},
        {"CANCEL", [](VGUIScriptedDriver& s) { s.Click("CANCEL"); }, false},
        {"Escape", [](VGUIScriptedDriver& s) { s.Call(PressEscape); }, false},
    };
    Supervisor(50, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the records left by the previous case. The vehicles themselves stay in the fixture
        // until TearDown.
        VehicleManager::Instance().m_PlayerVehicles.clear();
        AddPlayerVehicle("Pickup", "PICKUP");
        AddPlayerVehicle("CityBus", "BUS");
        AddPlayerVehicle("Van", "VAN");
        AddPlayerVehicle("ArticulatedBus", "ARTICULATED_BUS");
        Mission& job = FinishedTimetableJob();
        std::string asked;
        VGUIScriptedDriver script;
        // Queued ahead of the answer, because the text must be read while the box is still open.
        script.Call(AskedIn(asked));
        c.answer(script);
        UseItem();
        // The mouse button is released so that a click on OK or CANCEL does not leave it held for
        // the next frames.
        VInputDeviceManager::Instance().GetMouse().SetButtonDown(VMOUSE_BUTTON_LEFT, false);
        EXPECT_FALSE(script.HasFailed()) << script.GetFailure();
        EXPECT_EQ(asked, GameString("ScheduleActive"));
        // An ended job is still in the mission list here, marked as not running; a refused one
        // keeps its completed state.
        EXPECT_EQ(job.m_iState, c.ended ? Mission::STATE_NOT_RUNNING : Mission::STATE_COMPLETED);
        const std::vector<std::string> kept = {"PICKUP", "VAN"};
        const std::vector<std::string> all = {"PICKUP", "BUS", "VAN", "ARTICULATED_BUS"};
        // From PICKUP, BUS, VAN, ARTICULATED_BUS, ending the job leaves PICKUP and VAN in their
        // old order.
        EXPECT_EQ(PlayerCategories(), c.ended ? kept : all);
        // Destroys the job that the reference above names, so no check on it may follow. The frame
        // after this runs without an active job before the next case adds its own.
        ObjectiveManager::Instance().m_Missions.clear();
        Run();
    }
}

TEST_F(DepotServicePointTest, ASideMissionIsOfferedToEndAsAMission)
{
    Supervisor(50, 0);
    auto pMission = std::make_unique<Mission>(Mission::KIND_FUSE);
    pMission->m_iState = Mission::STATE_COMPLETED;
    // Taken before the move. Moving the unique pointer hands over ownership but leaves the mission
    // at the same address.
    const Mission& job = *pMission;
    ObjectiveManager::Instance().m_Missions.push_back(std::move(pMission));
    std::string asked;
    VGUIScriptedDriver script;
    script.Call(AskedIn(asked));
    script.Call(PressEscape);
    UseItem();
    // A fuse mission gets a different question from the timetable job, whose box shows
    // "ScheduleActive".
    EXPECT_EQ(asked, GameString("MissionActive"));
    EXPECT_EQ(job.m_iState, Mission::STATE_COMPLETED);
}

TEST_F(DepotServicePointTest, TheMissionBoardShowsItsHintWithinReachAndUseItemOpensTheMissionWindow)
{
    const struct
    {
        const char* name;
        float x;
        // The limit is inclusive as for the supervisor: 150 is in reach and 151 is not.
        bool inReach;
    } cases[] = {{"150 away", 150, true}, {"151 away", 151, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::Instance().ShowMessage("", 0.0f, false);
        MissionSelectionComponent* pBoard = Place<MissionSelectionComponent>(c.x, 0, 0);
        Run();
        EXPECT_EQ(MessageLine(), c.inReach ? GameString("SelectMission") : "");
        int opened = 0;
        IVGUIContext::SetModalFrameHook([&opened](IVGUIContext& context, VDialog& dialog) {
            // Counts only mission windows but escapes whatever opens, so an unexpected window
            // cannot hold up the test.
            opened += dialog.IsOfType(&MissionWindow::s_Type);
            PressEscape(context, dialog);
            return true;
        });
        UseItem();
        IVGUIContext::SetModalFrameHook({});
        // Out of reach the key must open no mission window, which shows that it obeys the same
        // distance as the hint.
        EXPECT_EQ(opened, c.inReach ? 1 : 0);
        VisEntityManager::Instance().RemoveEntity(static_cast<VisBaseEntity_cl*>(pBoard->GetOwner()));
    }
}

} // namespace
