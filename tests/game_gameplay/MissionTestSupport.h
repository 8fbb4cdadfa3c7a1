// What the mission tests share: a game state, a data folder of the test's own with small mission
// texts and prices, a message line, and the player's vehicles by category.
#pragma once

#include "engine_base/ScopedDataDirectories.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VisEntityManager.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/ui/GUITextContext.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/data/VehicleData.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Two texts and the credits of two kinds; the other kinds have none.
inline constexpr const char* kMissionTexts =
    "<strings><string MissionComplete=\"Well done\" MissionVBeltName=\"Belt\" "
    "MissionVBeltDesc=\"Fit the belt\" MissionVBeltCreditsComplete=\"120\" MissionVBeltCreditsFailed=\"40\" "
    "MissionFuseCreditsComplete=\"100\" MissionGuardCreditsComplete=\"200\" "
    "MissionGuardCreditsFailed=\"100\" MissionShuntCreditsComplete=\"150\" "
    "MissionShuntCreditsFailed=\"50\" /></strings>";

// A player's vehicle: only its category matters here.
class CategoryVehicle : public VehicleBase
{
public:
    // Points m_pData at its own m_data, so a copied or moved vehicle would refer to the data of
    // another; the fixture therefore keeps each one behind a unique_ptr. The owner entity is
    // created in the entity manager, which lets a test count whether it goes away with the
    // vehicle.
    explicit CategoryVehicle(const char* szCategory) : VehicleBase(TAG_CAR), m_data("Test.xml")
    {
        m_data.category = szCategory;
        m_pData = &m_data;
        const float at[3] = {0, 0, 0};
        m_pOwner = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
    }
    void IgnorePlayerCollision() override {}
    void Reset() override {}
    void SwitchOffComponents() override {}
    void ShowSoundDebug() override {}

    VehicleData m_data;
};

class MissionScene : public ::testing::Test
{
protected:
    // The order matters: the Strings folder must exist before Provide writes into it, and the game
    // state before AddStepVariable, which reaches it through State().
    MissionScene()
    {
        std::filesystem::create_directories(m_dir / "Strings");
        Provide("Missions.xml", kMissionTexts);
        Provide("GameValues.xml", "<values><string VBeltPrice=\"45\" FusePrice=\"15\" /></values>");
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
        States().m_pGameState = new GameState(true);
        AddStepVariable();
        GameManager::Instance().m_spMessageContext = new GUITextContext();
    }
    // The managers are singletons that outlive the test, so everything put into them is taken out
    // again. The missions go first, while the state, vehicles and entities still exist, and the
    // vehicle records go before the vehicles they point to. The state pointer is cleared after the
    // delete, so nothing later finds the deleted state.
    ~MissionScene() override
    {
        ObjectiveManager::Instance().Reset();
        VehicleManager::Instance().m_PlayerVehicles.clear();
        m_vehicles.clear();
        VisEntityManager::Instance().RemoveAll();
        GameManager::Instance().m_spMessageContext = nullptr;
        delete States().m_pGameState;
        States().m_pGameState = nullptr;
    }
    static GameStateManager& States() { return GameStateManager::Instance(); }
    static GameState& State() { return *States().m_pGameState; }
    static GUITextContext& Line() { return *GameManager::Instance().m_spMessageContext; }
    // Looks the variable up on each call and gives null when the state has none, so callers that
    // clear the variables must check it first.
    static Variable* Step() { return State().FindVariable("P_MissionState"); }
    static void AddStepVariable()
    {
        State().m_Variables.push_back(std::make_unique<IntegerVariable>("P_MissionState"));
    }

    void Provide(const char* szFile, const std::string& text) const
    {
        // Replaces any earlier file of that name. The stream is a temporary that closes at the end
        // of the statement, so the text is fully written before anything reads it.
        std::ofstream(m_dir / (std::string("Strings/") + szFile)) << text;
    }
    void AddPlayerVehicle(const char* szCategory)
    {
        // The record gets a plain pointer while m_vehicles keeps ownership. The pointer stays good
        // when the vector grows, because only the unique_ptrs move.
        m_vehicles.push_back(std::make_unique<CategoryVehicle>(szCategory));
        auto pRecord = std::make_unique<PlayerVehicle>();
        pRecord->vehicle = m_vehicles.back().get();
        VehicleManager::Instance().m_PlayerVehicles.push_back(std::move(pRecord));
    }
    // The categories of the player's vehicles still listed, in list order.
    static std::vector<std::string> PlayerCategories()
    {
        std::vector<std::string> categories;
        for (const auto& pRecord : VehicleManager::Instance().m_PlayerVehicles)
            categories.push_back(pRecord->vehicle->GetCategory());
        return categories;
    }

    // Members are built in this order and destroyed in reverse, so the capture already listens
    // while the fixture is set up and goes last.
    MessageCapture m_log;
    ScopedDataDirectories m_directories;
    TempDir m_dir;
    std::vector<std::unique_ptr<CategoryVehicle>> m_vehicles;
};
