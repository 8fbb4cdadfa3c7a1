/*
 * Runs the game with a spectator camera swapped in as the active one and checks what a game frame
 * does to it. Each test calls StartWithCamera first, which loads a scene, replaces the camera and
 * holds W down, then steps frames with g_pGameApp->Run(). Movement is read from the main render
 * context rather than from the camera, so it has to travel the whole path.
 */
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/MessageManager.h"
#include "game/core/camera/SpectatorCamera.h"
#include "support/GameFixture.h"

namespace {

// The running game with a spectator camera as the active camera, flying forward.
class ActiveCameraTest : public GameFixture
{
protected:
    void StartWithCamera()
    {
        ProvideWorldScene();
        game().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
        ASSERT_TRUE(GameModule::Run());
        ASSERT_TRUE(GameModule::Run());
        ASSERT_TRUE(game().m_bGameRunning);
        // No character takes the camera over.
        g_pMessageManager->DeleteAllMessages();
        m_pCamera = new SpectatorCamera();
        m_pCamera->m_fSpeed = 600.0f;
        delete game().m_pActiveCamera; // the one the game started with
        game().m_pActiveCamera = m_pCamera;
        VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(VKEY_W, true);
    }
    void TearDown() override
    {
        // The keyboard belongs to a singleton, so a key left down would carry over into the next
        // test.
        VInputDeviceManager::Instance().GetKeyboard().SetKeyDown(VKEY_W, false);
        GameFixture::TearDown();
    }
    static float RenderX() { return VisRenderContext_cl::GetMainRenderContext().GetCameraPosition()[0]; }
    static GameManager& game() { return GameManager::Instance(); }

    SpectatorCamera* m_pCamera = nullptr;
};

TEST_F(ActiveCameraTest, TheGameMovesTheMainCameraThroughTheActiveCameraEachFrame)
{
    StartWithCamera();
    g_pGameApp->Run();
    const float first = RenderX();
    g_pGameApp->Run();
    // At 600 units a second, a 1/60 s frame covers 600 / 60 = 10 units. Comparing two frames makes
    // the starting position irrelevant.
    EXPECT_NEAR(RenderX() - first, 10.0f, 1e-3f);
}

TEST_F(ActiveCameraTest, APausedGameOrACameraHoldLeavesTheCameraStill)
{
    StartWithCamera();
    g_pGameApp->Run();
    const float held = RenderX();
    game().m_iFlags |= GameManager::FLAG_CAMERA_HOLD;
    g_pGameApp->Run();
    EXPECT_FLOAT_EQ(RenderX(), held);
    // Cleared before pausing, so the second check rests on the pause alone.
    game().m_iFlags &= ~GameManager::FLAG_CAMERA_HOLD;
    game().Pause(false);
    g_pGameApp->Run();
    EXPECT_FLOAT_EQ(RenderX(), held);
}

TEST_F(ActiveCameraTest, EndingTheGameTakesTheCameraAndItsEntityAway)
{
    StartWithCamera();
    g_pGameApp->Run();
    // Fetched while the camera still exists; after EndGame the pointer only serves as a key for
    // Contains.
    const VisBaseEntity_cl* pEntity = m_pCamera->GetEntity();
    ASSERT_TRUE(VisEntityManager::Instance().Contains(pEntity));
    game().EndGame();
    EXPECT_EQ(game().m_pActiveCamera, nullptr);
    EXPECT_FALSE(VisEntityManager::Instance().Contains(pEntity));
}

} // namespace
