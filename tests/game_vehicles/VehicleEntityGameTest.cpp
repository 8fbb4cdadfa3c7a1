// The player's city bus in a running game, on a ground box: the engine's frames run its set-up on
// the first think (components, inner box, seats, rain windows on its glass) and then step it, and
// it comes to rest on the ground; with the driver inside, his keys open its front doors until
// passengers may board, and kneel it towards the doors and back up.
#include "VehicleSpawn.h"
#include "support/GameFixture.h"

#include "engine/core/VisEntityManager.h"
#include "engine/core/VisMath_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/population/Player.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/components/VehicleKneelingComponent.h"
#include "game/vehicles/road/VehicleEntity.h"

namespace {

class VehicleEntityGameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
    }
    void TearDown() override
    {
        if (m_iGround >= 0)
            vPhysXModule::Instance().RemoveStaticBox(m_iGround);
        GameFixture::TearDown();
    }

    // A new game's player with his city bus put at the start, above a ground box.
    VehicleEntity* StartWithCityBus()
    {
        ProvideWorldScene();
        StartNewGameFromMenu();
        const float ground[3] = {0, 0, -50}, half[3] = {20000, 20000, 50};
        m_iGround = vPhysXModule::Instance().AddStaticBox(ground, half);
        VehicleReference* pType =
            VehicleManager::Instance().FindPlayerVehicleType(VehicleManager::PLAYER_CARS, "CityBus");
        return pType ? SpawnFromPrefab(*pType->data, pType->prefabPath.c_str(), START) : nullptr;
    }
    static int KeyOf(int iCarAction)
    {
        const InputAction* pAction = InputManager::Instance().GetAction(InputManager::GROUP_CAR, iCarAction);
        return pAction ? pAction->control1.code : 0;
    }
    static float Tilt(const VehicleEntity& bus)
    {
        float euler[3];
        VisMath_cl::MatrixToEuler(bus.GetPhysicsObject()->GetOwnerRotationOffset(), euler);
        return euler[2];
    }

    static constexpr float START[3] = {1000, 500, 30};
    int m_iGround = -1;
};

TEST_F(VehicleEntityGameTest, ThePlayersCityBusIsSetUpOnItsFirstFrameAndComesToRestOnTheGround)
{
    VehicleEntity* pBus = StartWithCityBus();
    ASSERT_NE(pBus, nullptr);
    ASSERT_NE(pBus->GetActor(), nullptr);
    EXPECT_FALSE(pBus->m_bInitialised);

    Run();
    EXPECT_TRUE(pBus->m_bInitialised);
    EXPECT_EQ(pBus->GetDoorCount(), 2);
    EXPECT_NE(pBus->FindComponent(VehicleComponentData::TAG_IBIS), nullptr);
    EXPECT_EQ(pBus->GetActor()->GetShapeCount(), 4); // the hull, the inner box and the two doors' boxes
    EXPECT_GT(pBus->m_iSeatCount, 0);
    ASSERT_NE(GameManager::Instance().m_pWindowPostprocessor, nullptr);
    EXPECT_FALSE(pBus->m_RainWindows.empty());
    EXPECT_NE(pBus->m_pWiperWindow, nullptr);

    Run(180);
    const float rest[3] = {pBus->GetPosition()[0], pBus->GetPosition()[1], pBus->GetPosition()[2]};
    Run(60);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(pBus->GetPosition()[i], rest[i], 0.5f) << "axis " << i;
    EXPECT_NEAR(rest[0], START[0], 10.0f); // where it was put, give or take its landing
    EXPECT_FLOAT_EQ(pBus->m_fSpeed, 0.0f);
    EXPECT_FALSE(pBus->m_bPhysicsAsleep);
}

TEST_F(VehicleEntityGameTest, TheDriversKeysOpenTheFrontDoorsAndKneelTheBus)
{
    VehicleEntity* pBus = StartWithCityBus();
    ASSERT_NE(pBus, nullptr);
    Run(30);
    // Getting in takes his character on foot away.
    Player& player = *GameManager::Instance().m_pPlayer;
    player.SetVehicle(pBus);
    ASSERT_FALSE(player.m_pCharacter);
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
}

} // namespace
