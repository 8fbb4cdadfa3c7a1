// A new game in the sample city, headless through the game module as a player starts it: its
// first early update makes the player's character at home and his pickup where the game state
// put it, and a city bus asked for with enter-now beside the start takes the player and the
// vehicle camera at the next one.
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "game/core/SpawnRequest.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/Player.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/data/VehicleCameraSettings.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cstring>

namespace {

class SampleCitySpawnTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
    }
    static Player& ThePlayer() { return *GameManager::Instance().m_pPlayer; }
    static const GameState& State() { return *GameStateManager::Instance().m_pGameState; }
    static VehicleEntity* PlayerVehicleOfType(const char* szType)
    {
        for (const auto& pRecord : VehicleManager::Instance().m_PlayerVehicles) {
            // Records whose vehicle is of another kind, or null, give null here and are passed
            // over; the first vehicle with a matching reference name is returned.
            auto* pVehicle = dynamic_cast<VehicleEntity*>(pRecord->vehicle);
            if (pVehicle && pVehicle->m_pReference && pVehicle->m_pReference->name == szType)
                return pVehicle;
        }
        return nullptr;
    }
};

TEST_F(SampleCitySpawnTest, ANewGameMakesThePlayerAtHomeWithHisPickupAndABusTakesHimIn)
{
    StartNewGameFromMenu();
    Run();
    auto* pCharacter = ThePlayer().GetCharacter();
    ASSERT_NE(pCharacter, nullptr);
    // Only x and y are compared; the height is not checked.
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(pCharacter->GetPosition()[i], State().m_vStartPosition[i], 1e-3f) << i;
    // The cast gives null for any other kind of camera, so this fixes the state the bus must
    // change later.
    EXPECT_NE(dynamic_cast<PlayerCamera*>(GameManager::Instance().m_pActiveCamera), nullptr);
    VehicleEntity* pPickup = PlayerVehicleOfType("Pickup");
    ASSERT_NE(pPickup, nullptr);
    // Stops the test unless there is exactly one saved vehicle, because entry 0 is read below.
    ASSERT_EQ(State().m_VehicleStates.size(), 1u);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(pPickup->GetPosition()[i], State().m_VehicleStates[0].position[i], 1.0f) << i;
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "EntityLoader"), 0);

    VehicleSpawnRequest bus;
    bus.type = VFourCC("VCAR");
    bus.name = "CityBus";
    bus.playerOwned = true;
    bus.enterNow = true;
    std::copy_n(State().m_vStartPosition, 3, bus.position);
    // Moved 1500 units along x, so the bus is not put on the spot where the player starts; it
    // keeps the start direction.
    bus.position[0] += 1500.0f;
    std::copy_n(State().m_vStartDirection, 3, bus.direction);
    // The bus is looked for only after the next Run, since posting the request does not itself
    // promise a finished vehicle.
    PostCreateVehicleMessage(bus);
    Run();
    VehicleEntity* pBus = PlayerVehicleOfType("CityBus");
    ASSERT_NE(pBus, nullptr);
    const auto& live = VehicleManager::Instance().m_LiveVehicles;
    // The bus was found in the list of the player's vehicles; it must be among the live ones too,
    // as the same object.
    EXPECT_NE(std::find(live.begin(), live.end(), pBus), live.end());
    // Entering shows in three places that must agree: the player's vehicle, his camera mode and
    // the target of the active camera.
    EXPECT_EQ(ThePlayer().m_pVehicle, pBus);
    EXPECT_EQ(ThePlayer().m_iCameraMode, Player::CAMERA_VEHICLE);
    auto* pCamera = dynamic_cast<VehicleCamera*>(GameManager::Instance().m_pActiveCamera);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->GetTarget(), pBus);
    // The settings are read through this pointer on the next line, so null has to end the test
    // here.
    ASSERT_NE(pBus->m_pData->cameraSettings, nullptr);
    // Shows that the camera has taken over the distance of this very vehicle's settings, beyond
    // merely pointing at it.
    EXPECT_FLOAT_EQ(pCamera->minDistance, pBus->m_pData->cameraSettings->minDistance);
}

} // namespace
