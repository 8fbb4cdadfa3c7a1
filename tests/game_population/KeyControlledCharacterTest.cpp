// The player on foot in a running game without a world: the movement keys choose his animation
// (walk, run, backwards, each with the lamp the lamp key switches), a pick-up plays to its end
// first, the turn keys and the mouse turn him unless the camera has the mouse, and his head bone
// carries the camera's matrix and the sunglasses.
#include "game/population/KeyControlledCharacter.h"
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/base/VMouse.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VTransitionStateMachine.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "game/core/camera/Camera.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/input/InputManager.h"
#include "game/gameplay/Sunglass.h"
#include "game/population/BoneAttachedEntity.h"
#include "game/population/Player.h"
#include "support/GameFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace {

// Each test gets a running game and one character created straight through the entity manager. He
// is not yet the player object's character; the test that needs that link sets it and clears it
// again itself.
class KeyControlledCharacterTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartGameWithoutSpawns();
        const float at[3] = {0, 0, 0};
        // The cast is unchecked, so the type name has to be the one that creates a
        // KeyControlledCharacter. The model file carries its extension, while the name in the
        // property string goes without it.
        m_pCharacter = static_cast<KeyControlledCharacter*>(VisEntityManager::Instance().CreateEntity(
            KeyControlledCharacter::s_Type.m_szName, at, "Models\\Characters\\Player\\Player.MODEL",
            "m_szModelName = Models\\Characters\\Player\\Player"));
    }
    void TearDown() override
    {
        ReleaseKeys();
        GameFixture::TearDown();
    }
    static VKeyboard& Keyboard() { return VInputDeviceManager::Instance().GetKeyboard(); }
    // The list has to hold every key a test here presses, since a key left out would stay down
    // into the following frames.
    static void ReleaseKeys()
    {
        for (int key : {VKEY_W, VKEY_S, VKEY_A, VKEY_D, VKEY_L, VKEY_LSHIFT})
            Keyboard().SetKeyDown(key, false);
    }
    // A frame with these keys down (and every other movement key up).
    void Frame(const std::vector<int>& keys)
    {
        // Releasing and pressing again happens with no frame in between, so a key named in two
        // calls running stays held as far as the game sees. A key left out is up for a whole
        // frame, and pressing it later counts as a new press.
        ReleaseKeys();
        for (int key : keys)
            Keyboard().SetKeyDown(key, true);
        Run();
    }
    std::string State() const { return m_pCharacter->GetStateMachine()->GetStateName(); }
    float Yaw() const
    {
        float euler[3];
        m_pCharacter->GetOrientation(euler);
        return euler[0];
    }

    KeyControlledCharacter* m_pCharacter = nullptr;
};

TEST_F(KeyControlledCharacterTest, TheMovementKeysChooseHisAnimationAndTheLampKeySwitchesTheLamp)
{
    const struct
    {
        std::vector<int> keys;
        bool lamp;
        const char* szState;
    } cases[] = {
        {{}, false, "Idle"},
        {{VKEY_W}, false, "Walk"},
        {{VKEY_W, VKEY_LSHIFT}, false, "Run_Busdriver"},
        {{VKEY_S}, false, "Walk_Backwards"},
        {{VKEY_W, VKEY_S}, false, "Walk"}, // forward wins
        {{}, true, "Idle_Lamp"},
        {{VKEY_W}, true, "Walk_Lamp"},
        {{VKEY_W, VKEY_LSHIFT}, true, "Run_Lamp_Busdriver"},
        {{VKEY_S}, true, "Walk_Lamp_Backwards"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szState);
        // Every row starts from standing, with or without the lamp, so none depends on the
        // animation or the lamp the row before left behind.
        c.lamp ? m_pCharacter->PlayIdleLamp() : m_pCharacter->PlayIdle();
        Frame(c.keys);
        EXPECT_EQ(State(), c.szState);
        EXPECT_EQ(m_pCharacter->m_iHeldItem == AnimatedCharacter_cl::ITEM_LAMP, c.lamp);
    }
    // Each press switches the lamp, walking or standing.
    m_pCharacter->PlayIdle();
    Frame({VKEY_W});
    Frame({VKEY_W, VKEY_L});
    EXPECT_EQ(State(), "Walk_Lamp");
    ASSERT_NE(m_pCharacter->GetLampLight(), nullptr);
    // The lamp key is up again here while he still walks: the lamp has to follow the press, not
    // the key being held.
    Frame({VKEY_W});
    EXPECT_EQ(State(), "Walk_Lamp") << "the lamp did not stay on";
    Frame({});
    // The lamp key has been up for two frames, so this is a second press, and it comes from
    // standing where the first came while walking.
    Frame({VKEY_W, VKEY_L});
    Frame({VKEY_W});
    EXPECT_EQ(State(), "Walk");
    EXPECT_EQ(m_pCharacter->GetLampLight(), nullptr);
}

TEST_F(KeyControlledCharacterTest, APickupPlaysToItsEndBeforeTheKeysWalkHimAndTheSelectionPoseHoldsHim)
{
    using Play = bool (AnimatedCharacter_cl::*)();
    // Pointers to members let one loop put all three sequences through the same checks.
    const Play plays[] = {&AnimatedCharacter_cl::PlayPickup, &AnimatedCharacter_cl::PlayTake,
                          &AnimatedCharacter_cl::PlayDrink};
    KeyControlledCharacter& character = *m_pCharacter;
    for (const Play play : plays) {
        character.PlayIdle();
        (character.*play)();
        const std::string started = State();
        int frames = 0;
        // The walk key is down in every frame, so he is tempted to walk throughout. The count
        // stops at 600, which keeps a sequence that never ends from hanging the test and lets the
        // check below tell that case apart.
        for (; State() == started && frames < 600; ++frames)
            Frame({VKEY_W});
        SCOPED_TRACE(started);
        EXPECT_GT(frames, 60) << "the keys cut it short";
        EXPECT_LT(frames, 600) << "it never ended";
        // Although the walk key was held to the last, the sequence gives way to standing first;
        // only the next frame's key makes him walk.
        EXPECT_EQ(State(), "Idle");
        Frame({VKEY_W});
        EXPECT_EQ(State(), "Walk");
    }
    m_pCharacter->PlayIdle();
    m_pCharacter->m_bSelectionPose = true;
    Frame({VKEY_W});
    EXPECT_EQ(State(), "Idle");
}

TEST_F(KeyControlledCharacterTest, TheTurnKeysAndTheMouseTurnHimUnlessTheCameraHasTheMouse)
{
    // The game without a world reads no settings: the shipped sensitivity.
    const float saved = InputManager::Instance().mouseSensitivityX;
    // Both the input manager and the local take the value 10, so a turn key is worth 0.05 * 10 =
    // 0.5 degrees a frame, and the two frames below 1 degree.
    const float sensitivity = InputManager::Instance().mouseSensitivityX = 10.0f;
    float yaw = Yaw();
    Frame({VKEY_A});
    Frame({VKEY_A});
    // The remainder folds the difference into -180 to 180, so a turn from 359.5 to 0.5 counts as 1
    // degree and not as -359.
    EXPECT_NEAR(std::remainder(Yaw() - yaw, 360.0f), 2 * 0.05f * sensitivity, 1e-3f);
    yaw = Yaw();
    Frame({VKEY_D});
    EXPECT_NEAR(std::remainder(Yaw() - yaw, 360.0f), -0.05f * sensitivity, 1e-3f);
    // The mouse turns him by its own movement, and the turn keys add nothing to it.
    VMouse& mouse = VInputDeviceManager::Instance().GetMouse();
    yaw = Yaw();
    mouse.AddMotion(3.0f, 0.0f);
    Frame({VKEY_A});
    const float turned = std::remainder(Yaw() - yaw, 360.0f);
    // One frame of the key alone would give 0.5 degrees; asking for more than 1 shows that the
    // mouse did the turning.
    EXPECT_GT(turned, 2 * 0.05f * sensitivity) << "the mouse did not turn him";

    // A camera that has the mouse for itself leaves him be.
    Player& player = *GameManager::Instance().m_pPlayer;
    player.m_pCharacter = m_pCharacter;
    player.SetCameraMode(Player::CAMERA_ON_FOOT, PlayerCamera::VIEW_OUTSIDE, true);
    ASSERT_NE(GameManager::Instance().m_pActiveCamera, nullptr);
    // With the flag set, the same mouse movement and the same key as above must leave his yaw as
    // it was.
    GameManager::Instance().m_pActiveCamera->m_iFlags |= Camera::FLAG_YIELD;
    yaw = Yaw();
    mouse.AddMotion(3.0f, 0.0f);
    Frame({VKEY_A});
    EXPECT_FLOAT_EQ(Yaw(), yaw);
    // The flag, the player's link and the sensitivity are held outside the test's own objects, so
    // they are put back here.
    GameManager::Instance().m_pActiveCamera->m_iFlags &= ~Camera::FLAG_YIELD;
    player.m_pCharacter = nullptr;
    InputManager::Instance().mouseSensitivityX = saved;
}

TEST_F(KeyControlledCharacterTest, HisHeadBoneGivesTheCamerasMatrixAndWearsTheSunglasses)
{
    // A place off the origin and a facing along +y make a matrix that left out his position or his
    // turn fail the checks below.
    const float at[3] = {500, 200, 0}, north[3] = {0, 1, 0};
    m_pCharacter->SetPositionAndDirection(north, at);
    Run();
    ASSERT_GE(m_pCharacter->m_iHeadBone, 0);
    glm::vec3 head;
    glm::quat turn;
    ASSERT_TRUE(m_pCharacter->GetBoneWorldTransform(m_pCharacter->m_iHeadBone, head, turn));
    const glm::mat4 matrix = m_pCharacter->GetHeadBoneMatrix();
    // The fourth column of a glm matrix is its translation, which has to agree with the bone's
    // position got by the separate call above.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(matrix[3][i], head[i], 1e-3f) << i;
    // The head faces as he does: its forward axis is his.
    const glm::vec3 forward(matrix[0]);
    // The first column is the head's forward axis; as he faces +y, its y part is close to 1.
    EXPECT_NEAR(forward.y, 1.0f, 1e-3f);
    EXPECT_GT(head.z - m_pCharacter->GetPosition()[2], 140.0f);

    Sunglass pair;
    pair.model = "Models\\Sunglasses\\Aviator.model";
    m_pCharacter->AttachSunglasses(&pair);
    auto* pGlasses = dynamic_cast<BoneAttachedEntity*>(m_pCharacter->GetSunglasses());
    ASSERT_NE(pGlasses, nullptr);
    EXPECT_EQ(pGlasses->m_iBone, m_pCharacter->m_iHeadBone);
    EXPECT_EQ(pGlasses->GetParent(), m_pCharacter);
    EXPECT_STREQ(pGlasses->GetModelFile(), "Models\\Sunglasses\\Aviator.model");
    EXPECT_FALSE(pGlasses->GetMesh()->IsPlaceholder());
    Run();
    // The head's position was read before this frame; he has been given nothing to do since, and
    // the 25 units leave room for the glasses' offset and small movements of the pose.
    EXPECT_LT(glm::distance(PositionOf(*pGlasses), head), 25.0f) << "not on his head";
    // Another pair takes the place of the first; none takes them off.
    pair.model = "Models\\Sunglasses\\Sport.model";
    m_pCharacter->AttachSunglasses(&pair);
    EXPECT_STREQ(m_pCharacter->GetSunglasses()->GetModelFile(), "Models\\Sunglasses\\Sport.model");
    m_pCharacter->AttachSunglasses(nullptr);
    EXPECT_EQ(m_pCharacter->GetSunglasses(), nullptr);
    Run();
    // Counted last, so that a warning from any step above, the change of glasses included, fails
    // the test.
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

} // namespace
