// The player object in a running game: which vehicle he may get into from where he stands, getting
// in and out by the vehicle key, the camera each mode gives him, how much outside sound comes in
// through a vehicle's open doors, and a game that lacks his waking values.
#include "game/population/Player.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/MessageManager.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/camera/SpectatorCamera.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/ui/HUDContext.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/data/VehicleDoorData.h"
#include "game_vehicles/VehicleBaseTestSupport.h"
#include "support/GameFixture.h"

#include <cmath>
#include <memory>

namespace {

// The fixture bus model's collision box: 5000 long along x, 250 wide, 300 high, on the ground.
constexpr float kHalfWidth = 125.0f;

class PlayerTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartGameWithoutSpawns();
        VFileManager::Instance().AddDataDirectory(std::string(SOLVARA_FIXTURES) + "/vehicle_base");
        m_pCharacter = PlaceCharacter(400.0f, 500.0f);
        m_vehicle.m_pDriver = &m_driver;
        m_vehicle.m_pData = &m_data;
        m_vehicle.SetModelFile(VehicleScene::BUS_MODEL);
    }
    void TearDown() override
    {
        VehicleManager::Instance().m_PlayerVehicles.clear();
        GameFixture::TearDown();
    }
    static Player& ThePlayer() { return *GameManager::Instance().m_pPlayer; }
    static Camera* ActiveCamera() { return GameManager::Instance().m_pActiveCamera; }
    static VisBaseEntity_cl* PlaceCharacter(float x, float y)
    {
        const float at[3] = {x, y, 0.0f};
        VisBaseEntity_cl* pCharacter = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
        ThePlayer().m_pCharacter = pCharacter;
        return pCharacter;
    }
    static void OwnVehicle(VehicleBase& vehicle)
    {
        auto pRecord = std::make_unique<PlayerVehicle>();
        pRecord->vehicle = &vehicle;
        VehicleManager::Instance().m_PlayerVehicles.push_back(std::move(pRecord));
    }
    static void PressInteraction(int iAction)
    {
        if (!InputManager::Instance().actionsBuilt)
            InputManager::Instance().BuildActions();
        Press(InputManager::Instance().GetAction(InputManager::GROUP_INTERACTION, iAction)->control1.code);
    }
    // The driver's door of the fixture bus: its left side, near the front, facing out.
    void AddDriverEntry(float x = 2300.0f, float y = -200.0f)
    {
        m_entry.SetPosition(x, y, 0.0f);
        m_entry.SetOrientation(-90.0f, 0.0f, 0.0f);
        m_vehicle.m_pDriverEntry = &m_entry;
    }

    VisBaseEntity_cl* m_pCharacter = nullptr;
    VisBaseEntity_cl m_driver;
    VisObject3D_cl m_entry;
    VehicleData m_data{"Test.xml"};
    TestVehicle m_vehicle;
};

TEST_F(PlayerTest, HeMayGetIntoATransportVehicleOnlyFromInsideItsBoxAndOnRailsFromFurtherAway)
{
    const struct
    {
        const char* name;
        const char* category;
        bool transport;
        float entryY;     // the driver's entry, at x 2300
        float characterY; // the character, at x 2300
        bool enterable;
    } cases[] = {
        {"bus, 99 away outside its box", "BUS", true, -200, -299, false},
        {"bus, 99 away inside its box", "BUS", true, -100, -1, true},
        {"streetcar, 299 away outside its box", "STREETCAR", true, -200, -499, true},
        {"streetcar, 300 away", "STREETCAR", true, -200, -500, false},
        {"car, 99 away, no box test", "CAR", false, -200, -299, true},
        {"car, 100 away", "CAR", false, -200, -300, false},
    };
    OwnVehicle(m_vehicle);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_data.category = c.category;
        m_data.transportVehicle = c.transport;
        AddDriverEntry(2300.0f, c.entryY);
        m_pCharacter->SetPosition(2300.0f, c.characterY, 0.0f);
        EXPECT_EQ(ThePlayer().IsCharacterInVehicleBox(&m_vehicle), std::abs(c.characterY) <= kHalfWidth);
        EXPECT_EQ(ThePlayer().FindEnterableVehicle(), c.enterable ? &m_vehicle : nullptr);
    }
    m_vehicle.m_pDriverEntry = nullptr;
    EXPECT_EQ(ThePlayer().FindEnterableVehicle(), nullptr) << "found without a driver's entry";
}

TEST_F(PlayerTest, TheVehicleKeyPutsHimInTheVehicleAndHisCharacterLeavesTheScene)
{
    m_data.category = "BUS";
    m_data.transportVehicle = true;
    AddDriverEntry(2300.0f, -100.0f);
    OwnVehicle(m_vehicle);
    m_pCharacter->SetPosition(2300.0f, -50.0f, 0.0f);
    constexpr uint32_t shown = VehicleBase::VISIBLE_VEHICLE_BITS | 0x4;
    m_vehicle.SetVisibleBitmask(shown);

    PressInteraction(INTERACTION_TOGGLE_VEHICLE);
    EXPECT_EQ(ThePlayer().m_pVehicle, &m_vehicle);
    EXPECT_TRUE(m_vehicle.m_bPlayerInside);
    EXPECT_FALSE(ThePlayer().m_pCharacter) << "his character still walks the street";
    EXPECT_EQ(ThePlayer().m_iCameraMode, Player::CAMERA_VEHICLE);
    EXPECT_EQ(ThePlayer().m_iCameraKind, Player::CAMERA_KIND_VEHICLE);
    EXPECT_NE(dynamic_cast<VehicleCamera*>(ActiveCamera()), nullptr);
    EXPECT_EQ(m_vehicle.GetVisibleBitmask(), VehicleBase::VISIBLE_VEHICLE_BITS | Player::VISIBLE_DRIVER_VIEW);
}

TEST_F(PlayerTest, HeGetsOutAtWalkingSpeedAtTheDriversEntryOrBesideAVehicleWithoutOne)
{
    const struct
    {
        const char* name;
        float speed;
        bool driverEntry;
        bool leaves;
    } cases[] = {
        {"standing", 0.0f, true, true},
        {"at 1.0 m/s", 1.0f, true, true},
        {"at 1.0 m/s backwards", -1.0f, true, true},
        {"at 1.01 m/s", 1.01f, true, false},
        {"without a driver's entry", 0.0f, false, true},
    };
    m_data.category = "BUS";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_vehicle.m_pDriverEntry = nullptr;
        if (c.driverEntry)
            AddDriverEntry();
        ThePlayer().SetVehicle(&m_vehicle);
        ThePlayer().SetCameraMode(Player::CAMERA_VEHICLE, 0, true);
        m_vehicle.m_fSpeed = c.speed;
        PressInteraction(INTERACTION_TOGGLE_VEHICLE);
        Run();
        if (!c.leaves) {
            EXPECT_EQ(ThePlayer().m_pVehicle, &m_vehicle);
            EXPECT_FALSE(ThePlayer().m_pCharacter);
            continue;
        }
        EXPECT_EQ(ThePlayer().m_pVehicle, nullptr);
        EXPECT_FALSE(m_vehicle.m_bPlayerInside);
        const VisBaseEntity_cl* pCharacter = ThePlayer().m_pCharacter.Get();
        ASSERT_NE(dynamic_cast<const KeyControlledCharacter*>(pCharacter), nullptr) << "no character made";
        EXPECT_EQ(ThePlayer().m_iCameraMode, Player::CAMERA_ON_FOOT);
        auto* pCamera = dynamic_cast<PlayerCamera*>(ActiveCamera());
        ASSERT_NE(pCamera, nullptr);
        EXPECT_EQ(pCamera->GetView(), PlayerCamera::VIEW_OUTSIDE);
        const float* at = pCharacter->GetPosition();
        if (c.driverEntry) {
            EXPECT_NEAR(at[0], 2300.0f, 1.0f);
            EXPECT_NEAR(at[1], -200.0f, 1.0f);
        } else {
            EXPECT_FALSE(ThePlayer().IsCharacterInVehicleBox(&m_vehicle)) << "he stands inside its body";
            EXPECT_LT(std::abs(at[0]), 2500.0f);
            EXPECT_GT(std::abs(at[1]), kHalfWidth);
            EXPECT_LT(std::abs(at[1]), kHalfWidth + 300.0f) << "not beside it";
        }
        ThePlayer().RemoveCharacter();
    }
}

TEST_F(PlayerTest, TheSameCameraModeOnlyChangesTheViewForceMakesANewCameraAndALockKeepsIt)
{
    ThePlayer().SetCameraMode(Player::CAMERA_ON_FOOT, PlayerCamera::VIEW_OUTSIDE, false);
    auto* pFirst = dynamic_cast<PlayerCamera*>(ActiveCamera());
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetTarget(), m_pCharacter);
    EXPECT_FLOAT_EQ(pFirst->minDistance, 120.0f);
    EXPECT_FLOAT_EQ(pFirst->m_fDistance, 120.0f);
    EXPECT_FLOAT_EQ(pFirst->maxDistance, 300.0f);
    EXPECT_FLOAT_EQ(pFirst->m_fHeightOffset, 170.0f);
    ASSERT_TRUE(ThePlayer().m_pMapPanel);
    EXPECT_EQ(ThePlayer().m_pMapPanel->GetName(), "MAP");
    EXPECT_TRUE(ThePlayer().m_pMapPanel->IsActive());

    const struct
    {
        const char* name;
        int mode, view;
        bool force, locked;
        bool newCamera;
        int modeAfter, viewAfter;
    } cases[] = {
        {"same mode, other view", 1, PlayerCamera::VIEW_FIRST_PERSON, false, false, false, 1, 30},
        {"same mode, same view", 1, PlayerCamera::VIEW_FIRST_PERSON, false, false, false, 1, 30},
        {"same mode, forced", 1, PlayerCamera::VIEW_OUTSIDE, true, false, true, 1, 31},
        {"locked", 3, 0, true, true, false, 1, 31},
        {"mode 0", 0, 0, true, false, false, 0, 31},
    };
    constexpr int kOldCamera = 1 << 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActiveCamera()->m_iFlags |= kOldCamera; // a new one may take the old one's place in memory
        const VSmartPtr<HUDContext> spMapBefore = ThePlayer().m_pMapPanel;
        if (c.locked)
            ThePlayer().m_iFlags |= Player::FLAG_INPUT_LOCKED;
        ThePlayer().SetCameraMode(c.mode, c.view, c.force);
        ThePlayer().m_iFlags &= ~Player::FLAG_INPUT_LOCKED;
        EXPECT_EQ((ActiveCamera()->m_iFlags & kOldCamera) == 0, c.newCamera);
        EXPECT_EQ(ThePlayer().m_pMapPanel.GetPtr() != spMapBefore.GetPtr(), c.newCamera) << "the map panel";
        EXPECT_EQ(spMapBefore->IsActive(), !c.newCamera) << "the old map panel";
        EXPECT_EQ(ThePlayer().m_iCameraMode, c.modeAfter);
        auto* pCamera = dynamic_cast<PlayerCamera*>(ActiveCamera());
        ASSERT_NE(pCamera, nullptr);
        EXPECT_EQ(pCamera->GetView(), c.viewAfter);
    }
}

TEST_F(PlayerTest, TheSpectatorLooksFromAboveWhereHisCharacterStoodAndTakesItAway)
{
    ThePlayer().SetCameraMode(Player::CAMERA_SPECTATOR, 0, false);
    auto* pCamera = dynamic_cast<SpectatorCamera*>(ActiveCamera());
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(ThePlayer().m_iCameraMode, Player::CAMERA_SPECTATOR);
    float eye[4];
    pCamera->GetPosition(eye);
    EXPECT_FLOAT_EQ(eye[0], 400.0f);
    EXPECT_FLOAT_EQ(eye[1], 500.0f);
    EXPECT_FLOAT_EQ(eye[2], 200.0f);
    EXPECT_FALSE(ThePlayer().m_pCharacter);
}

// Doors on the bus around a camera in its middle: each open one lets in outside sound by
// 1 - (1 - d / 1000)^2 of what the closed bus keeps out.
TEST_F(PlayerTest, OpenDoorsNearTheCameraLetTheOutsideSoundIntoTheVehicle)
{
    VehicleDoorData doorData[2];
    VisBaseEntity_cl* doorNodes[2];
    for (int i = 0; i < 2; ++i) {
        doorData[i].name = i == 0 ? "doorFront" : "doorBack";
        const float at[3] = {i * 500.0f, 0.0f, 150.0f};
        doorNodes[i] = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
        doorNodes[i]->SetObjectKey(doorData[i].name.c_str());
        doorNodes[i]->AttachToParent(&m_vehicle);
    }
    VehicleManager::Instance().m_LiveVehicles.push_back(&m_vehicle);
    std::vector<VehicleDoorComponent*> doors;
    for (VehicleDoorData& data : doorData) {
        auto pDoor = std::make_unique<VehicleDoorComponent>(&m_vehicle, &data);
        doors.push_back(pDoor.get());
        m_vehicle.m_Components.push_back(std::move(pDoor));
    }
    m_vehicle.m_iDoorCount = 2;
    for (VehicleDoorComponent* pDoor : doors)
        pDoor->Init();
    ThePlayer().RemoveCharacter();

    const int open = VehicleDoorComponent::STATE_OPEN, closed = VehicleDoorComponent::STATE_CLOSED;
    const struct
    {
        const char* name;
        float eye[3];
        int states[2];
        float inside, outside;
    } cases[] = {
        {"open at 0 and 500", {0, 0, 150}, {open, open}, 1.0f, 1.0f},
        {"all closed", {0, 0, 150}, {closed, closed}, 1.0f, 0.1f},
        {"open at 500 only", {0, 0, 150}, {closed, open}, 1.0f, 0.25f},
        {"closing at 500", {0, 0, 150}, {closed, VehicleDoorComponent::STATE_CLOSING}, 1.0f, 0.25f},
        {"outside the bus", {0, 1000, 150}, {open, open}, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(c.eye);
        for (int i = 0; i < 2; ++i)
            doors[size_t(i)]->m_iState = c.states[i];
        ThePlayer().Update();
        EXPECT_FLOAT_EQ(ThePlayer().m_fInsideWeightTarget, c.inside);
        EXPECT_NEAR(ThePlayer().m_fOutsideFactorTarget, c.outside, 1e-6f);
        if (c.inside > 0.0f)
            EXPECT_EQ(ThePlayer().m_eInsideType, Player::SOUND_INSIDE_VEHICLE);
    }
    for (VisBaseEntity_cl* pNode : doorNodes)
        pNode->DetachFromParent();
    std::erase(VehicleManager::Instance().m_LiveVehicles, &m_vehicle);
}

TEST_F(PlayerTest, WithoutHisWakingValuesAndVariablesHeStillPlaysOnDefaults)
{
    // A game whose state lacks the variables, and GameValues without the waking values.
    ProvideFile("Strings/GameValues.xml", "<values><string GameStartTime=\"0.3125\" /></values>");
    GameStateManager& states = GameStateManager::Instance();
    GameState* pFull = states.m_pGameState;
    GameState bare(true);
    states.m_pGameState = &bare;
    Player& player = *new Player();
    states.m_pGameState = pFull;
    EXPECT_EQ(player.m_pWakingTime, nullptr);
    EXPECT_EQ(player.m_pTirednessCount, nullptr);
    EXPECT_EQ(player.m_pDrinkCount, nullptr);
    delete GameManager::Instance().m_pPlayer;
    GameManager::Instance().m_pPlayer = &player;
    player.m_pCharacter = m_pCharacter;
    EXPECT_GT(player.m_fMaxWakingTime, 0.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(player.m_fYawnTime[i], 0.0f) << i;
        EXPECT_GT(player.m_fSleepingTime[i], 0.0f) << i;
    }
    const int iSteps = player.m_iTirednessSteps;
    Run(3);
    EXPECT_EQ(player.m_iTirednessSteps, iSteps + 3);

    ProvideFile("Strings/GameValues.xml",
                "<values><string MaxWakingTime=\"0.75\" PlayerYawnTime=\"60,40,20,10\""
                " PlayerSleepingTime=\"1,2\" /></values>");
    Player withValues;
    EXPECT_FLOAT_EQ(withValues.m_fMaxWakingTime, 0.75f);
    EXPECT_FLOAT_EQ(withValues.m_fYawnTime[0], 60.0f);
    EXPECT_FLOAT_EQ(withValues.m_fYawnTime[3], 10.0f);
    EXPECT_GT(withValues.m_fSleepingTime[3], 0.0f) << "two of four values taken as four";
}

} // namespace
