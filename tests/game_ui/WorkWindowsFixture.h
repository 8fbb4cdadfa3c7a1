// What the tests of the work windows share: a running game with a depot supervisor, a reward
// catalogue, timetables of their own schedule missions and player vehicles by category.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/gui/IVGUIContext.h"
#include "engine/gui/VGUIKeys.h"
#include "engine/gui/VGUIScriptedDriver.h"
#include "engine/gui/VListControl.h"
#include "engine/gui/VListControlItem.h"
#include "game/core/Message.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/RewardManager.h"
#include "game/gameplay/RouteSelectionComponent.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/SpawnPointComponent.h"
#include "game/ui/MissionWindow.h"
#include "game/ui/RouteInfoWindow.h"
#include "game_gameplay/MissionTestSupport.h"
#include "support/GameFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One minute as a fraction of a day of 24 * 60 = 1440 minutes: 480 * kMinute is a third of a day,
// or 8:00.
inline constexpr float kMinute = 1.0f / 1440.0f;

struct Catalogue
{
    const char* name;
    const char* category;
    bool unlocked;
};

// Fills the game's singleton managers by hand and empties them again. The reward objects, missions
// and vehicle records belong to the managers; the schedules and vehicles belong to the fixture,
// and the managers only point at them, which is why the order in TearDown matters.
class WorkWindows : public GameFixture
{
protected:
    void SetUp() override
    {
        // The game has to be up before the depot entity can be created in its world.
        GameFixture::SetUp();
        StartGameWithoutSpawns();
        // The world's own catalogue makes way for each test's.
        RewardManager::Instance().m_RewardObjects.clear();
        const float at[3] = {0, 0, 0};
        m_pDepotEntity = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
        // Held by the fixture as well as given to the entity, so that tests can reach the
        // component directly.
        m_spDepot = new RouteSelectionComponent();
        m_pDepotEntity->AddComponent(m_spDepot.GetPtr());
    }
    void TearDown() override
    {
        // The hook is static and would otherwise still run for the dialogs of the next test.
        IVGUIContext::SetModalFrameHook({});
        RewardManager::Instance().m_RewardObjects.clear();
        // The managers' lists go before m_vehicles and m_schedules, because they hold plain
        // pointers to those objects; cleared the other way round, they would point at freed memory
        // for a while. The missions also go while the schedules they name still exist.
        ObjectiveManager::Instance().m_Schedules.clear();
        ObjectiveManager::Instance().m_Missions.clear();
        VehicleManager::Instance().m_PlayerVehicles.clear();
        m_vehicles.clear();
        m_schedules.clear();
        m_spDepot = nullptr;
        GameFixture::TearDown();
    }

    // Appends in the order given and does not clear, so a second call adds to the first one's
    // objects.
    void Stock(std::initializer_list<Catalogue> objects)
    {
        for (const Catalogue& c : objects) {
            auto pObject = std::make_unique<RewardObject>();
            pObject->m_szName = c.name;
            pObject->m_bUnlocked = c.unlocked;
            RewardManager::Instance().m_RewardObjects.push_back(std::move(pObject));
        }
    }
    // A bus timetable of its own schedule mission, leaving at each start time.
    Schedule& AddSchedule(int iLine, std::initializer_list<float> startTimes,
                          int iVehicle = Schedule::VEHICLE_BUS)
    {
        // Each timetable gets a mission of its own, and the two are tied both ways: the schedule
        // is built with its mission, and the mission is given the schedule further down.
        auto pMission = std::make_unique<Mission>(Mission::KIND_SCHEDULE);
        auto pSchedule = std::make_unique<Schedule>(pMission.get());
        pSchedule->m_iVehicle = iVehicle;
        pSchedule->m_iLineNumber = iLine;
        pSchedule->m_szStartName = "Depot";
        pSchedule->m_szDestinationName = "Square " + std::to_string(iLine);
        for (float fStart : startTimes)
            pSchedule->AddStartTime(fStart);
        pSchedule->AddWaypoint(1, 0.0f, nullptr, 0.0f);
        pSchedule->AddWaypoint(2, 10.0f, nullptr, 0.0f);
        pMission->m_pSchedule = pSchedule.get();
        // The manager's schedule list takes only a plain pointer; the schedule itself goes to
        // m_schedules and the mission to the manager.
        ObjectiveManager::Instance().m_Schedules.push_back(pSchedule.get());
        ObjectiveManager::Instance().m_Missions.push_back(std::move(pMission));
        m_schedules.push_back(std::move(pSchedule));
        // The reference stays good when more timetables are added: the vector may move its
        // pointers, but not the schedules they own.
        return *m_schedules.back();
    }
    void AddPlayerVehicle(const char* szCategory)
    {
        // The vehicle stays with the fixture, while the record that points at it is handed to the
        // vehicle manager.
        m_vehicles.push_back(std::make_unique<CategoryVehicle>(szCategory));
        auto pRecord = std::make_unique<PlayerVehicle>();
        pRecord->vehicle = m_vehicles.back().get();
        VehicleManager::Instance().m_PlayerVehicles.push_back(std::move(pRecord));
    }
    // Runs the step on the window's first modal frame, then closes it with Escape.
    template <class T> static void OnFirstFrame(std::function<void(T&)> step)
    {
        // The step is captured by value because the hook lives on after this function has
        // returned. Dialogs of another type pass untouched, so the step's cast is made only on a
        // T.
        IVGUIContext::SetModalFrameHook([step](IVGUIContext&, VDialog& dialog) {
            if (dialog.IsOfType(&T::s_Type)) {
                step(static_cast<T&>(dialog));
                // A result of 0 means that the step has not closed the window itself; one that has
                // keeps its own result, and no Escape is sent after it.
                if (dialog.GetDialogResult() == 0)
                    dialog.OnKeyPressed(VGUIKeys::ESCAPE);
            }
            return true;
        });
    }
    // A disabled item is given as "locked " and its text, so one comparison of strings checks
    // order, text and state together. A list that the dialog does not have gives an empty vector,
    // just like a list without items.
    static std::vector<std::string> Items(VDialog& dialog, const char* szList)
    {
        std::vector<std::string> items;
        const VListControl* pList = dialog.FindControl<VListControl>(szList);
        for (int i = 0; pList && i < pList->GetItemCount(); ++i)
            items.push_back(std::string(pList->GetItemAt(i)->IsEnabled() ? "" : "locked ") +
                            pList->GetItemAt(i)->GetText());
        return items;
    }
    // The messages are looked at and left in the queue; the pointers still belong to the message
    // manager and must not be kept beyond the queue's own hold on them.
    static std::vector<const CreateVehicleMessage*> PostedVehicles()
    {
        std::vector<const CreateVehicleMessage*> posted;
        for (int i = 0; i < g_pMessageManager->GetMessageCount(); ++i)
            if (auto* m = dynamic_cast<const CreateVehicleMessage*>(g_pMessageManager->GetMessage(i)))
                posted.push_back(m);
        return posted;
    }
    static void Click(VDialog& dialog, const char* szControl)
    {
        VItemEvent event;
        event.m_pDialog = &dialog;
        event.m_pItem = dialog.FindControl(szControl);
        // A failed assertion leaves only this function; the calling test goes on without the
        // click.
        ASSERT_NE(event.m_pItem, nullptr) << szControl;
        dialog.OnItemClicked(&event);
    }

    VisBaseEntity_cl* m_pDepotEntity = nullptr;
    VSmartPtr<RouteSelectionComponent> m_spDepot;
    std::vector<std::unique_ptr<Schedule>> m_schedules;
    std::vector<std::unique_ptr<CategoryVehicle>> m_vehicles;
};
