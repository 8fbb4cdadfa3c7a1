// A new game played as a player starts it, one run call at a time: Escape skips the logos, the main
// menu starts the game, the menu closes so that the game reads its keys, Escape goes to the menu
// and back, no hint promises what the game does not do, and a spectator camera looks out
// from the start until the player's character is there.
#include "engine/base/VFourCC.h"
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/base/VMouse.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/MessageManager.h"
#include "game/core/camera/Camera.h"
#include "game/core/input/InputManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MainMenu.h"
#include "support/GameFixture.h"
#include "support/HeadlessDrawing.h"

#include <cmath>

namespace {

class NewGameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ProvideWorldScene();
        g_pGameApp->CreateLogoMasks();
    }
    void TearDown() override
    {
        Keyboard().SetKeyDown(VKEY_W, false);
        GameFixture::TearDown();
    }

    static VKeyboard& Keyboard() { return VInputDeviceManager::Instance().GetKeyboard(); }
    static GameManager& Game() { return GameManager::Instance(); }
    static InterfaceManager& UI() { return InterfaceManager::Instance(); }

    // From the logos through the main menu into a running game, and its first frame.
    void StartNewGame()
    {
        StartNewGameFromMenu();
        Run();
    }
    // The same before the player's character is there to carry the view.
    void StartNewGameWithoutCharacter()
    {
        StartNewGameFromMenu();
        g_pMessageManager->DeleteAllMessages();
        Run();
    }
    // The walk-forward action while W is held for a frame.
    static float ForwardWithW()
    {
        Keyboard().SetKeyDown(VKEY_W, true);
        Run();
        const float value =
            InputManager::Instance().GetActionValue(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD);
        Keyboard().SetKeyDown(VKEY_W, false);
        Run();
        return value;
    }
    // Steps in the menu that the held Escape opened: it lets go of Escape, then walks with W.
    void InMenuHoldW(VGUIScriptedDriver& player)
    {
        player.Wait(2)
            .Call([this](IVGUIContext&, VDialog&) {
                m_menuWasUp =
                    MainMenu::s_pInstance && UI().IsMenuOpen() && InterfaceManager::IsGUIContextActive();
                Keyboard().SetKeyDown(VKEY_ESCAPE, false);
                Keyboard().SetKeyDown(VKEY_W, true);
            })
            .Wait(2)
            .Call([this](IVGUIContext&, VDialog&) {
                m_walkInMenu =
                    InputManager::Instance().GetActionValue(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD);
                Keyboard().SetKeyDown(VKEY_W, false);
            });
    }
    bool m_menuWasUp = false;
    float m_walkInMenu = -1.0f;

    static void ExpectMenu(bool open)
    {
        EXPECT_EQ(MainMenu::s_pInstance != nullptr, open);
        EXPECT_EQ(UI().IsMenuOpen(), open);
        EXPECT_EQ(InterfaceManager::IsGUIContextActive(), open);
    }
    static const float* RenderCameraPosition()
    {
        return VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    }
};

TEST_F(NewGameTest, StartingFromTheMenuClosesItAndTheGameReadsItsKeys)
{
    VGUIScriptedDriver player;
    InMenuHoldW(player);
    player.Click("NEWGAME").Click("START_GAME");
    Press(VKEY_ESCAPE);
    for (int i = 0; i < 5 && !Game().m_bGameRunning; ++i)
        Run();
    Run();
    EXPECT_TRUE(m_menuWasUp);
    EXPECT_EQ(m_walkInMenu, 0.0f) << "the menu keeps the keys";
    EXPECT_TRUE(Game().m_bGameRunning);
    ExpectMenu(false);
    EXPECT_FALSE(UI().IsClosePending());
    EXPECT_EQ(ForwardWithW(), 1.0f);
}

TEST_F(NewGameTest, EscapeOpensTheMenuOverTheGameAndEscapeGoesBackToIt)
{
    StartNewGame();
    VGUIScriptedDriver player;
    InMenuHoldW(player);
    player.Key(VKEY_ESCAPE);
    Press(VKEY_ESCAPE);
    EXPECT_TRUE(m_menuWasUp);
    EXPECT_EQ(m_walkInMenu, 0.0f);
    ExpectMenu(false);
    EXPECT_TRUE(Game().m_bGameRunning);
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_FALSE(Game().m_iFlags & GameManager::FLAG_LOAD_REQUESTED) << "the same game goes on";
    EXPECT_EQ(ForwardWithW(), 1.0f);
}

TEST_F(NewGameTest, ANewGameDoesNotPromiseThatSleepingAtHomeSaves)
{
    // Nothing saves the game at home yet, so the strings' hint that it does stays unsaid.
    StartNewGame();
    const std::string hint = GameString("SaveInfo");
    ASSERT_FALSE(hint.empty());
    int framesAfterThePicture = 0;
    bool painted = false;
    for (int i = 0; i < 600 && framesAfterThePicture < 60; ++i) {
        Run();
        painted |= DrewText(hint);
        framesAfterThePicture += !g_pGameApp->m_spLoadingPicture;
    }
    EXPECT_EQ(framesAfterThePicture, 60) << "the loading picture never went";
    EXPECT_FALSE(painted) << "\"" << hint << "\" painted";
}

TEST_F(NewGameTest, ASpectatorCameraLooksOutFromTheStartAtEyeHeight)
{
    // A new game without a home spawn point starts where the scene's "playerStart" stands.
    ProvideWorldScene("<scene><shape class=\"VisBaseEntity_cl\">"
                      "<property name=\"ObjectKey\" value=\"playerStart\" />"
                      "<property name=\"Position\" value=\"1200,-800,40\" />"
                      "<property name=\"Orientation\" value=\"90,0,0\" />"
                      "</shape></scene>\n");
    const float start[4] = {1200.0f, -800.0f, 40.0f, 1.0f}, north[4] = {0.0f, 1.0f, 0.0f, 1.0f};

    StartNewGameWithoutCharacter();
    Camera* pCamera = Game().m_pActiveCamera;
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->GetType(), VFourCC("SPEC"));
    const float* eye = RenderCameraPosition();
    EXPECT_NEAR(eye[0], start[0], 1e-3f);
    EXPECT_NEAR(eye[1], start[1], 1e-3f);
    EXPECT_NEAR(eye[2], start[2] + Camera::EYE_HEIGHT, 1e-3f);
    float forward[3];
    VisRenderContext_cl::GetMainRenderContext().GetCameraRotation().GetColumn(0, forward);
    EXPECT_NEAR(forward[0], north[0], 1e-3f);
    EXPECT_NEAR(forward[1], north[1], 1e-3f);
    EXPECT_NEAR(forward[2], north[2], 1e-3f);
}

TEST_F(NewGameTest, WFliesTheSpectatorCameraForwardAndTheMouseTurnsIt)
{
    StartNewGameWithoutCharacter();
    const float before[3] = {RenderCameraPosition()[0], RenderCameraPosition()[1], RenderCameraPosition()[2]};
    ForwardWithW();
    // A game with no start in its scene faces along +x.
    EXPECT_GT(RenderCameraPosition()[0], before[0]);
    EXPECT_NEAR(RenderCameraPosition()[1], before[1], 1e-3f);
    EXPECT_NEAR(RenderCameraPosition()[2], before[2], 1e-3f);

    VInputDeviceManager::Instance().GetMouse().AddMotion(3.0f, 0.0f);
    Run();
    float forward[3];
    VisRenderContext_cl::GetMainRenderContext().GetCameraRotation().GetColumn(0, forward);
    EXPECT_GT(std::fabs(forward[1]), 0.1f) << "the mouse did not turn the camera";
}

} // namespace
