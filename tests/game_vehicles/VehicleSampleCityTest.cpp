// A new game in the sample city, headless through the game module: the player's city bus, asked
// for beside the start and entered at once, is made from its prefab, set up on its first think,
// and comes to rest on the street; the new game's pickup rests at home too.
#include "game/core/SpawnRequest.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/population/Player.h"
#include "game/ui/MainMenu.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleEntity.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/data/VehicleComponentData.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int FRAMES_PER_SECOND = 60; // the headless frame
// Where the bus is asked for, from the start at home: out on the street before the house.
constexpr float BESIDE_START[3] = {0.0f, -1200.0f, 50.0f};

class VehicleSampleCityTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        MainMenu::Close();
        g_pGameApp->CreateLogoMasks();
    }
    static VehicleEntity* FindVehicleNamed(const char* szKey)
    {
        for (VehicleBase* pVehicle : VehicleManager::Instance().m_LiveVehicles)
            if (auto* pEntity = dynamic_cast<VehicleEntity*>(pVehicle);
                pEntity && std::strcmp(pEntity->GetObjectKey(), szKey) == 0)
                return pEntity;
        return nullptr;
    }
    static bool IsPlayersVehicle(const VehicleBase* pVehicle)
    {
        const auto& list = VehicleManager::Instance().m_PlayerVehicles;
        return std::any_of(list.begin(), list.end(), [pVehicle](const std::unique_ptr<PlayerVehicle>& p) {
            return p->vehicle == pVehicle;
        });
    }
    // Height steady over a second and no speed.
    static void ExpectAtRest(VehicleEntity& vehicle)
    {
        const float fHeight = vehicle.GetPosition()[2];
        Run(FRAMES_PER_SECOND);
        EXPECT_NEAR(vehicle.GetPosition()[2], fHeight, 0.5f) << vehicle.GetObjectKey();
        EXPECT_FLOAT_EQ(vehicle.m_fSpeed, 0.0f) << vehicle.GetObjectKey();
        EXPECT_FALSE(vehicle.m_bPhysicsAsleep) << vehicle.GetObjectKey();
    }
};

TEST_F(VehicleSampleCityTest, ThePlayersCityBusIsEnteredSetUpAndComesToRestOnTheStreet)
{
    StartNewGameFromMenu();
    const GameState& state = *GameStateManager::Instance().m_pGameState;
    VehicleSpawnRequest request;
    request.type = VFourCC("VCAR");
    request.name = "CityBus";
    request.playerOwned = true;
    request.enterNow = true;
    for (int i = 0; i < 3; ++i)
        request.position[i] = state.m_vStartPosition[i] + BESIDE_START[i];
    request.direction[0] = 1.0f;
    PostCreateVehicleMessage(request);

    Run();
    VehicleEntity* pBus = FindVehicleNamed("CityBus");
    ASSERT_NE(pBus, nullptr);
    EXPECT_TRUE(IsPlayersVehicle(pBus));
    ASSERT_NE(GameManager::Instance().m_pPlayer, nullptr);
    EXPECT_EQ(GameManager::Instance().m_pPlayer->m_pVehicle, pBus);
    Run();
    EXPECT_TRUE(pBus->m_bInitialised);
    EXPECT_EQ(pBus->GetDoorCount(), 2);
    EXPECT_NE(pBus->FindComponent(VehicleComponentData::TAG_IBIS), nullptr);

    Run(3 * FRAMES_PER_SECOND);
    ExpectAtRest(*pBus);
    EXPECT_LT(std::abs(pBus->GetPosition()[2] - state.m_vStartPosition[2]), 300.0f);

    VehicleEntity* pPickup = FindVehicleNamed("Pickup");
    ASSERT_NE(pPickup, nullptr);
    EXPECT_TRUE(pPickup->m_bInitialised);
    ExpectAtRest(*pPickup);
}

} // namespace
