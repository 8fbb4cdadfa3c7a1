// Vehicles spawned into the sample city of a new game, headless through the game module: a
// player's city bus entered at once settles on the street beside the home and sleeps only far
// from the camera, its IBIS screen boots 3 s after its power comes on and takes a line and tour;
// an AI car starts above its path point, turned to the next one, hidden at first.
#include "IBISScreenTestSupport.h"

#include "engine/base/VFourCC.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXModule.h"
#include "game/core/GameManagerState.h"
#include "game/core/MessageManager.h"
#include "game/core/SpawnRequest.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/population/AIController.h"
#include "game/population/AIManager.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"
#include "game/ui/IBISDialog.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/components/VehicleIBISComponent.h"
#include "game/vehicles/data/VehicleBaseData.h"
#include "game/vehicles/data/VehicleCameraSettings.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFramesPerSecond = 60; // the headless frame
// On the street west of the home, clear of the pickup and the blocks (tools/make_test_city.py).
constexpr float kBesideHome[3] = {14000.0f, 4500.0f, 20.0f};
constexpr float kSleepDistance = 20000.0f;

class SampleCityVehicleTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
        StartNewGameFromMenu();
        Run(); // the new game's own character and pickup
    }

    static VehicleEntity* Spawn(VehicleSpawnRequest request)
    {
        request.type = VFourCC("VCAR");
        PostCreateVehicleMessage(request);
        Run();
        const auto& live = VehicleManager::Instance().m_LiveVehicles;
        auto it = std::find_if(live.begin(), live.end(), [&](const VehicleBase* p) {
            return p->m_pReference && p->m_pReference->name == request.name;
        });
        return it == live.end() ? nullptr : dynamic_cast<VehicleEntity*>(*it);
    }
    // The player's city bus beside the home, entered at once.
    static VehicleEntity* SpawnPlayersBus()
    {
        VehicleSpawnRequest request;
        request.name = "CityBus";
        request.playerOwned = true;
        request.enterNow = true;
        std::copy_n(kBesideHome, 3, request.position);
        request.direction[1] = 1.0f;
        return Spawn(request);
    }
    // The driver's camera set to the definition's view through that camera node.
    static void LookThrough(const VehicleEntity& vehicle, const std::string& node)
    {
        auto* pCamera = dynamic_cast<VehicleCamera*>(GameManager::Instance().m_pActiveCamera);
        ASSERT_NE(pCamera, nullptr);
        const auto& slots = vehicle.m_pData->cameraSettings->slots;
        const auto it =
            std::find_if(std::begin(slots), std::end(slots), [&](const auto& s) { return s.name == node; });
        ASSERT_NE(it, std::end(slots)) << node;
        pCamera->SetView(int(it - std::begin(slots)));
    }
    static float Height(const VehicleEntity& vehicle) { return vehicle.GetPosition()[2]; }
    static void RunSeconds(float fSeconds)
    {
        for (int i = 0; i < int(fSeconds * kFramesPerSecond); ++i)
            Run();
    }
    static Player& ThePlayer() { return *GameManager::Instance().m_pPlayer; }
};

// The game's own IBIS layout on the device of the bus's prefab: dark until 3 s after the power,
// then a started timetable's line and tour typed on it put the bus in service.
TEST_F(SampleCityVehicleTest, APlayersBusBootsItsIBISScreenWithThePowerAndTheTypedLineAndTourPutItInService)
{
    VehicleEntity* pBus = SpawnPlayersBus();
    ASSERT_NE(pBus, nullptr);
    Run();
    auto* pIBIS = dynamic_cast<VehicleIBISComponent*>(pBus->FindComponent(VehicleComponentData::TAG_IBIS));
    ASSERT_NE(pIBIS, nullptr);
    ASSERT_NE(pIBIS->GetDialog(), nullptr) << "no IBIS screen";
    EXPECT_FALSE(pIBIS->GetDialog()->IsDeviceOn());
    Press(InputManager::Instance().GetAction(InputManager::GROUP_CAR, CAR_TOGGLE_VOLTAGE)->control1.code);
    ASSERT_NE(pBus->m_iControlFlags & VehicleBase::CONTROL_POWER, 0u);
    RunSeconds(2.5f);
    EXPECT_FALSE(pIBIS->GetDialog()->IsDeviceOn()) << "booted early";
    RunSeconds(1.0f);
    EXPECT_TRUE(pIBIS->GetDialog()->IsDeviceOn());

    // A timetable of the city started, its line and tour typed on the screen put the bus in service.
    ASSERT_FALSE(ObjectiveManager::Instance().m_Schedules.empty());
    Schedule& schedule = *ObjectiveManager::Instance().m_Schedules.front();
    const int iFirstStart = 0;
    schedule.Start(&iFirstStart, true);
    ASSERT_TRUE(schedule.m_bActive);
    EXPECT_FALSE(pIBIS->IsRouteInService());
    LookThrough(*pBus, "camIBIS");                        // the keys answer only while he looks at the device
    IBISScreenScene::Click(*pIBIS->GetDialog(), "ENTER"); // the dispatcher's greeting read
    IBISScreenScene::EnterRoute(*pIBIS, schedule.m_iLineNumber, schedule.m_iTourID);
    EXPECT_TRUE(pIBIS->IsRouteInService());
    schedule.Stop();
}

TEST_F(SampleCityVehicleTest, APlayersBusEnteredAtOnceSettlesOnTheStreetAndSleepsOnlyFarFromTheCamera)
{
    VehicleEntity* pBus = SpawnPlayersBus();
    ASSERT_NE(pBus, nullptr) << "no city bus came from the message";
    EXPECT_STREQ(pBus->GetObjectKey(), "CityBus");
    ASSERT_NE(VehicleManager::Instance().FindPlayerVehicle("CityBus"), nullptr);

    // The player sits in it, looking through the definition's driver's view.
    EXPECT_EQ(ThePlayer().m_pVehicle, pBus);
    EXPECT_EQ(ThePlayer().m_iCameraMode, Player::CAMERA_VEHICLE);
    const auto* pCamera = dynamic_cast<const VehicleCamera*>(GameManager::Instance().m_pActiveCamera);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->GetView(), VehicleCamera::VIEW_DRIVER);
    const VehicleCameraSettings* pSettings = pBus->m_pData->cameraSettings;
    ASSERT_NE(pSettings, nullptr);
    EXPECT_EQ(pCamera->maxDistance, pSettings->maxDistance);
    EXPECT_EQ(pCamera->m_Views[0].m_vPosition[0], pSettings->slots[0].position[0]);

    // Its first think built the components; then it comes to rest on the street and stays.
    EXPECT_TRUE(pBus->m_bInitialised);
    EXPECT_FALSE(pBus->m_Components.empty());
    RunSeconds(3.0f);
    const float fSettled = Height(*pBus);
    EXPECT_NEAR(fSettled, 0.0f, 100.0f) << "not on the street";
    RunSeconds(2.0f);
    EXPECT_NEAR(Height(*pBus), fSettled, 1.0f);
    EXPECT_EQ(pBus->GetSpeed(), 0.0f);
    vPhysXActor* pActor = pBus->GetActor();
    ASSERT_NE(pActor, nullptr);
    EXPECT_FALSE(pActor->IsSleeping()) << "asleep under the camera";

    // On foot and carried far away, the player leaves it to sleep; back beside it, it wakes.
    Press(InputManager::Instance()
              .GetAction(InputManager::GROUP_INTERACTION, INTERACTION_TOGGLE_VEHICLE)
              ->control1.code);
    KeyControlledCharacter* pCharacter = ThePlayer().GetCharacter();
    ASSERT_NE(pCharacter, nullptr) << "he did not get out";
    EXPECT_EQ(ThePlayer().m_pVehicle, nullptr);
    // He is carried with his capsule, which would otherwise take him back.
    static const float keepFacing[3] = {0, 0, 0};
    const float far[3] = {kBesideHome[0], kBesideHome[1] + kSleepDistance + 3000.0f, 100.0f};
    pCharacter->SetPositionAndDirection(keepFacing, far);
    Run(3);
    ASSERT_GT(std::abs(VisRenderContext_cl::GetMainRenderContext().GetCameraPosition()[1] - kBesideHome[1]),
              kSleepDistance);
    EXPECT_TRUE(pActor->IsSleeping());
    EXPECT_NEAR(Height(*pBus), fSettled, 1.0f);
    const float back[3] = {kBesideHome[0] + 500.0f, kBesideHome[1], 100.0f};
    pCharacter->SetPositionAndDirection(keepFacing, back);
    Run(3);
    EXPECT_FALSE(pActor->IsSleeping());
    RunSeconds(1.0f);
    EXPECT_NEAR(Height(*pBus), fSettled, 1.0f);
}

TEST_F(SampleCityVehicleTest, AnAICarStartsAboveItsPointFacingTheNextAndShowsAfterTwoSeconds)
{
    PathPoint start, next;
    const float at[3] = {14000.0f, 5000.0f, 0.0f}, ahead[3] = {15000.0f, 5000.0f, 0.0f};
    std::copy_n(at, 3, start.m_vPosition);
    std::copy_n(ahead, 3, next.m_vPosition);
    for (PathPoint* pPoint : {&start, &next})
        pPoint->m_bCanBeUsedByCars = true;
    start.m_pStraight = &next;

    VehicleSpawnRequest request;
    request.name = "Sedan";
    request.category = AIController::KIND_CAR;
    request.startPoint = &start;
    std::copy_n(at, 3, request.position);
    VehicleEntity* pCar = Spawn(request);
    ASSERT_NE(pCar, nullptr) << "no AI car came from the message";
    ASSERT_NE(pCar->GetActor(), nullptr);

    const auto& agents = AIManager::Instance().GetVehicleAgents();
    ASSERT_EQ(agents.size(), 1u);
    EXPECT_EQ(agents[0]->m_pNextPoint, &next);
    EXPECT_EQ(agents[0]->m_pEntity, pCar);
    // Raised above its point, and turned along the x axis towards the next one.
    float position[3];
    pCar->GetActor()->GetGlobalPosition(position);
    EXPECT_NEAR(position[2], at[2] + 100.0f, 5.0f);
    float direction[3];
    pCar->GetDirection(direction);
    EXPECT_NEAR(direction[0], 1.0f, 0.01f);
    EXPECT_NEAR(direction[1], 0.0f, 0.01f);

    // Hidden while it could pop up in view, then shown with the AI traffic's mask.
    constexpr uint32_t kShown = 19;
    RunSeconds(1.5f);
    EXPECT_EQ(pCar->GetVisibleBitmask() & kShown, 0u);
    RunSeconds(1.0f);
    EXPECT_EQ(pCar->GetVisibleBitmask() & kShown, kShown);
    // The car leaves the list before the points it holds go.
    VisEntityManager::Instance().RemoveEntity(pCar);
    Run();
}

} // namespace
