// The player object in a running game: which vehicle he may get into from where he stands, getting
// in and out by the vehicle key, the camera each mode gives him, how much outside sound comes in
// through a vehicle's open doors, and a game that lacks his waking values.
#include "game/population/Player.h"
#include "engine/base/VMouse.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/gui/IVGUIContext.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VGUIKeys.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/MessageManager.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/camera/SpectatorCamera.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/environment/VoiceManager.h"
#include "game/gameplay/ConversationManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/Inventory.h"
#include "game/gameplay/ItemComponent.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/gameplay/Sunglass.h"
#include "game/gameplay/Variable.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/SectorManager.h"
#include "game/ui/GUITextContext.h"
#include "game/ui/HUDContext.h"
#include "game/ui/InventoryWindow.h"
#include "game/ui/QuickTripWindow.h"
#include "game/ui/RouteInfoWindow.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/data/VehicleDoorData.h"
#include "game_vehicles/VehicleBaseTestSupport.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The fixture bus model's collision box: 5000 long along x, 250 wide, 300 high, on the ground.
constexpr float kHalfWidth = 125.0f;

// Fixture for a started game without spawns. The bus, its driver, its entry and its data are
// members of the test and are wired together by raw pointers, so a test has to take back whatever
// it hands to a singleton manager before the fixture ends.
class PlayerTest : public GameFixture
{
protected:
    // The game has to run before a character can be placed or the player reached, and the
    // fixture's data directory is added before SetModelFile, so that the file lookup for the bus
    // model already covers it.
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
        // The records point at m_vehicle, which is a member of this fixture. They go first, so
        // that neither the base teardown nor a later test meets a record of a vehicle that is
        // gone.
        VehicleManager::Instance().m_PlayerVehicles.clear();
        GameFixture::TearDown();
    }
    static Player& ThePlayer() { return *GameManager::Instance().m_pPlayer; }
    // Looked up afresh at each call, because SetCameraMode may put a new camera in place of the
    // old one; a pointer kept across such a call could be stale.
    static Camera* ActiveCamera() { return GameManager::Instance().m_pActiveCamera; }
    // Makes a plain entity, not a KeyControlledCharacter, which is enough where only his position
    // counts. The player's pointer is overwritten and the entity it named before is not removed
    // here.
    static VisBaseEntity_cl* PlaceCharacter(float x, float y)
    {
        const float at[3] = {x, y, 0.0f};
        VisBaseEntity_cl* pCharacter = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
        ThePlayer().m_pCharacter = pCharacter;
        return pCharacter;
    }
    // Enters the vehicle among the player's own, where the key test and the search for an
    // enterable vehicle expect it. The manager owns the record but gets only the address of the
    // vehicle.
    static void OwnVehicle(VehicleBase& vehicle)
    {
        auto pRecord = std::make_unique<PlayerVehicle>();
        pRecord->vehicle = &vehicle;
        VehicleManager::Instance().m_PlayerVehicles.push_back(std::move(pRecord));
    }
    // Goes by the key bound to the action, not by a fixed key code, so a changed default binding
    // does not break the tests. The actions have to be built before GetAction can be asked for
    // that binding.
    static void PressInteraction(int iAction)
    {
        if (!InputManager::Instance().actionsBuilt)
            InputManager::Instance().BuildActions();
        Press(InputManager::Instance().GetAction(InputManager::GROUP_INTERACTION, iAction)->control1.code);
    }
    // The driver's door of the fixture bus: its left side, near the front, facing out.
    void AddDriverEntry(float x = 2300.0f, float y = -200.0f)
    {
        // The one entry object is moved at each call, so a table loop may call this per row. By
        // default it stands at y -200, which is 75 outside the side of the box at 125.
        m_entry.SetPosition(x, y, 0.0f);
        m_entry.SetOrientation(-90.0f, 0.0f, 0.0f);
        m_vehicle.m_pDriverEntry = &m_entry;
    }

    VisBaseEntity_cl* m_pCharacter = nullptr;
    // Declared before m_vehicle, as are the entry and the data: members are destroyed in reverse
    // order, so the vehicle goes first, while everything it points at still exists.
    VisBaseEntity_cl m_driver;
    VisObject3D_cl m_entry;
    VehicleData m_data{"Test.xml"};
    TestVehicle m_vehicle;
};

// Character and entry share x 2300, so their distance is simply the difference in y: -299 against
// -200 is 99. The rows sit on both sides of each limit, 100 for road vehicles and 300 on rails,
// and the limit itself is already too far.
TEST_F(PlayerTest, HeMayGetIntoATransportVehicleOnlyFromInsideItsBoxAndOnRailsFromFurtherAway)
{
    const struct
    {
        const char* name;
        const char* category;
        // Asks for the box test on top of the distance. The car row has the same positions as the
        // first bus row and differs in category and in this flag, and there he may get in.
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
    // Once is enough for all rows: the loop changes only the data, the entry and the character's
    // place, and a second record would list the same vehicle twice.
    OwnVehicle(m_vehicle);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_data.category = c.category;
        m_data.transportVehicle = c.transport;
        AddDriverEntry(2300.0f, c.entryY);
        m_pCharacter->SetPosition(2300.0f, c.characterY, 0.0f);
        // The y alone decides here, since x 2300 lies within the half length of 2500. Of the rows
        // only y -1 is inside; -299, -300, -499 and -500 are beyond 125.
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
    // The entry at y -100 and the character at -50 are 50 apart, and both lie inside the half
    // width of 125, so the distance and the box condition of a transport vehicle are both met.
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
    // The mask is compared as a whole: it has to be exactly the vehicle bits and the driver's
    // view, so any other bit left over from the mask set above would fail.
    EXPECT_EQ(m_vehicle.GetVisibleBitmask(), VehicleBase::VISIBLE_VEHICLE_BITS | Player::VISIBLE_DRIVER_VIEW);
}

// The limit on the speed is 1.0 inclusive and holds for its absolute value: -1.0 lets him out as
// 1.0 does, while 1.01 keeps him in his seat. A missing driver's entry does not keep him in; it
// only changes where he is put.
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
        // The rounds share one vehicle, so an entry set by an earlier row has to be taken away
        // before the row without one can mean anything.
        m_vehicle.m_pDriverEntry = nullptr;
        if (c.driverEntry)
            AddDriverEntry();
        // Seats him directly, without the key and its conditions on place and distance, so that
        // each row tests only the way out.
        ThePlayer().SetVehicle(&m_vehicle);
        ThePlayer().SetCameraMode(Player::CAMERA_VEHICLE, 0, true);
        m_vehicle.m_fSpeed = c.speed;
        PressInteraction(INTERACTION_TOGGLE_VEHICLE);
        Run();
        if (!c.leaves) {
            EXPECT_EQ(ThePlayer().m_pVehicle, &m_vehicle);
            EXPECT_FALSE(ThePlayer().m_pCharacter);
            // He is still seated and has no character, so there is nothing to check outside or to
            // remove; the next round simply sets the same vehicle again.
            continue;
        }
        EXPECT_EQ(ThePlayer().m_pVehicle, nullptr);
        EXPECT_FALSE(m_vehicle.m_bPlayerInside);
        const VisBaseEntity_cl* pCharacter = ThePlayer().m_pCharacter.Get();
        // The entity placed by SetUp is a plain VisBaseEntity_cl and would fail this cast, so
        // passing it shows that getting out made a character of its own.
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
            // Without an entry only a region is required, not a point: within the length of the
            // bus, with |x| below 2500, and off its side, with |y| between 125 and 425.
            EXPECT_FALSE(ThePlayer().IsCharacterInVehicleBox(&m_vehicle)) << "he stands inside its body";
            EXPECT_LT(std::abs(at[0]), 2500.0f);
            EXPECT_GT(std::abs(at[1]), kHalfWidth);
            EXPECT_LT(std::abs(at[1]), kHalfWidth + 300.0f) << "not beside it";
        }
        // The next round has to start without a character, or the check that none exists while he
        // stays seated would fail, and an old one could pass for the one newly made.
        ThePlayer().RemoveCharacter();
    }
}

// The first call sets up camera and map panel, and the table then changes them step by step. Its
// rows depend on their order, since each starts from the mode, view and camera the one before left
// behind.
TEST_F(PlayerTest, TheSameCameraModeOnlyChangesTheViewForceMakesANewCameraAndALockKeepsIt)
{
    ThePlayer().SetCameraMode(Player::CAMERA_ON_FOOT, PlayerCamera::VIEW_OUTSIDE, false);
    auto* pFirst = dynamic_cast<PlayerCamera*>(ActiveCamera());
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetTarget(), m_pCharacter);
    // The outside camera starts at the near end of its range: its distance of 120 equals the
    // minimum, and it may go out to 300.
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
        // What the row leaves behind, also where the call changes nothing. The locked row asks for
        // mode 3 but keeps mode 1 and view 31 from the forced row; mode 0 is taken over as the
        // mode, yet camera and view 31 stay even though the call is forced.
        int modeAfter, viewAfter;
    } cases[] = {
        {"same mode, other view", 1, PlayerCamera::VIEW_FIRST_PERSON, false, false, false, 1, 30},
        {"same mode, same view", 1, PlayerCamera::VIEW_FIRST_PERSON, false, false, false, 1, 30},
        {"same mode, forced", 1, PlayerCamera::VIEW_OUTSIDE, true, false, true, 1, 31},
        {"locked", 3, 0, true, true, false, 1, 31},
        {"mode 0", 0, 0, true, false, false, 0, 31},
    };
    // A mark put on the current camera before each call. If the active camera still carries it
    // afterwards it is the same object; a newly made one does not have it.
    constexpr int kOldCamera = 1 << 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActiveCamera()->m_iFlags |= kOldCamera; // a new one may take the old one's place in memory
        // This reference keeps the old panel alive through the call. Its address therefore cannot
        // be reused by a new panel, and IsActive can still be asked after the player has let go of
        // it.
        const VSmartPtr<HUDContext> spMapBefore = ThePlayer().m_pMapPanel;
        if (c.locked)
            ThePlayer().m_iFlags |= Player::FLAG_INPUT_LOCKED;
        ThePlayer().SetCameraMode(c.mode, c.view, c.force);
        // The lock is meant for this one call. Left set, it would hold off the mode change of the
        // next row as well.
        ThePlayer().m_iFlags &= ~Player::FLAG_INPUT_LOCKED;
        EXPECT_EQ((ActiveCamera()->m_iFlags & kOldCamera) == 0, c.newCamera);
        // Panel and camera are replaced together: a new camera brings a new panel and switches the
        // old one off, and a kept camera keeps its panel active.
        EXPECT_EQ(ThePlayer().m_pMapPanel.GetPtr() != spMapBefore.GetPtr(), c.newCamera) << "the map panel";
        EXPECT_EQ(spMapBefore->IsActive(), !c.newCamera) << "the old map panel";
        EXPECT_EQ(ThePlayer().m_iCameraMode, c.modeAfter);
        auto* pCamera = dynamic_cast<PlayerCamera*>(ActiveCamera());
        ASSERT_NE(pCamera, nullptr);
        EXPECT_EQ(pCamera->GetView(), c.viewAfter);
    }
}

// SetUp placed the character at 400, 500 on height 0, so the eye is expected straight above that
// spot, 200 up. The position has to be taken over before the character goes, as the mode change
// also removes him.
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
        // The doors stand at x 0 and 500, at the same height of 150 as the camera inside the bus,
        // so their distances from it are exactly 0 and 500.
        const float at[3] = {i * 500.0f, 0.0f, 150.0f};
        doorNodes[i] = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
        // The nodes get the names held in the door data and are hung on the bus before Init runs,
        // so that each door component has a node of its name to work with.
        doorNodes[i]->SetObjectKey(doorData[i].name.c_str());
        doorNodes[i]->AttachToParent(&m_vehicle);
    }
    VehicleManager::Instance().m_LiveVehicles.push_back(&m_vehicle);
    std::vector<VehicleDoorComponent*> doors;
    for (VehicleDoorData& data : doorData) {
        auto pDoor = std::make_unique<VehicleDoorComponent>(&m_vehicle, &data);
        // The plain pointer is taken before the component moves into the vehicle, which owns it
        // from then on. The loop below needs it to set the door states by hand.
        doors.push_back(pDoor.get());
        m_vehicle.m_Components.push_back(std::move(pDoor));
    }
    // The components were pushed straight into the list, past any loading code, so the count has
    // to be set to match by hand.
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
        // Expected share of outside sound. The open door at distance 0 gives 1, the one at 500
        // gives (1 - 500 / 1000)^2 = 0.25, and with no door open 0.1 remains. A closing door
        // counts like an open one; outside the bus it is 1 whatever the doors do.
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
        // Called directly instead of running a frame, so only the player's own step comes between
        // the camera position set above and the checks. They read the target values, for which a
        // single step is enough.
        ThePlayer().Update();
        EXPECT_FLOAT_EQ(ThePlayer().m_fInsideWeightTarget, c.inside);
        EXPECT_NEAR(ThePlayer().m_fOutsideFactorTarget, c.outside, 1e-6f);
        if (c.inside > 0.0f)
            EXPECT_EQ(ThePlayer().m_eInsideType, Player::SOUND_INSIDE_VEHICLE);
    }
    // The nodes belong to the entity manager and the bus to the fixture, so they are parted before
    // either is destroyed.
    for (VisBaseEntity_cl* pNode : doorNodes)
        pNode->DetachFromParent();
    // The list holds the bare address of a fixture member, so it has to come out before the test
    // ends.
    std::erase(VehicleManager::Instance().m_LiveVehicles, &m_vehicle);
}

TEST_F(PlayerTest, WithoutHisWakingValuesAndVariablesHeStillPlaysOnDefaults)
{
    // A game whose state lacks the variables, and GameValues without the waking values.
    ProvideFile("Strings/GameValues.xml", "<values><string GameStartTime=\"0.3125\" /></values>");
    GameStateManager& states = GameStateManager::Instance();
    // The player looks up his variables while he is constructed, so the state without them is put
    // in only around that line. The full state is back at once, because the bare one is a local
    // and the frames below need a complete game.
    GameState* pFull = states.m_pGameState;
    GameState bare(true);
    states.m_pGameState = &bare;
    Player& player = *new Player();
    states.m_pGameState = pFull;
    EXPECT_EQ(player.m_pWakingTime, nullptr);
    EXPECT_EQ(player.m_pTirednessCount, nullptr);
    EXPECT_EQ(player.m_pDrinkCount, nullptr);
    // The game manager's player is replaced for good: the old one is deleted here, and the new
    // one, made with new for that reason, is left to the manager.
    delete GameManager::Instance().m_pPlayer;
    GameManager::Instance().m_pPlayer = &player;
    player.m_pCharacter = m_pCharacter;
    EXPECT_GT(player.m_fMaxWakingTime, 0.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(player.m_fYawnTime[i], 0.0f) << i;
        EXPECT_GT(player.m_fSleepingTime[i], 0.0f) << i;
    }
    const int iSteps = player.m_iTirednessSteps;
    // Running frames shows that the update copes with the three null variables, and the counter
    // going up by three shows that the step is really taken once in each frame.
    Run(3);
    EXPECT_EQ(player.m_iTirednessSteps, iSteps + 3);

    ProvideFile("Strings/GameValues.xml",
                "<values><string MaxWakingTime=\"0.75\" PlayerYawnTime=\"60,40,20,10\""
                " PlayerSleepingTime=\"1,2\" /></values>");
    // Reads the second set of values as it is constructed. It stays a local beside the game's own
    // player and is used only for looking at what was read.
    Player withValues;
    EXPECT_FLOAT_EQ(withValues.m_fMaxWakingTime, 0.75f);
    EXPECT_FLOAT_EQ(withValues.m_fYawnTime[0], 60.0f);
    EXPECT_FLOAT_EQ(withValues.m_fYawnTime[3], 10.0f);
    // The list gives two of the four sleeping times. The fourth must still be above zero, so a
    // short list may not leave the rest of the array empty.
    EXPECT_GT(withValues.m_fSleepingTime[3], 0.0f) << "two of four values taken as four";
}

// Picked up or used where it lies: the entity with an item the pick ray from the camera meets.
TEST_F(PlayerTest, TheVehicleKeyOnFootPicksUpTheItemAheadOrUsesItWhereItLies)
{
    const struct
    {
        const char* name;
        bool useInWorld;
        // Decides whether use in the world also starts a conversation: by use it does, by collect
        // it does not. The first row has the same activation as the second but is carried off, and
        // no conversation starts.
        int activation;
        bool carried, used, conversation;
    } cases[] = {
        {"picked up", false, ItemComponent::ACTIVATE_BY_USE, true, false, false},
        {"used, talks", true, ItemComponent::ACTIVATE_BY_USE, false, true, true},
        {"used, silent", true, ItemComponent::ACTIVATE_BY_COLLECT, false, true, false},
    };
    // First person is forced, so that the item can be laid out along the view. The frame after it
    // lets the new camera take its place before eye and direction are read.
    ThePlayer().SetCameraMode(Player::CAMERA_ON_FOOT, PlayerCamera::VIEW_FIRST_PERSON, true);
    Run();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float eye[4], direction[3];
        ActiveCamera()->GetPosition(eye);
        ActiveCamera()->GetEntity()->GetDirection(direction);
        // The item lies 300 ahead along the view. Its box reaches 40 to each side of the centre,
        // so the ray from the camera runs straight into it.
        const float at[3] = {eye[0] + direction[0] * 300, eye[1] + direction[1] * 300,
                             eye[2] + direction[2] * 300};
        VisBaseEntity_cl* pThing = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
        auto* pItem = new ItemComponent();
        pItem->m_bUseInWorld = c.useInWorld;
        pItem->m_eActivation = c.activation;
        pThing->AddComponent(pItem);
        vPhysXObject body(pThing);
        const float centre[3] = {0, 0, 0}, half[3] = {40, 40, 40};
        // The pick ray needs a physics shape to meet; the bare entity has no model here, so this
        // box is what makes it possible to pick it.
        ASSERT_TRUE(body.CreateDynamicBox(centre, half, 1.0f, -1.0f));
        body.SetPosition(at);
        // Both lists are checked by what they hold after the press, so entries from an earlier row
        // would be counted as results of this one.
        ConversationManager::Instance().m_StartedItems.clear();
        ThePlayer().m_pInventory->m_Items.clear();

        PressInteraction(INTERACTION_TOGGLE_VEHICLE);
        EXPECT_EQ(ThePlayer().m_pPickedEntity.Get(), pThing);
        const auto& carried = ThePlayer().m_pInventory->m_Items;
        EXPECT_EQ(std::count(carried.begin(), carried.end(), pItem), c.carried ? 1 : 0);
        EXPECT_EQ(pItem->m_bUsed, c.used);
        EXPECT_EQ(ConversationManager::Instance().m_StartedItems.size(), c.conversation ? 1u : 0u);
        // Clears the way for the next item, and after the last row for the press that has to find
        // nothing and reset the picked entity.
        VisEntityManager::Instance().RemoveEntity(pThing);
    }
    PressInteraction(INTERACTION_TOGGLE_VEHICLE);
    EXPECT_FALSE(ThePlayer().m_pPickedEntity) << "nothing ahead, yet something is picked";
}

// Each row presses one key in one situation and compares all four results, so a key that opens the
// wrong window fails as surely as one that opens none.
TEST_F(PlayerTest, TheWindowAndPanelKeysOpenOnlyWhereTheyBelong)
{
    Schedule timetable;
    enum RunningMission
    {
        NONE,
        SCHEDULE,
        SIDE
    };
    const struct
    {
        const char* name;
        const char* category; // of the vehicle he drives; null on foot
        RunningMission mission;
        int group, action;
        int inventory, quickTrip, routeInfo;
        bool vehiclePanel;
    } cases[] = {
        {"inventory on foot", nullptr, NONE, 1, INTERACTION_TOGGLE_INVENTORY, 1, 0, 0, false},
        {"inventory in a bus", "BUS", NONE, 1, INTERACTION_TOGGLE_INVENTORY, 0, 0, 0, false},
        {"quick trip in a pickup", "PICKUP", NONE, 1, INTERACTION_QUICK_TRIP, 0, 1, 0, false},
        {"quick trip in a van", "VAN", NONE, 1, INTERACTION_QUICK_TRIP, 0, 1, 0, false},
        {"quick trip in a bus", "BUS", NONE, 1, INTERACTION_QUICK_TRIP, 0, 0, 0, false},
        {"route info on a schedule", nullptr, SCHEDULE, 1, INTERACTION_ROUTE_INFO, 0, 0, 1, false},
        {"route info on a side mission", nullptr, SIDE, 1, INTERACTION_ROUTE_INFO, 0, 0, 0, false},
        {"vehicle panel in a bus", "BUS", NONE, 2, CAR_TOGGLE_HUD, 0, 0, 0, true},
        {"vehicle panel in a car", "CAR", NONE, 2, CAR_TOGGLE_HUD, 0, 0, 0, true},
        {"vehicle panel in a streetcar", "STREETCAR", NONE, 2, CAR_TOGGLE_HUD, 0, 0, 0, false},
        {"vehicle panel on foot", nullptr, NONE, 2, CAR_TOGGLE_HUD, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.category) {
            m_data.category = c.category;
            ThePlayer().SetVehicle(&m_vehicle);
        }
        // Exactly one mission or none is running per row. The side mission is just as much running
        // but has no schedule, which is what separates the two route info rows.
        ObjectiveManager::Instance().m_Missions.clear();
        if (c.mission != NONE) {
            auto pMission = std::make_unique<Mission>(c.mission == SCHEDULE ? Mission::KIND_SCHEDULE
                                                                            : Mission::KIND_FUSE);
            pMission->m_iState = Mission::STATE_RUNNING;
            if (c.mission == SCHEDULE)
                pMission->m_pSchedule = &timetable;
            ObjectiveManager::Instance().m_Missions.push_back(std::move(pMission));
        }
        // The counters are static and carry over from row to row, so only the difference across
        // the key press says what this row opened.
        const int inventory = InventoryWindow::s_iOpenCount, quickTrip = QuickTripWindow::s_iOpenCount;
        // The route card opens modally over the game: counted and closed at once.
        int routeInfo = 0;
        // A modal dialog runs its own loop inside the key press, and without this hook the test
        // would hang there. The hook counts a dialog only if it is a RouteInfoWindow but sends
        // Escape to any, so none stays open.
        IVGUIContext::SetModalFrameHook([&routeInfo](IVGUIContext&, VDialog& dialog) {
            routeInfo += dialog.IsOfType(&RouteInfoWindow::s_Type);
            dialog.OnKeyPressed(VGUIKeys::ESCAPE);
            return true;
        });
        if (!InputManager::Instance().actionsBuilt)
            InputManager::Instance().BuildActions();
        Press(InputManager::Instance().GetAction(c.group, c.action)->control1.code);
        EXPECT_EQ(InventoryWindow::s_iOpenCount - inventory, c.inventory);
        EXPECT_EQ(QuickTripWindow::s_iOpenCount - quickTrip, c.quickTrip);
        // The hook refers to the local counter of this round and has to be gone before that
        // counter goes out of scope.
        IVGUIContext::SetModalFrameHook({});
        EXPECT_EQ(routeInfo, c.routeInfo);
        ASSERT_EQ(bool(ThePlayer().m_pVehiclePanel), c.vehiclePanel);
        if (c.vehiclePanel) {
            EXPECT_EQ(ThePlayer().m_pVehiclePanel->GetName(), "VEHICLE");
            EXPECT_TRUE(ThePlayer().m_pVehiclePanel->IsActive());
            // The same key works as a switch. The second press is checked and also leaves the next
            // row without a panel.
            Press(InputManager::Instance().GetAction(c.group, c.action)->control1.code);
            EXPECT_FALSE(ThePlayer().m_pVehiclePanel) << "the key again kept it";
        }
        // Every row ends on foot with a fresh character, which is the state the rows without a
        // category take for granted.
        ThePlayer().SetVehicle(nullptr);
        ThePlayer().m_pCharacter = PlaceCharacter(400.0f, 500.0f);
    }
    // The schedule mission points at the local timetable, so the missions are dropped before it
    // goes out of scope.
    ObjectiveManager::Instance().m_Missions.clear();
}

// The flag for an awaited greeting is what makes an answer count: it is taken down by any answer,
// scored or not, so a second answer finds nobody waiting. Courtesy moves by 1, 0 or -1 for
// friendly, neutral and unfriendly.
TEST_F(PlayerTest, AnAnswerScoresAWaitingPassengerOnceAndItsVoiceSuitsTheHour)
{
    Variable* pCourtesy = GameStateManager::Instance().m_pGameState->FindVariable("V_Courtesy");
    ASSERT_NE(pCourtesy, nullptr);
    const struct
    {
        const char* name;
        int answer;
        bool awaited;
        int courtesy;
    } cases[] = {
        {"friendly to a waiting passenger", 0, true, 1},
        {"neutral to a waiting passenger", 1, true, 0},
        {"unfriendly to a waiting passenger", 2, true, -1},
        {"friendly to nobody waiting", 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pCourtesy->SetInt(0);
        // Assigns all the flags and not just this bit, so nothing an earlier row left set can
        // affect the answer.
        ThePlayer().m_iFlags = c.awaited ? Player::FLAG_GREETING_AWAITED : 0u;
        ThePlayer().Greet(c.answer);
        EXPECT_EQ(pCourtesy->GetInt(), c.courtesy);
        EXPECT_EQ(ThePlayer().m_iFlags & Player::FLAG_GREETING_AWAITED, 0u);
    }

    // The three keys in one frame: three answers, the first one scored.
    pCourtesy->SetInt(0);
    ThePlayer().SetVehicle(&m_vehicle);
    ThePlayer().m_iFlags |= Player::FLAG_GREETING_AWAITED;
    if (!InputManager::Instance().actionsBuilt)
        InputManager::Instance().BuildActions();
    VKeyboard& keyboard = VInputDeviceManager::Instance().GetKeyboard();
    // All three keys go down before a frame runs, so they arrive together. Friendly is scored
    // first and takes the flag down, which leaves 1; if each answer counted, the sum would be 1 +
    // 0 - 1 = 0.
    for (int action :
         {INTERACTION_ANSWER_FRIENDLY, INTERACTION_ANSWER_NEUTRAL, INTERACTION_ANSWER_UNFRIENDLY})
        keyboard.SetKeyDown(InputManager::Instance().GetAction(1, action)->control1.code, true);
    Run(2);
    for (int action :
         {INTERACTION_ANSWER_FRIENDLY, INTERACTION_ANSWER_NEUTRAL, INTERACTION_ANSWER_UNFRIENDLY})
        keyboard.SetKeyDown(InputManager::Instance().GetAction(1, action)->control1.code, false);
    Run();
    EXPECT_EQ(pCourtesy->GetInt(), 1);

    // The odd numbers 1 and 9 give the neutral answer whatever the time; the even ones follow the
    // hour. The rows stand close to the borders: morning holds at 0.1875 and 0.416, day at 0.417
    // and 0.7079, evening at 0.708 and also before morning, at 0.1.
    const struct
    {
        int random;
        float time;
        int category;
    } hours[] = {
        {1, 0.5f, VoiceManager::ANSWER_NEUTRAL},    {0, 0.1f, VoiceManager::ANSWER_EVENING},
        {2, 0.1875f, VoiceManager::ANSWER_MORNING}, {4, 0.416f, VoiceManager::ANSWER_MORNING},
        {6, 0.417f, VoiceManager::ANSWER_DAY},      {8, 0.7079f, VoiceManager::ANSWER_DAY},
        {0, 0.708f, VoiceManager::ANSWER_EVENING},  {9, 0.708f, VoiceManager::ANSWER_NEUTRAL},
    };
    for (const auto& h : hours)
        EXPECT_EQ(Player::ChooseAnswerCategory(h.random, h.time), h.category) << h.random << " at " << h.time;
}

// Trying sunglasses on: he turns to the camera and is told how; each press of the right button
// puts the next pair on, past the last none, then the first again; the left button ends it.
TEST_F(PlayerTest, InSunglassesSelectionEachPressPutsTheNextPairOnAndPastTheLastNone)
{
    GameState& state = *GameStateManager::Instance().m_pGameState;
    std::vector<Sunglass> catalogue;
    LoadSunglassCatalogue(catalogue);
    ASSERT_GE(catalogue.size(), 2u);
    // Exactly two pairs are owned, whatever the size of the catalogue, so the round is known in
    // advance: 0, 1, none, 0. Starting with none worn makes the first press give pair 0.
    state.m_Sunglasses.assign(catalogue.begin(), catalogue.begin() + 2);
    state.m_iWornSunglass = GameState::NO_SUNGLASS;
    const float at[3] = {400.0f, 500.0f, 0.0f};
    // The plain entity from SetUp has neither selection pose nor sunglasses. The static_cast is
    // right only because the class name passed to CreateEntity is that of the type cast to.
    auto* pCharacter = static_cast<KeyControlledCharacter*>(VisEntityManager::Instance().CreateEntity(
        "KeyControlledCharacter", at, "Models\\Characters\\Player\\Player.model"));
    ThePlayer().m_pCharacter = pCharacter;
    // Forced, because the same mode without force would keep the old camera, which may still look
    // at the former character.
    ThePlayer().SetCameraMode(Player::CAMERA_ON_FOOT, PlayerCamera::VIEW_OUTSIDE, true);
    const auto yaw = [pCharacter] {
        float euler[3];
        pCharacter->GetOrientation(euler);
        return euler[0];
    };
    // Taken before the mode starts, as the reference both for the half turn towards the camera and
    // for turning back at the end.
    const float fYaw = yaw();

    ThePlayer().m_iModeFlags |= Player::MODE_SUNGLASSES_SELECTION;
    Run();
    EXPECT_TRUE(pCharacter->m_bSelectionPose);
    // The remainder folds the difference into -180 to 180, and a half turn may come out at either
    // end: from 90 to 270 it is 180, from 270 to 90 it is -180. Hence the absolute value.
    EXPECT_NEAR(std::abs(std::remainder(yaw() - fYaw, 360.0f)), 180.0f, 0.01f);
    EXPECT_TRUE(ActiveCamera()->m_iFlags & Camera::FLAG_YIELD) << "the wheel still zooms";
    EXPECT_EQ(GameManager::Instance().m_spMessageContext->m_szText, GameString("SunglassSelection"));

    VMouse& mouse = VInputDeviceManager::Instance().GetMouse();
    // A full click takes two frames, one down and one up. Without the frame after the release, the
    // next call would look like a button still held and not like a new press.
    const auto click = [&](int button) {
        mouse.SetButtonDown(button, true);
        Run();
        mouse.SetButtonDown(button, false);
        Run();
    };
    for (int expected : {0, 1, GameState::NO_SUNGLASS, 0}) {
        click(VMOUSE_BUTTON_RIGHT);
        EXPECT_EQ(state.m_iWornSunglass, expected);
        EXPECT_EQ(pCharacter->GetSunglasses() != nullptr, expected != GameState::NO_SUNGLASS) << expected;
    }
    click(VMOUSE_BUTTON_LEFT);
    EXPECT_FALSE(ThePlayer().m_iModeFlags & Player::MODE_SUNGLASSES_SELECTION);
    EXPECT_FALSE(pCharacter->m_bSelectionPose);
    EXPECT_NEAR(std::remainder(yaw() - fYaw, 360.0f), 0.0f, 0.01f);
    EXPECT_FALSE(ActiveCamera()->m_iFlags & Camera::FLAG_YIELD);
    EXPECT_FALSE(GameManager::Instance().m_spMessageContext->m_bVisible);
    EXPECT_EQ(state.m_iWornSunglass, 0) << "leaving changed the pair";
}

// While he drives, the sectors' frustum stands at his vehicle, not at the camera.
TEST_F(PlayerTest, WhileHeDrivesTheSectorsLookFromHisVehicle)
{
    // Vehicle and camera are set far apart, so an anchor taken from the wrong one of them cannot
    // pass.
    m_vehicle.SetPosition(12345.0f, 6789.0f, 10.0f);
    ThePlayer().SetVehicle(&m_vehicle);
    const float away[3] = {0.0f, 0.0f, 5000.0f};
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(away);
    float anchor[3];
    const VisMatrix3x3* pRotation = nullptr;
    SectorManager::Instance().GetViewAnchor(anchor, &pRotation);
    EXPECT_FLOAT_EQ(anchor[0], 12345.0f);
    EXPECT_FLOAT_EQ(anchor[1], 6789.0f);
    // Compares addresses, not contents: the anchor has to hand out the vehicle's own matrix, so it
    // follows the vehicle as it turns and is valid only as long as the vehicle lives.
    EXPECT_EQ(pRotation, &m_vehicle.GetRotationMatrix());
}

} // namespace
