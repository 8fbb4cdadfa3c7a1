// The road vehicle on its body in the application's physics world, on a ground whose top is the
// plane z = 0: its shapes by category, its speed along its own x axis, the sleep rule of the
// player's vehicles, the sample city bus settling on the ground, and the sample bus and pickup
// standing where a teleport puts them.
#include "VehicleEntityTestSupport.h"
#include "VehicleSpawn.h"

#include "engine/core/VisRenderContext_cl.h"
#include "engine/gui/VGUIManager.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/app/GameManager.h"
#include "game/environment/RainExclusion.h"
#include "game/environment/WeatherManager.h"
#include "game/population/VehicleAIController.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <cmath>
#include <string>

namespace {

// The sample buses' IBIS devices set their screens up on the game's GUI, in its language.
class GameGUIScope
{
public:
    GameGUIScope() : m_szLanguage(GameManager::Instance().m_szLanguage)
    {
        GameManager::Instance().m_szLanguage = "English";
        VGUIManager::GlobalManager().OneTimeInit();
    }
    ~GameGUIScope()
    {
        VGUIManager::GlobalManager().OneTimeDeInit();
        GameManager::Instance().m_szLanguage = m_szLanguage;
    }
    GameGUIScope(const GameGUIScope&) = delete;
    GameGUIScope& operator=(const GameGUIScope&) = delete;

private:
    std::string m_szLanguage;
};

class VehicleEntityPhysicsTest : public ::testing::Test, public VehicleEntityScene
{
protected:
    static constexpr float STEP = 1.0f / 60.0f;

    VehicleEntityPhysicsTest()
    {
        const float centre[3] = {0, 0, -50}, half[3] = {200000, 200000, 50};
        m_iGround = vPhysXModule::Instance().AddStaticBox(centre, half);
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0.0f, 0.0f, 500.0f);
    }
    ~VehicleEntityPhysicsTest() override
    {
        VisEntityManager::Instance().RemoveAll();
        vPhysXModule::Instance().RemoveStaticBox(m_iGround);
    }

    // As the engine's frame runs them: the think functions, then the physics step.
    static void RunFrames(int iFrames)
    {
        for (int i = 0; i < iFrames; ++i) {
            VisEntityManager::Instance().RunThinkFunctions();
            vPhysXModule::Instance().Step(STEP);
        }
    }
    static void SetVelocity(VehicleEntity& vehicle, float x, float y)
    {
        const float velocity[3] = {x, y, 0.0f};
        vehicle.GetActor()->SetLinearVelocity(velocity);
    }

    int m_iGround = 0;
};

TEST_F(VehicleEntityPhysicsTest, EveryCategoryButCarGetsAnInnerBoxAndNoneSleepsByItself)
{
    const struct
    {
        const char* category;
        bool bTransport;
        int shapes;
    } cases[] = {{"CAR", false, 1}, {"PICKUP", false, 2}, {"BUS", true, 2}};
    for (const auto& c : cases) {
        m_data.category = c.category;
        m_data.transportVehicle = c.bTransport;
        m_data.massCenterOffset[2] = -60.0f;
        const float at[3] = {0, 0, 20};
        VehicleEntity* pVehicle = Spawn(&m_data, at);
        ASSERT_NE(pVehicle->GetActor(), nullptr) << c.category;
        EXPECT_EQ(pVehicle->GetActor()->GetShapeCount(), 1) << c.category;
        EXPECT_FLOAT_EQ(pVehicle->GetActor()->GetMass(), 12000.0f) << c.category;
        float centre[3];
        pVehicle->GetActor()->GetCMassLocalPosition(centre);
        EXPECT_FLOAT_EQ(centre[2], -60.0f) << c.category;

        RunFrames(1);
        EXPECT_EQ(pVehicle->GetActor()->GetShapeCount(), c.shapes) << c.category;
        RunFrames(240);
        EXPECT_FALSE(pVehicle->GetActor()->IsSleeping()) << c.category;
        VisEntityManager::Instance().RemoveEntity(pVehicle);
    }
}

TEST_F(VehicleEntityPhysicsTest, SpeedIsMetresPerSecondAlongItsOwnXAxisAndNothingBelowHalfAUnit)
{
    VehicleEntity* pVehicle = Spawn();
    VisMatrix3x3 facingY;
    const float forward[3] = {0, 1, 0}, side[3] = {-1, 0, 0}, up[3] = {0, 0, 1};
    facingY.SetColumn(0, forward);
    facingY.SetColumn(1, side);
    facingY.SetColumn(2, up);
    pVehicle->GetPhysicsObject()->SetRotation(facingY);
    const struct
    {
        float vx, vy;
        float forwardVelocity, speed;
    } cases[] = {
        {0.0f, 0.49f, 0.49f, 0.0f},      {0.0f, 0.5f, 0.5f, 0.005f},  {0.0f, -0.49f, -0.49f, 0.0f},
        {0.0f, -300.0f, -300.0f, -3.0f}, {1000.0f, 0.0f, 0.0f, 0.0f}, {300.0f, 400.0f, 400.0f, 4.0f},
    };
    for (const auto& c : cases) {
        SetVelocity(*pVehicle, c.vx, c.vy);
        EXPECT_NEAR(pVehicle->GetForwardVelocity(), c.forwardVelocity, 1e-4f) << c.vx << ", " << c.vy;
        EXPECT_NEAR(pVehicle->GetSpeed(), c.speed, 1e-6f) << c.vx << ", " << c.vy;
    }
}

TEST_F(VehicleEntityPhysicsTest, APlayersVehicleSleepsFarFromTheCameraAndWakesWhenItComesBack)
{
    const float far[3] = {25000, 0, 0}, farAside[3] = {0, 25000, 0};
    VehicleEntity* pMine = Spawn(&m_data, far, true);
    VehicleEntity* pAI = Spawn(&m_data, farAside, false);
    RunFrames(2);
    EXPECT_TRUE(pMine->GetActor()->IsSleeping());
    EXPECT_TRUE(pMine->m_bPhysicsAsleep);
    EXPECT_FALSE(pAI->GetActor()->IsSleeping());

    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(24000.0f, 0.0f, 500.0f);
    RunFrames(1);
    EXPECT_FALSE(pMine->GetActor()->IsSleeping());
    EXPECT_FALSE(pMine->m_bPhysicsAsleep);

    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(-25000.0f, 0.0f, 0.0f);
    RunFrames(1);
    EXPECT_TRUE(pMine->GetActor()->IsSleeping());
}

// Without a path network the controller stays unattached and is tried again every frame; the AI
// drives only an attached controller, waking the body, and never the player's vehicle.
TEST_F(VehicleEntityPhysicsTest, TheAIDrivesOnlyOnceAttachedAndNeverThePlayersVehicle)
{
    const float mine[3] = {0, 0, 0}, theirs[3] = {0, 2000, 0};
    VehicleEntity* pMine = Spawn(&m_data, mine, true);
    VehicleEntity* pAI = Spawn(&m_data, theirs, false);
    RunFrames(3);
    for (VehicleEntity* pVehicle : {pMine, pAI}) {
        const VehicleAIController& controller = *pVehicle->GetAIController();
        EXPECT_FALSE(controller.m_bStarted);
        EXPECT_FLOAT_EQ(controller.m_BoundingBox.min[0], -2500.0f);
        EXPECT_FLOAT_EQ(controller.m_BoundingBox.max[2], 300.0f);
        EXPECT_EQ(pVehicle->m_iControlFlags, VehicleBase::CONTROL_PARKING_BRAKE);
    }
    EXPECT_FALSE(pMine->m_bAutomatic);
    EXPECT_TRUE(pAI->m_bAutomatic);
    EXPECT_EQ(pAI->m_iSelector, 1);

    pMine->GetAIController()->m_bStarted = pAI->GetAIController()->m_bStarted = true;
    pAI->GetActor()->PutToSleep();
    RunFrames(1);
    EXPECT_EQ(pMine->m_iControlFlags, VehicleBase::CONTROL_PARKING_BRAKE);
    EXPECT_EQ(pAI->m_iControlFlags, VehicleBase::CONTROL_ENGINE_RUNNING);
    EXPECT_FALSE(pAI->GetActor()->IsSleeping());
}

TEST_F(VehicleEntityPhysicsTest,
       DeInitialisingReleasesTheControllerTheBodyAndTheRainFreeVolumeAndStopsThinking)
{
    VehicleEntity* pVehicle = Spawn();
    RunFrames(2);
    WeatherManager& weather = WeatherManager::Instance();
    const size_t iVolumes = weather.m_RainExclusions.size();
    ASSERT_GE(iVolumes, 1u);
    TempDir folder;
    WriteTestWav(folder / "Motor.wav", 0.5f);
    VFileManager::Instance().AddDataDirectory(folder.Path());
    VSmartPtr<VSoundObject> pMotor =
        VSoundManager::Instance().CreateSoundInstance("Motor.wav", 0, VSoundObject::FLAG_LOOPED, 128);
    ASSERT_NE(pMotor, nullptr);
    pVehicle->m_pSounds[3] = pMotor;

    pVehicle->DeInitFunction();
    EXPECT_TRUE(pMotor->IsDisposed());
    EXPECT_EQ(pVehicle->m_pSounds[3], nullptr);
    EXPECT_EQ(pVehicle->GetAIController(), nullptr);
    EXPECT_EQ(pVehicle->m_pAIController, nullptr);
    EXPECT_EQ(pVehicle->GetActor(), nullptr);
    EXPECT_FALSE(pVehicle->GetThinkFunctionStatus());
    EXPECT_EQ(weather.m_RainExclusions.size(), iVolumes - 1);
    pVehicle->ThinkFunction();
}

// The sample city bus from its prefab and definition, dropped from just above the ground onto its
// wheels.
TEST_F(VehicleEntityPhysicsTest, TheSampleCityBusSettlesOnTheGroundAndStays)
{
    GameGUIScope gui;
    VehicleData bus("Prefabs\\Vehicles\\Cars\\CityBus.xml");
    bus.Load();
    const float above[3] = {0.0f, 0.0f, 20.0f};
    VehicleEntity* pBus = SpawnFromPrefab(bus, "Prefabs\\Vehicles\\Cars\\CityBus.prefab", above);
    ASSERT_NE(pBus, nullptr);
    ASSERT_NE(pBus->GetActor(), nullptr);

    RunFrames(120);
    const float fSettled = pBus->GetPosition()[2];
    RunFrames(120);
    EXPECT_NEAR(pBus->GetPosition()[2], fSettled, 0.5f);
    // On its four wheels' springs: raised by what of their travel its weight leaves uncompressed.
    EXPECT_EQ(pBus->m_Wheels.size(), 4u);
    EXPECT_GT(fSettled, 0.0f);
    EXPECT_LT(fSettled, bus.tires[0].suspension);
    EXPECT_FLOAT_EQ(pBus->m_fSpeed, 0.0f);
    EXPECT_FLOAT_EQ(pBus->GetSpeed(), 0.0f);
    EXPECT_EQ(pBus->GetActor()->GetShapeCount(), 4); // the hull, the inner box and the two doors' boxes
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0) << m_log.All().front().text;
}

// As the teleport moves the player's vehicle, rolling and turning where it was: the camera goes
// to the new place and the vehicle stands there, upright, facing the new way, a second later.
TEST_F(VehicleEntityPhysicsTest, ATeleportedBusOrPickupStandsAtTheNewPlaceAndHeadingASecondLater)
{
    const float northEast[3] = {1.0f, 1.0f, 0.0f};
    for (const char* szName : {"CityBus", "Pickup"}) {
        SCOPED_TRACE(szName);
        const std::string path = std::string("Prefabs\\Vehicles\\Cars\\") + szName;
        VehicleData data(path + ".xml");
        data.Load();
        const float start[3] = {0.0f, 0.0f, 20.0f};
        VehicleEntity* pVehicle = SpawnFromPrefab(data, (path + ".prefab").c_str(), start);
        ASSERT_NE(pVehicle, nullptr);
        ASSERT_NE(pVehicle->GetActor(), nullptr);
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0.0f, 0.0f, 500.0f);
        RunFrames(120);
        // Somewhere else on the ground, at the height it rests at on its wheels.
        const float there[3] = {30000.0f, -20000.0f, pVehicle->GetPosition()[2]};
        // Rolling freely: nothing but the teleport itself brings it to a stand.
        pVehicle->m_iControlFlags &= ~VehicleBase::CONTROL_PARKING_BRAKE;
        pVehicle->m_fBrakeForce = 0.0f;
        SetVelocity(*pVehicle, 800.0f, 300.0f);
        const float turning[3] = {0.0f, 0.0f, 0.5f};
        pVehicle->GetActor()->SetAngularVelocity(turning);
        RunFrames(1);

        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(there[0], there[1], 500.0f);
        pVehicle->Teleport(there, northEast);
        RunFrames(60);
        EXPECT_NEAR(pVehicle->GetPosition()[0], there[0], 5.0f);
        EXPECT_NEAR(pVehicle->GetPosition()[1], there[1], 5.0f);
        EXPECT_NEAR(pVehicle->GetPosition()[2], there[2], 1.0f);
        float direction[3];
        pVehicle->GetDirection(direction);
        EXPECT_NEAR(std::atan2(direction[1], direction[0]) * 180.0f / 3.14159265f, 45.0f, 0.5f);
        const glm::mat4 world = pVehicle->GetWorldMatrix();
        EXPECT_GT(world[2][2], 0.9999f) << "upright";
        float velocity[3], spin[3];
        pVehicle->GetActor()->GetLinearVelocity(velocity);
        pVehicle->GetActor()->GetAngularVelocity(spin);
        EXPECT_LT(std::hypot(velocity[0], velocity[1], velocity[2]), 1.0f);
        EXPECT_LT(std::hypot(spin[0], spin[1], spin[2]), 0.01f);
        EXPECT_FLOAT_EQ(pVehicle->m_fSpeed, 0.0f);
        VisEntityManager::Instance().RemoveEntity(pVehicle);
    }
}

} // namespace
