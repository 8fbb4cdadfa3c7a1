/*
 * Flies a SpectatorCamera through simulated frames and checks its position, angles and speed, and
 * that the render camera follows. Held keys come from the shared keyboard device, while mouse and
 * wheel movement is passed to Frame as its input. The keyboard and the interface manager outlive a
 * single frame, so tests put keys and the menu flag back after using them.
 */
#include "CameraFixture.h"

#include "engine/base/VInputCodes.h"
#include "game/core/camera/SpectatorCamera.h"

namespace {

class SpectatorCameraTest : public CameraFixture
{
protected:
    // Lets go of the movement keys even if a test ended with one down, as the conversation test
    // does with W; the keyboard is shared, so the key would stay pressed.
    void TearDown() override
    {
        for (int key : {VKEY_W, VKEY_S, VKEY_A, VKEY_D})
            Devices().GetKeyboard().SetKeyDown(key, false);
        CameraFixture::TearDown();
    }

    SpectatorCamera m_camera;
};

TEST_F(SpectatorCameraTest, TheKeysFlyItAlongItsOwnAxesAtItsSpeed)
{
    // Facing +y: forward is +y and its side axis (to the left) is -x.
    const float step = 600.0f / 60.0f;
    // At 600 units a second one frame covers 10 units. Two keys add up without being scaled down:
    // W with A moves 10 along both axes, about 14.1 in all.
    const struct
    {
        const char* name;
        std::vector<int> keys;
        float dx, dy;
    } cases[] = {
        {"W", {VKEY_W}, 0, step},
        {"S", {VKEY_S}, 0, -step},
        {"A", {VKEY_A}, -step, 0},
        {"D", {VKEY_D}, step, 0},
        {"W and A", {VKEY_W, VKEY_A}, -step, step},
        {"W wins over S", {VKEY_W, VKEY_S}, 0, step},
        {"no key", {}, 0, 0},
    };
    m_camera.m_fSpeed = 600.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float start[3] = {1000, 1000, 500};
        m_camera.SetPosition(start);
        m_camera.m_fYawOffset = 90.0f;
        Frame(m_camera); // faces +y from here on
        // Put back to the start so that only the frame with the keys down is measured.
        m_camera.SetPosition(start);
        for (int key : c.keys)
            Devices().GetKeyboard().SetKeyDown(key, true);
        Frame(m_camera);
        for (int key : c.keys)
            Devices().GetKeyboard().SetKeyDown(key, false);
        ExpectPosition(m_camera, 1000 + c.dx, 1000 + c.dy, 500, 1e-2f);
        ExpectRenderCameraAt(m_camera);
    }
}

TEST_F(SpectatorCameraTest, TheWheelSetsTheSpeedWithinItsLimits)
{
    EXPECT_FLOAT_EQ(m_camera.m_fSpeed, 500.0f);
    // The rows build on each other, so their order matters. The speed drops by 1000 for each unit
    // of wheel: 500 becomes 2000 at -1.5, then 1000 at 1. The next two run far past either end and
    // stop at the limits, and a still wheel changes nothing.
    const struct
    {
        float wheel, expected;
    } cases[] = {{-1.5f, 2000.0f},
                 {1.0f, 1000.0f},
                 {10.0f, SpectatorCamera::MIN_SPEED},
                 {-1000.0f, SpectatorCamera::MAX_SPEED},
                 {0.0f, SpectatorCamera::MAX_SPEED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wheel);
        Frame(m_camera, {0, 0, c.wheel});
        EXPECT_FLOAT_EQ(m_camera.m_fSpeed, c.expected);
    }
}

TEST_F(SpectatorCameraTest, TheMouseTurnsItAndPitchStopsShortOfStraightUpOrDown)
{
    Frame(m_camera, {30, 20, 0});
    EXPECT_FLOAT_EQ(m_camera.m_fYawOffset, 30.0f);
    EXPECT_FLOAT_EQ(m_camera.m_fPitchOffset, 20.0f);
    EXPECT_NEAR(Yaw(m_camera.GetEntity()), 30.0f, 1e-3f);
    EXPECT_NEAR(Pitch(m_camera.GetEntity()), 20.0f, 1e-3f);
    // The offset is clamped where it is kept: 20 + 500 stops at 89, and the next turn starts from
    // there.
    Frame(m_camera, {0, 500, 0});
    EXPECT_FLOAT_EQ(m_camera.m_fPitchOffset, 89.0f);
    Frame(m_camera, {0, -1000, 0});
    EXPECT_FLOAT_EQ(m_camera.m_fPitchOffset, -89.0f);
    EXPECT_TRUE(RenderContext().GetCameraRotation().IsNear(m_camera.GetEntity()->GetRotationMatrix()));
}

TEST_F(SpectatorCameraTest, AnOpenMenuSilencesTheMouseAndWheel)
{
    // The flag covers this one frame and is cleared before the checks, so a failing check cannot
    // leave the menu open.
    InterfaceManager::Instance().m_bMenuOpen = true;
    Frame(m_camera, {30, -20, -3});
    InterfaceManager::Instance().m_bMenuOpen = false;
    EXPECT_EQ(m_camera.m_fYawOffset, 0.0f);
    EXPECT_EQ(m_camera.m_fPitchOffset, 0.0f);
    EXPECT_EQ(m_camera.m_fSpeed, 500.0f);
}

TEST_F(SpectatorCameraTest, ItKeepsFlyingThroughAConversation)
{
    ConversationManager::Instance().m_iCurrentConversation = 1;
    Devices().GetKeyboard().SetKeyDown(VKEY_W, true);
    Frame(m_camera);
    // Without any turn the camera faces +x, so one frame at the default 500 moves it about 8.33
    // that way.
    ExpectPosition(m_camera, 500.0f / 60.0f, 0, 0, 1e-3f);
}

} // namespace
