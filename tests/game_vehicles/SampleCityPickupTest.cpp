// A new game in the sample city, headless through the game module: the player's pickup at home is
// made from its prefab, set up on its first think, and comes to rest on the ground there.
#include "engine/physics/vPhysXActor.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int FRAMES_PER_SECOND = 60; // the headless frame

class SampleCityPickupTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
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

TEST_F(SampleCityPickupTest, TheNewGamesPickupIsSetUpAndRestsAtHome)
{
    StartNewGameFromMenu();
    Run(2);
    VehicleEntity* pPickup = FindVehicleNamed("Pickup");
    ASSERT_NE(pPickup, nullptr);
    EXPECT_TRUE(IsPlayersVehicle(pPickup));
    EXPECT_TRUE(pPickup->m_bInitialised);
    ASSERT_NE(pPickup->GetActor(), nullptr);
    EXPECT_EQ(pPickup->GetActor()->GetShapeCount(), 2); // a pickup is no "CAR": it has the inner box

    Run(3 * FRAMES_PER_SECOND);
    ExpectAtRest(*pPickup);
    const float* home = GameStateManager::Instance().m_pGameState->m_VehicleStates.front().position;
    EXPECT_NEAR(pPickup->GetPosition()[0], home[0], 20.0f);
    EXPECT_NEAR(pPickup->GetPosition()[1], home[1], 20.0f);
    EXPECT_NEAR(pPickup->GetPosition()[2], home[2], 50.0f) << "not on the ground at home";
}

// Every road vehicle's controller attaches to the nearest path point, but only the AI's own steps
// show a vehicle again after the attach's hiding: the player's must never be hidden by it.
TEST_F(SampleCityPickupTest, ThePickupStaysShownWhenItsControllerAttaches)
{
    StartNewGameFromMenu();
    Run(3 * FRAMES_PER_SECOND);
    VehicleEntity* pPickup = FindVehicleNamed("Pickup");
    ASSERT_NE(pPickup, nullptr);
    ASSERT_TRUE(pPickup->GetAIController()->m_bStarted) << "no path point near the home";
    constexpr uint32_t kShown = 0x13;
    EXPECT_EQ(pPickup->GetVisibleBitmask() & kShown, kShown);
    EXPECT_TRUE(pPickup->m_bVisible);
}

} // namespace
