// The player's city bus in a running game, standing on a ground box with the driver inside: the
// front-door key opens its front doors over their animation until passengers may board, and the
// kneeling key tilts its model towards the doors and, pressed again, brings it back up.
#include "VehicleSpawn.h"
#include "support/GameFixture.h"

#include "engine/core/VisEntityManager.h"
#include "engine/core/VisMath_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/population/Player.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/components/VehicleKneelingComponent.h"

namespace {

class VehicleDoorsGameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
    }
    static int KeyOf(int iAction)
    {
        const InputAction* pAction = InputManager::Instance().GetAction(InputManager::GROUP_CAR, iAction);
        return pAction ? pAction->control1.code : 0;
    }
    static float Tilt(const VehicleEntity& bus)
    {
        float euler[3];
        VisMath_cl::MatrixToEuler(bus.GetPhysicsObject()->GetOwnerRotationOffset(), euler);
        return euler[2];
    }
};

TEST_F(VehicleDoorsGameTest, TheDriversKeysOpenTheFrontDoorsAndKneelTheBus)
{
    ProvideWorldScene();
    StartNewGameFromMenu();
    const float ground[3] = {0, 0, -50}, half[3] = {20000, 20000, 50};
    const int iGround = vPhysXModule::Instance().AddStaticBox(ground, half);
    const float start[3] = {1000, 500, 30};
    VehicleReference* pType =
        VehicleManager::Instance().FindPlayerVehicleType(VehicleManager::PLAYER_CARS, "CityBus");
    ASSERT_NE(pType, nullptr);
    VehicleEntity* pBus = SpawnFromPrefab(*pType->data, pType->prefabPath.c_str(), start);
    ASSERT_NE(pBus, nullptr);
    Run(30);
    // As the player gets in: his character on foot goes, and he is inside his bus.
    Player& player = *GameManager::Instance().m_pPlayer;
    if (player.m_pCharacter)
        VisEntityManager::Instance().RemoveEntity(player.m_pCharacter);
    player.m_pCharacter = nullptr;
    player.SetVehicle(pBus);
    ASSERT_FALSE(pBus->IsFrontDoorOpen());

    Press(KeyOf(14)); // "frontdoors"
    Run(120);
    EXPECT_TRUE(pBus->IsFrontDoorOpen());
    EXPECT_FALSE(pBus->IsBackDoorOpen());

    Press(KeyOf(12)); // "kneeling"
    Run(180);
    EXPECT_NEAR(Tilt(*pBus), 3.5f, 0.01f);
    Press(KeyOf(12));
    Run(180);
    EXPECT_NEAR(Tilt(*pBus), 0.0f, 0.01f);
    const auto* pKneeling =
        static_cast<VehicleKneelingComponent*>(pBus->FindComponent(VehicleComponentData::TAG_KNEELING));
    ASSERT_NE(pKneeling, nullptr);
    EXPECT_EQ(pKneeling->GetDirection(), VehicleTravelComponent::DIRECTION_UP);
    vPhysXModule::Instance().RemoveStaticBox(iGround);
}

} // namespace
