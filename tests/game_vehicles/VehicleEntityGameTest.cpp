// The player's city bus in a running game, on a ground box: the engine's frames run its set-up on
// the first think (components, inner box, seats, rain windows on its glass) and then step it, and
// it comes to rest on the ground.
#include "VehicleSpawn.h"
#include "support/GameFixture.h"

#include "engine/core/VisEntityManager.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "game/vehicles/VehicleEntity.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"

namespace {

class VehicleEntityGameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
    }
};

TEST_F(VehicleEntityGameTest, ThePlayersCityBusIsSetUpOnItsFirstFrameAndComesToRestOnTheGround)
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
    EXPECT_NEAR(rest[0], start[0], 10.0f); // where it was put, give or take its landing
    EXPECT_FLOAT_EQ(pBus->m_fSpeed, 0.0f);
    EXPECT_FALSE(pBus->m_bPhysicsAsleep);
    vPhysXModule::Instance().RemoveStaticBox(iGround);
}

} // namespace
