/*
 * Pins down what one call of GameModule::Run does: it carries out a pending menu close and world
 * load, or starts the loaded game, or idles while paused, or else renders a frame. Comparing
 * Frames() before and after a call shows whether it rendered. The return value tells the caller
 * whether to go on, and turns false on quitting or after a fatal load.
 */
#include "game/core/app/GameModule.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisWorld.h"
#include "game/ui/InterfaceManager.h"
#include "support/GameFixture.h"

namespace {

class RunGameModuleTest : public GameFixture
{
};

TEST_F(RunGameModuleTest, PendingCloseAndWorldLoadHappenInOneCall)
{
    ProvideWorldScene();
    // Only asks for the close; the Run below carries it out.
    InterfaceManager::Instance().CloseMenus(false);
    GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
    const unsigned frames = Frames();

    EXPECT_TRUE(GameModule::Run());
    EXPECT_FALSE(InterfaceManager::Instance().IsClosePending());
    EXPECT_TRUE(g_pGameApp->m_bSceneLoaded);
    EXPECT_TRUE(VisWorld::IsSceneLoaded());
    EXPECT_EQ(GameManager::Instance().m_iFlags & GameManager::FLAG_LOAD_REQUESTED, 0);
    EXPECT_FALSE(GameManager::Instance().m_bGameRunning);
    EXPECT_EQ(Frames(), frames);
}

TEST_F(RunGameModuleTest, TheGameStartsOneCallAfterTheLoadAndTheFrameOneLater)
{
    ProvideWorldScene();
    GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
    const unsigned frames = Frames();
    ASSERT_TRUE(GameModule::Run());
    EXPECT_TRUE(GameModule::Run());
    EXPECT_TRUE(GameManager::Instance().m_bGameRunning);
    EXPECT_EQ(Frames(), frames);
    EXPECT_TRUE(GameModule::Run());
    EXPECT_EQ(Frames(), frames + 1);
}

TEST_F(RunGameModuleTest, PausedIdlesWithoutAFrameUntilQuit)
{
    // The flag is set by hand, so no running game is needed to test the idling.
    GameManager::Instance().m_iFlags |= GameManager::FLAG_PAUSED;
    const unsigned frames = Frames();
    EXPECT_TRUE(GameModule::Run());
    EXPECT_TRUE(GameModule::Run());
    EXPECT_EQ(Frames(), frames);

    // Quitting overrides the pause: this call renders a frame again and then reports the end.
    g_pGameApp->m_bQuit = true;
    EXPECT_FALSE(GameModule::Run());
    EXPECT_EQ(Frames(), frames + 1);
}

TEST_F(RunGameModuleTest, WithNothingToDoEachCallRunsOneFrame)
{
    const unsigned frames = Frames();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(GameModule::Run());
    EXPECT_EQ(Frames(), frames + 3);
}

TEST_F(RunGameModuleTest, AMissingWorldSceneIsFatal)
{
    VFileManager::Instance().RemoveAllDataDirectories(); // no sample city either
    std::string fatal;
    // The handler writes to a local string, so it has to be removed before the test returns.
    VMessageLog::SetFatalHandler([&fatal](const std::string& text) { fatal = text; });
    GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
    GameModule::Run();
    VMessageLog::SetFatalHandler({});
    EXPECT_NE(fatal.find("Solvara.vscene"), std::string::npos) << fatal;
    EXPECT_FALSE(g_pGameApp->m_bSceneLoaded);
    EXPECT_FALSE(g_pGameApp->m_bEngineInitialised);
    EXPECT_FALSE(GameModule::Run());
}

TEST_F(RunGameModuleTest, TheSceneNameLoadsWithOrWithoutItsExtension)
{
    ProvideWorldScene();
    for (const char* name : {"Solvara", "Solvara.vscene"}) {
        SCOPED_TRACE(name);
        // Unloading first makes sure that the loaded flag below comes from this pass and not from
        // the one before.
        g_pGameApp->UnloadWorld();
        g_pGameApp->LoadScene(name);
        EXPECT_TRUE(g_pGameApp->m_bSceneLoaded);
        EXPECT_EQ(VisWorld::GetSceneFile(), "Solvara.vscene");
    }
}

} // namespace
