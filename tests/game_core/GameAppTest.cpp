/*
 * Runs the game application in-process and checks its start, its frames and its shutdown. The
 * frame tests set state on the shared managers, press a key through the keyboard device and call
 * Run, then look at which window, flag or log line came of it. The start tests build their own
 * application over a temporary folder, to check data directories, the choice of video mode and the
 * signal handlers. Much of this state is process-wide, so tests restore clocks, displays, flags or
 * handlers that would otherwise leak into the next one.
 */
#include "game/core/app/GameApp.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VHighResCounter.h"
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VInputMap.h"
#include "engine/base/VQuitSignals.h"
#include "engine/base/VSystemFolders.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/gui/IVGUIContext.h"
#include "game/core/app/GameManager.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MapWindow.h"
#include "support/GameFixture.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Each directory is logged as the file system found it, with nothing said of folders the game
// does not ship.
TEST(GameAppDataDirectories, ArchiveBeforeFolderThenTheProgramFolder)
{
    // Capturing starts before the application exists, so the exact message total at the end
    // includes anything its constructor logs.
    MessageCapture log;
    TempDir root;
    std::filesystem::create_directories(root / "Bin");
    std::filesystem::create_directories(root / "Data");
    // The smallest valid zip: an end-of-central-directory record and nothing else.
    std::ofstream(root / "Data.zip", std::ios::binary)
        << std::string("PK\x05\x06", 4) << std::string(18, '\0');
    // The directories are looked up from the current directory, here Bin, with the data lying one
    // level above it. The old directory is put back before the assertions, since a fatal one
    // leaves the test at once.
    const std::string saved = VSystemFolders::GetCurrentDirectory();
    VSystemFolders::SetCurrentDirectory(root / "Bin");

    VSmartPtr<GameApp> app = new GameApp();
    app->AddDataDirectories();
    // A copy, because the manager's own list is emptied two lines further on.
    const std::vector<std::string> dirs = VFileManager::Instance().GetDataDirectories();
    VSystemFolders::SetCurrentDirectory(saved);
    VFileManager::Instance().RemoveAllDataDirectories();

    ASSERT_EQ(dirs.size(), 3u);
    EXPECT_NE(dirs[0].find("Data.zip"), std::string::npos) << dirs[0];
    EXPECT_EQ(std::filesystem::path(dirs[1]).filename(), "Data") << dirs[1];
    EXPECT_EQ(
        log.CountStartingWith(VMessageLevel::System, "Adding data directory \"" + root / "Data.zip" + "\""),
        1);
    EXPECT_EQ(log.CountStartingWith(VMessageLevel::System, "Adding data directory \"" + root / "Data" + "\""),
              1);
    EXPECT_EQ(log.CountStartingWith(VMessageLevel::System, "Output directory is"), 1);
    EXPECT_EQ(log.Count(VMessageLevel::Warning), 0);
    // Two added directories and the output directory make three, so the third entry in the list
    // gets no "Adding" line of its own.
    EXPECT_EQ(log.All().size(), 3u);
}

class GameAppTest : public GameFixture
{
protected:
    // Holds the key for two frames and releases it for one, so the next Press starts again with
    // the key up. A menu opened by the key plays its scripted steps before this returns.
    void Press(int key)
    {
        VKeyboard& keyboard = VInputDeviceManager::Instance().GetKeyboard();
        keyboard.SetKeyDown(key, true);
        g_pGameApp->Run();
        g_pGameApp->Run();
        keyboard.SetKeyDown(key, false);
        g_pGameApp->Run();
    }
};

TEST_F(GameAppTest, ReturnNeitherStartsAGameNorLeavesTheMenu)
{
    GameManager& game = GameManager::Instance();
    // Cleared first, so that a set flag later on can only come from the key press.
    game.m_iFlags &= ~GameManager::FLAG_LOAD_REQUESTED;
    Press(VKEY_ENTER);
    EXPECT_FALSE(game.m_iFlags & GameManager::FLAG_LOAD_REQUESTED) << "no menu is open";

    // Set by hand: Escape needs only this flag to open the menu, and no scene has to be loaded.
    g_pGameApp->m_bSceneLoaded = true;
    int shown = 0;
    VGUIScriptedDriver player;
    // The steps are queued before Escape is pressed, because they run while the menu is up, inside
    // Press. The two waited frames give the Return keys time to act before the check.
    player.Key(VKEY_ENTER).Key(VKEY_KP_ENTER).Wait(2).Call([&](IVGUIContext&, VDialog&) {
        EXPECT_NE(MainMenu::s_pInstance, nullptr) << "Return left the menu";
        EXPECT_FALSE(game.m_iFlags & GameManager::FLAG_LOAD_REQUESTED);
    });
    player.Call(CountMenuAndLeave(shown));
    Press(VKEY_ESCAPE);
    // Guards against an empty pass: had the menu not opened, the expectations inside the script
    // would not have run.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(player.IsDone());
}

TEST_F(GameAppTest, EscapeOpensTheMenuOnlyOverALoadedScene)
{
    int shown = 0;
    VGUIScriptedDriver player;
    // No menu opens on the first Escape, so this step stays queued and is played by the menu that
    // the second Escape opens.
    player.Call(CountMenuAndLeave(shown));
    Press(VKEY_ESCAPE);
    EXPECT_EQ(shown, 0);

    g_pGameApp->m_bSceneLoaded = true;
    Press(VKEY_ESCAPE);
    EXPECT_EQ(shown, 1);
    InterfaceManager::Instance().Update(); // what the module's next run call does

    // With the menu up, Escape does not open it again.
    player.Key(VKEY_ESCAPE).Wait(2).Call([](IVGUIContext&, VDialog&) {
        EXPECT_EQ(IVGUIContext::GetModalDepth(), 1);
    });
    player.Call(CountMenuAndLeave(shown));
    Press(VKEY_ESCAPE);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(player.IsDone());
}

TEST_F(GameAppTest, TheMapKeyDoesNothingWhileNoGameRuns)
{
    InputManager& input = InputManager::Instance();
    // The order counts: the actions must exist before one can be given a key, and the input maps
    // are built last so that they pick up the new binding.
    input.BuildActions();
    input.GetAction(InputManager::GROUP_INTERACTION, INTERACTION_OPEN_MAP)->control1 = {
        InputAction::DEVICE_KEYBOARD, VKEY_M};
    input.BuildInputMaps();
    // Starts from a closed map, so a null pointer afterwards means that the key did nothing.
    MapWindow::Close();
    Press(VKEY_M);
    EXPECT_EQ(MapWindow::s_pInstance, nullptr);

    GameManager::Instance().m_bGameRunning = true;
    Press(VKEY_M);
    EXPECT_NE(MapWindow::s_pInstance, nullptr);
    MapWindow::Close();
    GameManager::Instance().m_bGameRunning = false;
}

TEST_F(GameAppTest, F8SavesAScreenshotAndSaysSo)
{
    m_log.Clear();
    Press(VKEY_F8);
    ASSERT_EQ(m_log.Count(VMessageLevel::ScreenLine), 1);
    for (const VMessage& m : m_log.All())
        if (m.level == VMessageLevel::ScreenLine) {
            // Searching backwards from position 0 matches only at the start, which makes this a
            // prefix test. It is fatal because the path is cut off after the prefix's 17
            // characters.
            ASSERT_EQ(m.text.rfind("Saved screenshot ", 0), 0u) << m.text;
            const std::string path = m.text.substr(17);
            EXPECT_TRUE(std::filesystem::exists(path)) << path;
            std::filesystem::remove(path);
        }
}

TEST_F(GameAppTest, PausedFramesMeasureRealTimeWhileTheGameClockStands)
{
    int64_t now = 0;
    // The clock now reads a local variable, so the source has to be reset before the test returns.
    VHighResCounter::SetSource([&now] { return now; });
    GameManager::Instance().m_iFlags |= GameManager::FLAG_PAUSED;
    const double gameTime = VTimer::Instance().GetTime();
    for (int i = 0; i < 4; ++i) {
        now += 25'000'000; // 25 ms of real time per frame
        g_pGameApp->Run();
    }
    ASSERT_NE(g_pGameApp->m_pPausedFrameTimer, nullptr);
    ASSERT_NE(g_pGameApp->m_pPausedMouseDelta, nullptr);
    // Four frames took 100 ms in total, but the timer holds 25: it measures the latest frame and
    // does not add up.
    EXPECT_EQ(g_pGameApp->m_pPausedFrameTimer->m_iElapsedMs, 25u);
    EXPECT_FLOAT_EQ(g_pGameApp->m_pPausedFrameTimer->m_fElapsedSeconds, 0.025f);
    // Only the first frame's time went by: the scene update froze the clock from then on.
    EXPECT_LE(VTimer::Instance().GetTime() - gameTime, 1.0 / 60 + 1e-6);

    GameManager::Instance().m_iFlags &= ~GameManager::FLAG_PAUSED;
    // The timer and mouse helper exist only during a pause; the first frame after it lets them go.
    g_pGameApp->Run();
    EXPECT_EQ(g_pGameApp->m_pPausedFrameTimer, nullptr);
    EXPECT_EQ(g_pGameApp->m_pPausedMouseDelta, nullptr);
    VHighResCounter::SetSource({});
}

// One start-up: the requested mode, the desktop's mode, and the resolution and span detection that
// should result.
struct VideoCase
{
    const char* name;
    bool fullscreen;
    int width, height;
    VVideoMode desktop;
    int expectWidth, expectHeight;
    bool expectMultiMonitor;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const VideoCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameAppVideoTest : public ::testing::TestWithParam<VideoCase>
{
};

TEST_P(GameAppVideoTest, StartsInAnOfferedModeAndDetectsSpans)
{
    const VideoCase& c = GetParam();
    MessageCapture log;
    TempDir home;
    GameManager::Instance().m_szSettingsFolder = home.Path() + "/";
    std::ofstream(home / "Settings.xml")
        << "<Settings><Game Difficulty=\"1\" /><Graphics ContrastAndBrightness=\"false\" "
        << "ScreenWidth=\"" << c.width << "\" ScreenHeight=\"" << c.height << "\" Fullscreen=\""
        << (c.fullscreen ? "true" : "false") << "\" /></Settings>";
    // The desktop's mode is also an offered one, so a span as wide as the desktop can be chosen.
    VVideo::SetHeadlessDisplay({{1024, 768, 32}, {1920, 1080, 32}, c.desktop}, c.desktop);
    // The main render context is shared between cases, so an earlier span's narrowed angle must
    // not carry over.
    VisRenderContext_cl::GetMainRenderContext().SetFOV(90.0f);

    VSmartPtr<GameApp> app = new GameApp();
    ASSERT_TRUE(app->StartEngine());
    EXPECT_EQ(VVideo::GetConfig().m_iXRes, c.expectWidth);
    EXPECT_EQ(VVideo::GetConfig().m_iYRes, c.expectHeight);
    // The settings follow the mode really used: a refused 1280 becomes 1920 here too.
    EXPECT_EQ(app->m_Settings.ScreenWidth, c.expectWidth);
    EXPECT_EQ(app->m_bMultiMonitor, c.expectMultiMonitor);
    // 90 degrees is 2 * atan(1) and 73.73979 is 2 * atan(0.75), so a span narrows the half-angle's
    // tangent to three quarters.
    EXPECT_FLOAT_EQ(VisRenderContext_cl::GetMainRenderContext().GetFOVX(),
                    c.expectMultiMonitor ? 73.73979f : 90.0f);
    app->Shutdown();
    VVideo::ResetHeadlessDisplay();
}

// The game module hands the quit signals on to the launcher while it runs; its handler goes with it,
// for a signal after the module's unloading would run code that is no longer there.
TEST(GameAppQuitSignals, TheLaunchersHandlersAreBackAfterTheShutdown)
{
    TempDir home;
    GameManager::Instance().m_szSettingsFolder = home.Path() + "/";
    VQuitSignals::Install();
    // With a null new action, sigaction only reads the current handler. Index 0 is SIGTERM and 1
    // is SIGINT, the order in which the loop below compares them.
    struct sigaction launchers[2] = {};
    sigaction(SIGTERM, nullptr, &launchers[0]);
    sigaction(SIGINT, nullptr, &launchers[1]);

    VSmartPtr<GameApp> app = new GameApp();
    ASSERT_TRUE(app->StartEngine());
    app->Shutdown();
    int i = 0;
    for (int signal : {SIGTERM, SIGINT}) {
        struct sigaction current = {};
        sigaction(signal, nullptr, &current);
        EXPECT_EQ(current.sa_handler, launchers[i++].sa_handler) << strsignal(signal);
    }
    // raise returns only after the handler has run, so the result can be read at once. Under the
    // default action the signal would end the test program.
    std::raise(SIGTERM);
    EXPECT_EQ(VQuitSignals::GetReceived(), SIGTERM);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

// A span needs fullscreen and a width above three times the height: 3840 / 1024 = 3.75 counts,
// 3840 / 1280 = 3 does not. A window keeps its 1280 by 720 although no such mode is offered, while
// fullscreen falls back to the desktop's.
INSTANTIATE_TEST_SUITE_P(
    Modes, GameAppVideoTest,
    ::testing::Values(
        VideoCase{"WindowNeverSpans", false, 1280, 720, {3840, 1024, 32}, 1280, 720, false},
        VideoCase{"OfferedFullscreen", true, 1920, 1080, {1920, 1080, 32}, 1920, 1080, false},
        VideoCase{"UnofferedFullscreenTakesDesktop", true, 1280, 720, {1920, 1080, 32}, 1920, 1080, false},
        VideoCase{"SpanAboveThree", true, 3840, 1024, {3840, 1024, 32}, 3840, 1024, true},
        VideoCase{"RatioExactlyThree", true, 3840, 1280, {3840, 1280, 32}, 3840, 1280, false}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

} // namespace
