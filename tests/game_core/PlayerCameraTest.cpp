/*
 * Runs the on-foot camera frame by frame and compares its position, angles and the character's
 * visibility mask with values worked out by hand. Each Frame takes one CameraInput of mouse and
 * wheel movement, updates the camera from its character, and normally passes the result to the
 * render camera. The outside view zooms, pulls in before walls and turns with the mouse; first
 * person sits at the eyes and ignores walls. Yielding, a running conversation or a lost character
 * each hold the view where it was.
 */
#include "CameraFixture.h"

#include "game/core/camera/PlayerCamera.h"

namespace {

// Looking level along +x from the origin, the outside camera stands at (-distance, 0, kHeight).
constexpr float kMin = 120.0f, kMax = 300.0f, kHeight = 170.0f;

// The player on foot at the origin, facing +x, with the camera as the player object builds it.
class PlayerCameraTest : public CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        m_pCharacter = CreateEntity(0, 0, 0);
        GivePlayerCharacter(m_pCharacter);
        m_camera.SetTarget(m_pCharacter);
        m_camera.minDistance = kMin;
        m_camera.m_fDistance = kMin;
        m_camera.maxDistance = kMax;
        m_camera.m_fHeightOffset = kHeight;
        m_camera.SetView(PlayerCamera::VIEW_OUTSIDE);
    }
    // Wheel steps of one zoom-speed unit each.
    static CameraInput Wheel(float units) { return {0, 0, units / 1000.0f}; }

    VisBaseEntity_cl* m_pCharacter = nullptr;
    PlayerCamera m_camera;
};

TEST_F(PlayerCameraTest, TheOutsideViewSitsBehindAndAboveTheCharacter)
{
    Frame(m_camera);
    ExpectPosition(m_camera, -kMin, 0, kHeight);
    EXPECT_NEAR(Yaw(m_camera.GetEntity()), 0.0f, 1e-3f);
    EXPECT_EQ(m_pCharacter->GetVisibleBitmask(), PlayerCamera::OUTSIDE_VISIBLE);
    EXPECT_TRUE(m_camera.m_iFlags & Camera::FLAG_PULL_IN);
    ExpectRenderCameraAt(m_camera);
}

TEST_F(PlayerCameraTest, ItFollowsTheCharacterAsItWalksAndTurns)
{
    Frame(m_camera);
    m_pCharacter->SetPosition(1000, 500, 20);
    m_pCharacter->SetOrientation(90, 0, 0);
    Frame(m_camera);
    // A yaw of 90 faces +y, so behind the character is towards -y: 500 - 120 = 380, at height 20 +
    // 170 = 190.
    ExpectPosition(m_camera, 1000, 500 - kMin, 20 + kHeight);
    EXPECT_NEAR(Yaw(m_camera.GetEntity()), 90.0f, 1e-3f);
    ExpectRenderCameraAt(m_camera);
}

TEST_F(PlayerCameraTest, ItPullsInBeforeAWallBetweenItAndTheCharacter)
{
    const struct
    {
        const char* name;
        // The box is given by its centre and half sizes. For a face at 90 the centre lies at -100
        // with half depth 10, so the near face is at -90 and the camera stops PULL_IN_MARGIN in
        // front of it.
        float wallFace; // distance of the wall's near face behind the pivot
        float expectedDistance;
        bool characterShown;
    } cases[] = {
        {"wall beyond the camera", 200, kMin, true},
        {"wall between", 90, 90 - Camera::PULL_IN_MARGIN, true},
        {"wall close behind the head", 40, 40 - Camera::PULL_IN_MARGIN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int wall = AddBox(-c.wallFace - 10, 0, kHeight, 10, 100, 300);
        Frame(m_camera);
        ExpectPosition(m_camera, -c.expectedDistance, 0, kHeight, 0.2f);
        // Only the main view's bit is tested, since hiding the character from this camera need not
        // clear the other bits of the mask.
        EXPECT_EQ((m_pCharacter->GetVisibleBitmask() & Camera::MAIN_VIEW_BIT) != 0, c.characterShown);
        ExpectRenderCameraAt(m_camera);
        // Each case must meet its own wall only; one left standing would decide the later cases
        // too.
        vPhysXModule::Instance().RemoveStaticBox(wall);
    }
}

TEST_F(PlayerCameraTest, ItPullsInWhereverTheCharacterHasWalked)
{
    m_pCharacter->SetPosition(5000, 0, 0);
    // The near face is at 5000 - 60 = 4940. A search for walls that stayed around the origin would
    // miss it.
    AddBox(5000 - 70, 0, kHeight, 10, 100, 300);
    Frame(m_camera);
    ExpectPosition(m_camera, 5000 - 60 + Camera::PULL_IN_MARGIN, 0, kHeight, 0.2f);
}

TEST_F(PlayerCameraTest, ScrollingInPastMinDistanceEntersFirstPersonAndScrollingOutLeavesIt)
{
    // The wheel value is scaled by 1000, so this asks for 120 - 50 = 70, which is below
    // minDistance. The view switches and the stored distance stays at kMin, ready for the way
    // back.
    Frame(m_camera, Wheel(-50));
    EXPECT_EQ(m_camera.GetView(), PlayerCamera::VIEW_FIRST_PERSON);
    EXPECT_EQ(m_pCharacter->GetVisibleBitmask(), PlayerCamera::FIRST_PERSON_VISIBLE);
    EXPECT_FALSE(m_camera.m_iFlags & Camera::FLAG_PULL_IN);
    EXPECT_FLOAT_EQ(m_camera.m_fDistance, kMin);
    {
        SCOPED_TRACE("at the eyes, one unit along the view");
        ExpectPosition(m_camera, 1, 0, kHeight);
    }

    // Leaving first person uses up the whole scroll: the distance is 120, not 120 + 80 = 200.
    Frame(m_camera, Wheel(80));
    EXPECT_EQ(m_camera.GetView(), PlayerCamera::VIEW_OUTSIDE);
    EXPECT_FLOAT_EQ(m_camera.m_fDistance, kMin) << "back out at minDistance, not further";
    EXPECT_EQ(m_pCharacter->GetVisibleBitmask(), PlayerCamera::OUTSIDE_VISIBLE);
    ExpectPosition(m_camera, -kMin, 0, kHeight);
}

TEST_F(PlayerCameraTest, ZoomingOutStopsAtMaxDistance)
{
    Frame(m_camera, Wheel(100));
    EXPECT_FLOAT_EQ(m_camera.m_fDistance, kMin + 100);
    // Unclamped this would give 220 + 5000; it stops at 300.
    Frame(m_camera, Wheel(5000));
    EXPECT_FLOAT_EQ(m_camera.m_fDistance, kMax);
    ExpectPosition(m_camera, -kMax, 0, kHeight);
}

TEST_F(PlayerCameraTest, FirstPersonLooksThroughWallsWithoutPullingIn)
{
    m_camera.SetView(PlayerCamera::VIEW_FIRST_PERSON);
    // The boxes fill x from -70 to -10 and from 10 to 70, leaving the eyes in a narrow gap. Any
    // pulling in would show as a shift from x = 1.
    AddBox(-40, 0, kHeight, 30, 100, 300);
    AddBox(40, 0, kHeight, 30, 100, 300);
    Frame(m_camera);
    ExpectPosition(m_camera, 1, 0, kHeight);
    EXPECT_EQ(m_pCharacter->GetVisibleBitmask(), PlayerCamera::FIRST_PERSON_VISIBLE);
}

TEST_F(PlayerCameraTest, TheMouseTurnsTheOutsideViewOnlyWhileTheRightButtonIsHeldInGame)
{
    const struct
    {
        const char* name;
        int view;
        int button;
        int inputMode;
        bool freeLook;
    } cases[] = {
        {"outside, button held", PlayerCamera::VIEW_OUTSIDE, 1, InputManager::INPUT_MODE_GAME, true},
        {"outside, button up", PlayerCamera::VIEW_OUTSIDE, 0, InputManager::INPUT_MODE_GAME, false},
        {"outside, in a window", PlayerCamera::VIEW_OUTSIDE, 1, InputManager::INPUT_MODE_WINDOW, false},
        {"first person, button held", PlayerCamera::VIEW_FIRST_PERSON, 1, InputManager::INPUT_MODE_GAME,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_camera.SetView(c.view);
        // The offset is cleared so that a turn from an earlier case cannot pass for one made here.
        m_camera.m_fYawOffset = 0;
        Input().mouseButtonDown[1] = c.button;
        Input().inputMode = c.inputMode;
        Frame(m_camera, {-30, 0, 0});
        EXPECT_EQ(m_camera.IsFreeLook(), c.freeLook);
        // Moving the mouse by -30 adds +30 to the yaw, so the sign is reversed.
        EXPECT_FLOAT_EQ(m_camera.m_fYawOffset, c.freeLook ? 30.0f : 0.0f);
        if (c.freeLook) {
            EXPECT_NEAR(Yaw(m_camera.GetEntity()), 30.0f, 1e-3f);
            Input().mouseButtonDown[1] = 0;
            Frame(m_camera);
            EXPECT_FLOAT_EQ(m_camera.m_fYawOffset, 0.0f) << "letting go looks ahead again";
        }
    }
    Input().inputMode = InputManager::INPUT_MODE_GAME;
}

TEST_F(PlayerCameraTest, PitchStopsAtTheViewsLimit)
{
    // Within the limits a movement of 20 gives 20 degrees; beyond them it stops at 65 outside and
    // 85 in first person. At distance 120 a tilt of 65 degrees up lowers the camera by about 109
    // from 170, so it stays above the ground and the view's own limit decides.
    const struct
    {
        int view;
        float dy, expected;
    } cases[] = {{PlayerCamera::VIEW_OUTSIDE, -500, -65},
                 {PlayerCamera::VIEW_OUTSIDE, 500, 65},
                 {PlayerCamera::VIEW_OUTSIDE, 20, 20},
                 {PlayerCamera::VIEW_FIRST_PERSON, -500, -85},
                 {PlayerCamera::VIEW_FIRST_PERSON, 500, 85}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << ", dy " << c.dy);
        m_camera.SetView(c.view);
        m_camera.m_fPitchOffset = 0;
        Frame(m_camera, {0, c.dy, 0});
        EXPECT_FLOAT_EQ(m_camera.m_fPitchOffset, c.expected);
        EXPECT_NEAR(Pitch(m_camera.GetEntity()), c.expected, 1e-2f);
    }
}

TEST_F(PlayerCameraTest, AYieldingCameraNeitherZoomsNorMovesTheRenderCamera)
{
    Frame(m_camera);
    m_camera.m_iFlags |= Camera::FLAG_YIELD;
    m_pCharacter->SetPosition(100, 0, 0);
    Frame(m_camera, Wheel(100));
    EXPECT_FLOAT_EQ(m_camera.m_fDistance, kMin);
    // Had the camera followed the character to x = 100, the render camera would be at -20, or at
    // -120 with the zoom applied as well, so the distance is checked separately.
    EXPECT_FLOAT_EQ(RenderContext().GetCameraPosition()[0], -kMin);
    m_camera.SetView(PlayerCamera::VIEW_FIRST_PERSON);
    EXPECT_TRUE(m_camera.m_iFlags & Camera::FLAG_YIELD) << "a view change leaves the yield to its owner";
}

TEST_F(PlayerCameraTest, WithoutACharacterItKeepsItsPlace)
{
    Frame(m_camera);
    // From here on m_pCharacter must not be used by the test.
    VisEntityManager::Instance().RemoveEntity(m_pCharacter); // the player's handle reads null from now on
    Frame(m_camera, Wheel(100));
    ExpectPosition(m_camera, -kMin, 0, kHeight);
    ExpectRenderCameraAt(m_camera);
    m_camera.SetView(PlayerCamera::VIEW_FIRST_PERSON); // no character to hide: nothing to do
    Frame(m_camera);
    EXPECT_TRUE(IsFinite(m_camera));
}

TEST_F(PlayerCameraTest, ZeroDistancesGiveAFiniteView)
{
    // With no distance, pivot and camera coincide and there is no direction between them to
    // normalise. The wall brings the pull-in into play as well, and several frames let a bad value
    // carry over into the next one.
    m_camera.minDistance = m_camera.maxDistance = m_camera.m_fDistance = 0;
    AddBox(-50, 0, kHeight, 10, 100, 300);
    Frames(m_camera, 3, Wheel(10));
    EXPECT_TRUE(IsFinite(m_camera));
    Frames(m_camera, 3, Wheel(-10));
    EXPECT_TRUE(IsFinite(m_camera));
}

TEST_F(PlayerCameraTest, ItStandsStillWhileAConversationRuns)
{
    Frame(m_camera);
    ConversationManager::Instance().m_iCurrentConversation = 3;
    m_pCharacter->SetPosition(700, 0, 0);
    Frame(m_camera);
    // Following the character would have put the camera at 700 - 120 = 580.
    ExpectPosition(m_camera, -kMin, 0, kHeight);
}

} // namespace
