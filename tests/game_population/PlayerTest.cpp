// The player object in a running game: entering and leaving a vehicle, and the camera each mode
// gives him.
#include "game/population/Player.h"
#include "engine/core/VisEntityManager.h"
#include "game/core/MessageManager.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/camera/SpectatorCamera.h"
#include "game_vehicles/VehicleBaseTestSupport.h"
#include "support/GameFixture.h"

namespace {

class PlayerTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartGameWithoutSpawns();
        const float at[3] = {400.0f, 500.0f, 0.0f};
        m_pCharacter = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
        ThePlayer().m_pCharacter = m_pCharacter;
        m_vehicle.m_pDriver = &m_driver;
    }
    static Player& ThePlayer() { return *GameManager::Instance().m_pPlayer; }
    static Camera* ActiveCamera() { return GameManager::Instance().m_pActiveCamera; }

    VisBaseEntity_cl* m_pCharacter = nullptr;
    VisBaseEntity_cl m_driver;
    TestVehicle m_vehicle;
};

TEST_F(PlayerTest, HeEntersAVehicleAndLeavesItWithTheDriverHiddenAndItsDriverViewBitCleared)
{
    ThePlayer().SetVehicle(&m_vehicle);
    EXPECT_EQ(ThePlayer().m_pVehicle, &m_vehicle);
    EXPECT_TRUE(m_vehicle.m_bPlayerInside);

    constexpr uint32_t shown = VehicleBase::VISIBLE_VEHICLE_BITS;
    m_driver.SetVisibleBitmask(shown);
    m_vehicle.SetVisibleBitmask(shown | Player::VISIBLE_DRIVER_VIEW);
    ThePlayer().SetVehicle(nullptr);
    EXPECT_EQ(ThePlayer().m_pVehicle, nullptr);
    EXPECT_FALSE(m_vehicle.m_bPlayerInside);
    EXPECT_EQ(m_driver.GetVisibleBitmask(), 0u);
    EXPECT_EQ(m_vehicle.GetVisibleBitmask(), shown);

    // On foot, leaving is nothing.
    m_vehicle.SetVisibleBitmask(shown | Player::VISIBLE_DRIVER_VIEW);
    ThePlayer().SetVehicle(nullptr);
    EXPECT_EQ(m_vehicle.GetVisibleBitmask(), shown | Player::VISIBLE_DRIVER_VIEW);
}

TEST_F(PlayerTest, TheOnFootCameraFollowsTheCharacterAndTheSameModeOnlyChangesItsView)
{
    ThePlayer().SetCameraMode(Player::CAMERA_ON_FOOT, PlayerCamera::VIEW_OUTSIDE, false);
    auto* pCamera = dynamic_cast<PlayerCamera*>(ActiveCamera());
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->GetTarget(), m_pCharacter);
    EXPECT_FLOAT_EQ(pCamera->minDistance, 120.0f);
    EXPECT_FLOAT_EQ(pCamera->m_fDistance, 120.0f);
    EXPECT_FLOAT_EQ(pCamera->maxDistance, 300.0f);
    EXPECT_FLOAT_EQ(pCamera->m_fHeightOffset, 170.0f);

    ThePlayer().SetCameraMode(Player::CAMERA_ON_FOOT, PlayerCamera::VIEW_FIRST_PERSON, false);
    EXPECT_EQ(ActiveCamera(), pCamera) << "the same mode without force made a new camera";
    EXPECT_EQ(pCamera->GetView(), PlayerCamera::VIEW_FIRST_PERSON);
    ThePlayer().SetCameraMode(Player::CAMERA_ON_FOOT, PlayerCamera::VIEW_OUTSIDE, true);
    ASSERT_NE(dynamic_cast<PlayerCamera*>(ActiveCamera()), nullptr);
    EXPECT_EQ(dynamic_cast<PlayerCamera*>(ActiveCamera())->GetView(), PlayerCamera::VIEW_OUTSIDE);
}

TEST_F(PlayerTest, TheSpectatorLooksFromAboveTheCharacterAndLockedInputKeepsTheCamera)
{
    ThePlayer().SetCameraMode(Player::CAMERA_SPECTATOR, 0, false);
    auto* pCamera = dynamic_cast<SpectatorCamera*>(ActiveCamera());
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(ThePlayer().m_iCameraMode, Player::CAMERA_SPECTATOR);
    float eye[4];
    pCamera->GetPosition(eye);
    EXPECT_FLOAT_EQ(eye[0], 400.0f);
    EXPECT_FLOAT_EQ(eye[1], 500.0f);
    EXPECT_GT(eye[2], 0.0f);

    ThePlayer().m_iFlags |= Player::FLAG_INPUT_LOCKED;
    ThePlayer().SetCameraMode(Player::CAMERA_ON_FOOT, PlayerCamera::VIEW_OUTSIDE, true);
    EXPECT_EQ(ActiveCamera(), pCamera);
    EXPECT_EQ(ThePlayer().m_iCameraMode, Player::CAMERA_SPECTATOR);
}

} // namespace
