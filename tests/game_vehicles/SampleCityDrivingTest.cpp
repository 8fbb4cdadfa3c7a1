// The player drives his city bus on the sample city's loop road, headless through the game module
// and only by the keyboard bound in Input.xml: power, engine, drive and the parking brake off, then
// it pulls away and shifts up, turns off the road at walking pace, brakes to a stop, and with the
// parking brake set full throttle does not move it. The throttle key reaches the wheels in the
// frame it goes down.
#include "engine/base/VFourCC.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/physics/vPhysXWheelShape.h"
#include "game/core/MessageManager.h"
#include "game/core/SpawnRequest.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/population/AIManager.h"
#include "game/population/Player.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "game/vehicles/road/WheelShapeData.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int kFramesPerSecond = 60; // the headless frame
// On the line of the loop's south road, east of its corner, facing west along it; open ground
// lies north of the road here (tools/make_test_city.py, tools/make_path_network.py).
constexpr float kOnTheRoad[3] = {23500.0f, 5000.0f, 20.0f};
constexpr float kWest[3] = {-1.0f, 0.0f, 0.0f};
constexpr float kWalkingPace = 2.5f; // m/s

class SampleCityDrivingTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
        StartNewGameFromMenu();
        // The bus drives against the loop's one-way traffic: the AI sends none out here.
        AIManager::Instance().m_Config.MaxAICount = 0;
        Run();
    }

    static VehicleEntity* SpawnCityBus()
    {
        VehicleSpawnRequest request;
        request.type = VFourCC("VCAR");
        request.name = "CityBus";
        request.playerOwned = true;
        request.enterNow = true;
        std::copy_n(kOnTheRoad, 3, request.position);
        std::copy_n(kWest, 3, request.direction);
        PostCreateVehicleMessage(request);
        Run();
        const auto& live = VehicleManager::Instance().m_LiveVehicles;
        auto it = std::find_if(live.begin(), live.end(), [](const VehicleBase* p) {
            return p->m_pReference && p->m_pReference->name == "CityBus";
        });
        return it == live.end() ? nullptr : dynamic_cast<VehicleEntity*>(*it);
    }
    // The key the player's bindings give the car action.
    static int Key(int iAction)
    {
        return InputManager::Instance().GetAction(InputManager::GROUP_CAR, iAction)->control1.code;
    }
    static void PressCar(int iAction) { Press(Key(iAction)); }
    static void Hold(int iAction, bool bDown)
    {
        VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(Key(iAction), bDown);
    }
    // Frames until the condition holds, at most the seconds given; false when it never did.
    static bool RunUntil(float fSeconds, const std::function<bool()>& condition,
                         const std::function<void()>& eachFrame = {})
    {
        for (int i = 0; i < int(fSeconds * kFramesPerSecond); ++i) {
            if (condition())
                return true;
            if (eachFrame)
                eachFrame();
            Run();
        }
        return condition();
    }
    static void RunSeconds(float fSeconds)
    {
        RunUntil(fSeconds, [] { return false; });
    }
    static float Heading(const VehicleEntity& bus)
    {
        float direction[3];
        bus.GetDirection(direction);
        return std::atan2(direction[1], direction[0]) * 180.0f / 3.14159265f;
    }
};

TEST_F(SampleCityDrivingTest, TheCityBusPullsAwayShiftsUpTurnsOffTheRoadStopsAndHoldsOnItsParkingBrake)
{
    VehicleEntity* pBus = SpawnCityBus();
    ASSERT_NE(pBus, nullptr);
    ASSERT_EQ(GameManager::Instance().m_pPlayer->m_pVehicle, pBus);
    RunSeconds(2.0f);
    ASSERT_EQ(pBus->m_Wheels.size(), 4u);
    EXPECT_FLOAT_EQ(pBus->m_fSpeed, 0.0f) << "rolls on its own";

    PressCar(CAR_TOGGLE_VOLTAGE);
    PressCar(CAR_TOGGLE_MOTOR);
    PressCar(CAR_GEAR_UP);
    PressCar(CAR_HANDBRAKE);
    EXPECT_EQ(pBus->m_iControlFlags & (VehicleBase::CONTROL_POWER | VehicleBase::CONTROL_ENGINE_RUNNING |
                                       VehicleBase::CONTROL_PARKING_BRAKE),
              VehicleBase::CONTROL_POWER | VehicleBase::CONTROL_ENGINE_RUNNING);
    EXPECT_EQ(pBus->m_iSelector, 1);
    EXPECT_EQ(pBus->m_iGear, 1);

    // Pulls away west along the road and shifts up.
    const float start[2] = {pBus->GetPosition()[0], pBus->GetPosition()[1]};
    Hold(CAR_THROTTLE, true);
    EXPECT_TRUE(RunUntil(15.0f, [&] { return pBus->m_iGear >= 2; })) << "never shifted up";
    Hold(CAR_THROTTLE, false);
    EXPECT_GT(pBus->m_fSpeed, 5.0f);
    EXPECT_LT(pBus->GetPosition()[0], start[0] - 1000.0f) << "did not drive west";
    EXPECT_NEAR(pBus->GetPosition()[1], start[1], 300.0f) << "left its lane";

    // Slows to walking pace and turns right off the road, north, at full lock.
    Hold(CAR_BRAKE, true);
    EXPECT_TRUE(RunUntil(10.0f, [&] { return pBus->m_fSpeed < kWalkingPace; }));
    Hold(CAR_BRAKE, false);
    const float fHeading = Heading(*pBus);
    Hold(CAR_STEER_RIGHT, true);
    const bool bTurned = RunUntil(
        30.0f, [&] { return std::abs(std::remainder(Heading(*pBus) - fHeading, 360.0f)) > 80.0f; },
        [&] { Hold(CAR_THROTTLE, pBus->m_fSpeed < kWalkingPace); });
    Hold(CAR_STEER_RIGHT, false);
    Hold(CAR_THROTTLE, false);
    EXPECT_TRUE(bTurned) << "turned by " << std::remainder(Heading(*pBus) - fHeading, 360.0f);
    EXPECT_LT(std::remainder(Heading(*pBus) - fHeading, 360.0f), 0.0f) << "turned left, not right";

    // Brakes to a stop.
    Hold(CAR_BRAKE, true);
    EXPECT_TRUE(RunUntil(10.0f, [&] { return pBus->m_fSpeed == 0.0f; })) << "still at " << pBus->m_fSpeed;
    RunSeconds(1.0f);
    Hold(CAR_BRAKE, false);
    EXPECT_FLOAT_EQ(pBus->m_fSpeed, 0.0f);

    // With the parking brake set, full throttle does not move it.
    PressCar(CAR_HANDBRAKE);
    ASSERT_TRUE(pBus->m_iControlFlags & VehicleBase::CONTROL_PARKING_BRAKE);
    const float parked[3] = {pBus->GetPosition()[0], pBus->GetPosition()[1], pBus->GetPosition()[2]};
    Hold(CAR_THROTTLE, true);
    RunSeconds(3.0f);
    EXPECT_GT(pBus->m_fMotorTorque, 0.0f) << "the throttle gave no torque";
    Hold(CAR_THROTTLE, false);
    EXPECT_NEAR(pBus->GetPosition()[0], parked[0], 5.0f);
    EXPECT_NEAR(pBus->GetPosition()[1], parked[1], 5.0f);
    EXPECT_FLOAT_EQ(pBus->m_fSpeed, 0.0f);
}

// The wheels take what the driver does in the very frame he does it: a frame late the bus would
// answer every pedal a frame behind the picture.
TEST_F(SampleCityDrivingTest, TheThrottleKeyTurnsTheDrivenWheelsInTheFrameItGoesDownAndUp)
{
    VehicleEntity* pBus = SpawnCityBus();
    ASSERT_NE(pBus, nullptr);
    RunSeconds(1.0f);
    PressCar(CAR_TOGGLE_VOLTAGE);
    PressCar(CAR_TOGGLE_MOTOR);
    PressCar(CAR_GEAR_UP);
    PressCar(CAR_HANDBRAKE);
    ASSERT_EQ(pBus->m_iGear, 1);
    const auto driven = std::find_if(pBus->m_Wheels.begin(), pBus->m_Wheels.end(), [](const auto& pWheel) {
        return (pWheel->iFlags & WheelShapeData::FLAG_TORQUE) != 0;
    });
    ASSERT_NE(driven, pBus->m_Wheels.end());
    const vPhysXWheelShape& wheel = *(*driven)->pShape;
    ASSERT_EQ(wheel.GetMotorTorque(), 0.0f);

    Hold(CAR_THROTTLE, true);
    Run();
    EXPECT_GT(wheel.GetMotorTorque(), 0.0f) << "the key went down in this frame";
    Run();
    EXPECT_GT(wheel.GetMotorTorque(), 0.0f) << "held";
    Hold(CAR_THROTTLE, false);
    Run();
    EXPECT_EQ(wheel.GetMotorTorque(), 0.0f) << "the key came up in this frame";
}

} // namespace
