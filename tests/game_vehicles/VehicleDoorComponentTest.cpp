// The passenger doors: the commands by air, by where the player is and by the door's state; the
// motion that the "open" animation plays and where it halts; the box on the vehicle's body; the
// player's reach; doors that cannot move; the stop request; and the node's removal.
#include "VehicleComponentTestSupport.h"

#include "engine/core/VisAnimConfig_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "game/core/app/GameManager.h"
#include "game/population/Player.h"
#include "game/vehicles/components/VehicleDoorComponent.h"

#include <memory>

namespace {

using Control = VehicleControlEntity;
using Door = VehicleDoorComponent;
using Strings = std::vector<std::string>;

// The speeds differ so that a check of the animation's speed also tells which of the two was used.
constexpr float OPEN_SPEED = 1.2f, CLOSE_SPEED = 1.0f;
constexpr float FRONT_DOOR_AT[3] = {500, -125, 35};
constexpr float BACK_DOOR_AT[3] = {-200, -125, 35};
// All four flags together mean that the box has given way. The tests mask with this and expect
// either nothing or the whole set, so a box that is only partly switched off fails both ways.
constexpr uint32_t BOX_OFF = vPhysXActor::SHAPE_DISABLE_COLLISION | vPhysXActor::SHAPE_DISABLE_RAYCAST |
                             vPhysXActor::SHAPE_DISABLE_RESPONSE | vPhysXActor::SHAPE_DISABLE_SCENE_QUERIES;

// Keeps the records, the bus and the one door under test. The door is given a pointer to its
// record, so the records are declared before it and are destroyed after it.
class VehicleDoorComponentTest : public ::testing::Test, public VehicleComponentScene
{
protected:
    VehicleDoorComponentTest()
    {
        // With 10 in the pressure variable a command has air to work with and leaves 10 - 0.5 =
        // 9.5; with 0 the pressure is below this minimum and the door has to be pushed by hand.
        m_data.minDoorPressure = 4.0f;
        m_data.doorConsumption = 0.5f;
        for (VehicleDoorData* pDoor : {&m_front, &m_back}) {
            pDoor->openingSound = "Opening.wav";
            pDoor->closingSound = "Closing.wav";
            pDoor->pushingSound = "Pushing.wav";
            pDoor->openSpeed = OPEN_SPEED;
            pDoor->closeSpeed = CLOSE_SPEED;
        }
        m_front.name = "doorFront";
        m_front.group = VehicleDoorData::GROUP_FRONT;
        m_back.name = "doorBack";
        m_back.group = VehicleDoorData::GROUP_BACK;
    }
    // The test of reach puts a local Player into the game manager, which outlives the test.
    // Clearing the pointer here also covers a test that ended early on a failed assertion.
    ~VehicleDoorComponentTest() override { GameManager::Instance().m_pPlayer = nullptr; }

    // A bus with both door nodes (the front one's model given), its lamps, and the front door made.
    Door& MakeDoor(const char* szFrontModel = DOOR_MODEL)
    {
        // The nodes are added before the door is made and set up, as the door is tied to its node
        // by the record's name. The back door gets a node but no component. The returned reference
        // holds until the next call or until m_pDoor is reset.
        VehicleEntity& bus =
            MakeBus({Control::DOOR_1, Control::DOOR_1_DISPLAY, Control::DOOR_2, Control::DOOR_2_DISPLAY});
        AddDoorNode(bus, "doorFront", FRONT_DOOR_AT, szFrontModel);
        AddDoorNode(bus, "doorBack", BACK_DOOR_AT);
        m_pBus = &bus;
        m_pDoor = std::make_unique<Door>(&bus, &m_front);
        m_pDoor->Init();
        return *m_pDoor;
    }
    // One frame: the components' step, then the engine's animation step.
    void Frame(Door& door, int iPicked = -1)
    {
        // The pick lasts for one frame only and is taken back after the update, so a later frame
        // does not press the button again. As the animation advances last, the door sees in its
        // update where the previous frame left it.
        NextFrame();
        m_pBus->m_iCockpitAction = iPicked;
        door.Update();
        m_pBus->m_iCockpitAction = -1;
        VisEntityManager::Instance().AdvanceAnimations(FRAME_TIME);
    }
    // Counts the frames while the animation plays. The limit of 200 turns a door that does not
    // stop into a failed check instead of an endless loop.
    int RunUntilStopped(Door& door)
    {
        int iFrames = 0;
        for (; door.GetControl()->IsPlaying() && iFrames < 200; ++iFrames)
            Frame(door);
        // One more frame, left out of the count, lets the door notice that its animation has
        // stopped and settle its state, for example from opening to open.
        Frame(door);
        return iFrames;
    }
    // Puts the door in the state as its own motion would leave it, halfway for a moving door.
    static void Place(Door& door, int iState)
    {
        VisVertexAnimControl_cl& control = *door.GetControl();
        const float fLength = control.GetSequenceLength();
        door.m_iState = iState;
        // The sign of the speed gives the direction, so a closed door keeps a negative speed, as
        // it would after closing. A moving door is put at half the sequence, away from both ends,
        // so that one frame does not finish its motion.
        control.SetSpeed(iState == Door::STATE_CLOSED    ? -1.0f
                         : iState == Door::STATE_CLOSING ? -CLOSE_SPEED
                                                         : OPEN_SPEED);
        control.SetCurrentSequenceTime(iState == Door::STATE_OPEN     ? fLength
                                       : iState == Door::STATE_CLOSED ? 0.0f
                                                                      : fLength / 2);
        // The animation has to agree with the state: a door marked as moving whose animation
        // stands still would look to the next update like one that has arrived or halted.
        if (iState == Door::STATE_OPEN || iState == Door::STATE_CLOSED)
            control.Stop();
        else
            control.Play();
    }
    // Needs a door in m_pDoor that has a box; the shape index of a door that cannot move is -1.
    uint32_t BoxFlags() const { return m_pBus->GetActor()->GetShapeFlags(m_pDoor->GetCollisionShape()); }

    VehicleDoorData m_front, m_back;
    VehicleEntity* m_pBus = nullptr;
    std::unique_ptr<Door> m_pDoor;
};

TEST_F(VehicleDoorComponentTest, CommandsByAirPlaceAndState)
{
    constexpr int CLOSED = Door::STATE_CLOSED, OPEN = Door::STATE_OPEN, CLOSING = Door::STATE_CLOSING,
                  OPENING = Door::STATE_OPENING;
    constexpr int NONE = -1;
    // Stands for "the speed from before the frame", which the loop reads from the door itself. It
    // only has to be a value that no case expects as a real speed.
    constexpr float UNCHANGED = 99.0f;
    // From inside, a command needs air. From outside without air it is carried out at half speed
    // with the pushing sound: 1.2 / 2 = 0.6 for opening and -1.0 / 2 = -0.5 for closing. A door
    // already in motion takes no command, but pushing it by hand without air is still heard.
    const struct
    {
        const char* what;
        bool bAir, bInside;
        int before;
        int picked;
        int after;
        float speed;
        // Place sets the state and the animation but not the lamp, so the lamp reads 0 wherever no
        // command is carried out, even for a door that was placed open.
        int lamp; // DOOR_1 afterwards
        const char* sound;
    } cases[] = {
        {"the driver opens", true, true, CLOSED, Control::DOOR_1, OPENING, OPEN_SPEED, 1, "Opening.wav"},
        {"the driver closes", true, true, OPEN, Control::DOOR_1, CLOSING, -CLOSE_SPEED, 0, "Closing.wav"},
        {"no air, the driver presses", false, true, CLOSED, Control::DOOR_1, CLOSED, UNCHANGED, 0, nullptr},
        {"no air, opened from outside", false, false, CLOSED, Control::DOOR_1, OPENING, OPEN_SPEED / 2, 1,
         "Pushing.wav"},
        {"no air, closed from outside", false, false, OPEN, Control::DOOR_1, CLOSING, -CLOSE_SPEED / 2, 0,
         "Pushing.wav"},
        {"a moving door ignores the driver", true, true, OPENING, Control::DOOR_1, OPENING, OPEN_SPEED, 0,
         nullptr},
        {"pushed by hand with air", true, false, OPENING, Control::DOOR_1, OPENING, OPEN_SPEED, 0, nullptr},
        {"pushed by hand without air", false, false, CLOSING, Control::DOOR_1, CLOSING, -CLOSE_SPEED, 0,
         "Pushing.wav"},
        {"all doors open leaves an open door", true, true, OPEN, Control::ALL_DOORS_OPEN, OPEN, UNCHANGED, 0,
         nullptr},
        {"all doors close leaves a closed door", true, true, CLOSED, Control::ALL_DOORS_CLOSE, CLOSED,
         UNCHANGED, 0, nullptr},
        {"all doors open opens", true, true, CLOSED, Control::ALL_DOORS_OPEN, OPENING, OPEN_SPEED, 1,
         "Opening.wav"},
        {"all doors close closes", true, true, OPEN, Control::ALL_DOORS_CLOSE, CLOSING, -CLOSE_SPEED, 0,
         "Closing.wav"},
        {"the back door's button", true, true, CLOSED, Control::DOOR_2, CLOSED, UNCHANGED, 0, nullptr},
        {"nothing pressed", true, true, CLOSED, NONE, CLOSED, UNCHANGED, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Door& door = MakeDoor();
        m_pBus->m_bPlayerInside = c.bInside;
        m_pressure.m_value = c.bAir ? 10.0f : 0.0f;
        Place(door, c.before);
        const float fSpeedBefore = door.GetControl()->GetSpeed();
        // Drops whatever was heard during the set-up, so that the list below holds this frame's
        // sounds alone.
        TakeSounds();

        Frame(door, c.picked);
        EXPECT_EQ(door.m_iState, c.after);
        const float fExpectedSpeed = c.speed == UNCHANGED ? fSpeedBefore : c.speed;
        EXPECT_FLOAT_EQ(door.GetControl()->GetSpeed(), fExpectedSpeed);
        EXPECT_EQ(m_pBus->GetControlState(Control::DOOR_1), c.lamp);
        EXPECT_EQ(TakeSounds(), c.sound ? Strings{c.sound} : Strings{});
        // A changed state is the sign that a command was carried out. It costs air once, 10 to
        // 9.5, and only when there was air; refused commands cost nothing and an empty system
        // stays at 0.
        const bool bCommanded = c.after != c.before;
        EXPECT_FLOAT_EQ(m_pressure.m_value, bCommanded && c.bAir ? 9.5f : c.bAir ? 10.0f : 0.0f);
    }
}

// The door's sound comes from the door all the while it plays, wherever the bus has gone since.
TEST_F(VehicleDoorComponentTest, ItsSoundGoesWithTheDoorAsTheBusMoves)
{
    Door& door = MakeDoor();
    // The bus owns the door from here on and m_pDoor is empty, so the fixture's BoxFlags must not
    // be used any more. The reference stays valid because only the ownership moves, not the door.
    m_pBus->m_Components.push_back(std::move(m_pDoor)); // stepped by the bus's think from now on
    TakeSounds();
    door.Open();
    ASSERT_EQ(VSoundManager::Instance().GetInstanceCount(), 1);
    const VSmartPtr<VSoundObject> spSound = VSoundManager::Instance().GetInstance(0);
    const VisObject3D_cl* pNode = m_pBus->FindNode("doorFront");
    ASSERT_NE(pNode, nullptr);
    for (float x : {1000.0f, 2500.0f}) {
        SCOPED_TRACE(x);
        m_pBus->SetPosition(x, 300.0f, 0.0f);
        NextFrame();
        m_pBus->ThinkFunction();
        ASSERT_TRUE(spSound->IsPlaying());
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(spSound->GetPosition()[i], pNode->GetPosition()[i]);
        // Comparing the sound with the node is not enough, as both might have stayed behind. This
        // ties them to the bus: at 1000 the door is at 1500, at 2500 it is at 3000.
        EXPECT_FLOAT_EQ(spSound->GetPosition()[0], x + FRONT_DOOR_AT[0]);
    }
}

TEST_F(VehicleDoorComponentTest, ADoorOpensOverItsAnimationAndItsBoxGivesWayPastHalfOpen)
{
    Door& door = MakeDoor();
    m_pBus->m_bPlayerInside = true;
    ASSERT_TRUE(door.IsMovable());
    ASSERT_GE(door.GetCollisionShape(), 0);
    // The door's box has to be in the same collision group as the body, whose first shape stands
    // for it here.
    EXPECT_EQ(m_pBus->GetActor()->GetShapeGroup(door.GetCollisionShape()),
              m_pBus->GetActor()->GetShapeGroup(0));
    EXPECT_EQ(BoxFlags() & BOX_OFF, 0u);

    Frame(door, Control::DOOR_1);
    EXPECT_EQ(m_pBus->GetControlState(Control::DOOR_1_DISPLAY), 1);
    const int iFrames = RunUntilStopped(door);
    // The animation lasts 1.5 s, so at speed 1.2 the door takes 1.25 s. The margin of two frames
    // covers the step already made in the frame of the press, which is not in the count, and the
    // rounding to whole frames.
    EXPECT_NEAR(iFrames * FRAME_TIME, 1.5f / OPEN_SPEED, 2 * FRAME_TIME);
    EXPECT_EQ(door.m_iState, Door::STATE_OPEN);
    EXPECT_FLOAT_EQ(door.GetPosition(), 1.0f);
    EXPECT_EQ(BoxFlags() & BOX_OFF, BOX_OFF);

    Frame(door, Control::DOOR_1);
    EXPECT_EQ(door.m_iState, Door::STATE_CLOSING);
    // The button's lamp goes out with the command to close, but this one on the display stays lit
    // until the door has really shut.
    EXPECT_EQ(m_pBus->GetControlState(Control::DOOR_1_DISPLAY), 1); // until it is closed
    RunUntilStopped(door);
    EXPECT_EQ(door.m_iState, Door::STATE_CLOSED);
    EXPECT_FLOAT_EQ(door.GetPosition(), 0.0f);
    EXPECT_EQ(BoxFlags() & BOX_OFF, 0u);
    EXPECT_EQ(m_pBus->GetControlState(Control::DOOR_1_DISPLAY), 0);
}

TEST_F(VehicleDoorComponentTest, WithoutAirAPushedDoorHaltsAfterALittleAndGoesOnWhenTheAirIsBack)
{
    Door& door = MakeDoor();
    // Without air only a push from outside moves the door, so this test relies on the player not
    // being inside the bus that MakeDoor gives.
    m_pressure.m_value = 0.0f;
    Frame(door, Control::DOOR_1);
    RunUntilStopped(door);
    // The animation has stopped, yet the state is still opening. That is what lets the door tell a
    // halt halfway from an arrival and carry on later.
    EXPECT_EQ(door.m_iState, Door::STATE_OPENING);
    EXPECT_GT(door.GetPosition(), 0.02f);
    EXPECT_LT(door.GetPosition(), 0.1f);
    const float fHalted = door.GetPosition();
    // Further frames without air must not let the door creep on, which a restart and halt in every
    // frame would do.
    for (int i = 0; i < 5; ++i)
        Frame(door);
    EXPECT_FLOAT_EQ(door.GetPosition(), fHalted);

    m_pressure.m_value = 10.0f;
    // Nothing is pressed: the returning air alone sets the door going. This frame has to come
    // first, because RunUntilStopped counts only while the animation plays and would otherwise
    // give up after a single frame.
    Frame(door);
    RunUntilStopped(door);
    EXPECT_EQ(door.m_iState, Door::STATE_OPEN);
}

TEST_F(VehicleDoorComponentTest, APlayerOnFootWorksADoorOnlyWithinReach)
{
    Player player;
    const float at[3] = {0, 0, 0};
    player.m_pCharacter = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
    GameManager::Instance().m_pPlayer = &player;
    // The reach is measured on the ground plane and ends just short of 100: 60 and 60 make about
    // 84.9 and 99 is still inside, while exactly 100 is out. The height of 500 in the second case
    // changes nothing.
    const struct
    {
        float dx, dy, dz;
        int after;
    } cases[] = {
        {60, -60, 0, Door::STATE_OPENING},  // 85 away
        {0, -99, 500, Door::STATE_OPENING}, // height does not count
        {0, -100, 0, Door::STATE_CLOSED},   // out of reach
        {150, 0, 0, Door::STATE_CLOSED},
    };
    for (const auto& c : cases) {
        Door& door = MakeDoor();
        const float* pDoorAt = m_pBus->FindNode("doorFront")->GetPosition();
        player.m_pCharacter->SetPosition(pDoorAt[0] + c.dx, pDoorAt[1] + c.dy, pDoorAt[2] + c.dz);
        Frame(door, Control::DOOR_1);
        EXPECT_EQ(door.m_iState, c.after) << c.dx << ", " << c.dy;
    }
}

TEST_F(VehicleDoorComponentTest, ADoorWithoutItsAnimationWithoutANodeOrWithoutAGroupNeverMoves)
{
    const struct
    {
        const char* what;
        const char* model;
        const char* node;
        int group;
    } cases[] = {
        {"a model without open", "Models\\Box.model", "doorFront", VehicleDoorData::GROUP_FRONT},
        {"no node of that name", DOOR_MODEL, "doorMiddle", VehicleDoorData::GROUP_FRONT},
        {"group 0", DOOR_MODEL, "doorFront", VehicleDoorData::GROUP_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is changed before MakeDoor, so that the door is made and set up with this
        // case's name and group.
        m_front.name = c.node;
        m_front.group = c.group;
        Door& door = MakeDoor(c.model);
        m_pBus->m_bPlayerInside = true;
        Frame(door, Control::DOOR_1);
        Frame(door, Control::ALL_DOORS_OPEN);
        // A door without a group may still have its node and animation and so be movable; it
        // merely answers to no button. The checks inside are for doors that cannot move at all.
        if (!door.IsMovable()) {
            // Calling it directly passes by the buttons and shows that the command itself does
            // nothing. No box was added either, so the body keeps its two shapes.
            door.Open();
            EXPECT_EQ(door.GetCollisionShape(), -1);
            EXPECT_EQ(m_pBus->GetActor()->GetShapeCount(), 2);
        }
        EXPECT_EQ(door.m_iState, Door::STATE_CLOSED);
        EXPECT_EQ(m_pBus->GetControlState(Control::DOOR_1), 0);
        EXPECT_TRUE(TakeSounds().empty());
    }
}

TEST_F(VehicleDoorComponentTest, OpeningSwitchesTheStopRequestOffUnlessTheDriverLacksAir)
{
    // The third case is the exception: a driver without air cannot open the door, so the
    // passengers' request has to stay. Pushed open from outside without air, the door does clear
    // it.
    const struct
    {
        bool bAir, bInside, bRequestAfter;
    } cases[] = {{true, true, false}, {false, false, false}, {false, true, true}};
    for (const auto& c : cases) {
        Door& door = MakeDoor();
        m_pBus->m_bPlayerInside = c.bInside;
        m_pressure.m_value = c.bAir ? 10.0f : 0.0f;
        m_pBus->SetStopRequest(true);
        door.Open();
        EXPECT_EQ(m_pBus->m_bStopRequest, c.bRequestAfter) << c.bAir << c.bInside;
    }
}

TEST_F(VehicleDoorComponentTest, EveryFrameTheVehicleLosesVisibilityBitFour)
{
    Door& door = MakeDoor();
    m_pBus->SetVisibleBitmask(0x17);
    Frame(door);
    // The bit meant is the one with the value 4: 0x17 is 10111 in binary and 0x13 is 10011. The
    // others have to come through untouched.
    EXPECT_EQ(m_pBus->GetVisibleBitmask(), 0x13u);
}

TEST_F(VehicleDoorComponentTest, TheNodeIsRemovedWithTheDoorOnlyWhileTheWorldIsAlive)
{
    GameManager& game = GameManager::Instance();
    // The flag belongs to the one game manager that all tests share, so its old value is put back
    // at the end.
    const bool bWasRunning = game.m_bGameRunning;
    for (bool bAlive : {true, false}) {
        game.m_bGameRunning = bAlive;
        MakeDoor();
        // A handle reads as null once its entity has been removed, so it can be asked after the
        // door is gone, when a plain pointer to the node might no longer be valid.
        const VisEntityHandle node(static_cast<VisBaseEntity_cl*>(m_pBus->FindNode("doorFront")));
        m_pDoor.reset();
        EXPECT_EQ(node.Get() == nullptr, bAlive) << bAlive;
    }
    game.m_bGameRunning = bWasRunning;
}

} // namespace
