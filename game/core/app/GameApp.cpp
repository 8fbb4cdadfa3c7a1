/*
 * Carries the application from engine start to shutdown. StartEngine reads the settings, turns
 * them into a video configuration and initialises the engine; after that each Run call handles the
 * application keys, the logos and the frame counter before the engine's own frame. Run returns
 * false once m_bQuit is set or while the engine is not initialised, which is also the state
 * Shutdown leaves behind. While the game is paused, OnUpdateScene freezes the engine's clock and
 * keeps real time and mouse movement in separate records. A quit signal is noted in a flag by a
 * small handler and acted on at the end of Run.
 */
#include "game/core/app/GameApp.h"

#include "engine/backend/VBackendChoice.h"
#include "engine/base/VFileManager.h"
#include "engine/base/VHighResCounter.h"
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VInputMap.h"
#include "engine/base/VKeyboard.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VMouse.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/VSystemFolders.h"
#include "engine/base/VTimer.h"
#include "engine/core/VScreenshot.h"
#include "engine/core/VThreadManager.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisPluginManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisWorld.h"
#include "engine/effects/VTextureSettings.h"
#include "game/core/UserFile.h"
#include "game/core/app/GameManager.h"
#include "game/core/app/SceneManager.h"
#include "game/core/input/InputManager.h"
#include "game/population/PathManager.h"
#include "game/ui/DebugWindow.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MapWindow.h"
#include "game/vehicles/route/RouteSystem.h"

#include <algorithm>
#include <csignal>
#include <iterator>
#include <tinyxml.h>

namespace {

// A quit signal that the launcher takes (SIGTERM, SIGINT) while a modal menu runs all its frames
// inside one run call: the launcher asks only between run calls, so the module watches too and
// hands the signal on to the launcher's own handler.
volatile std::sig_atomic_t s_quitSignal = 0;
// The order is tied to s_launcherHandlers and to OnQuitSignal, which takes slot 1 for SIGINT and
// slot 0 for anything else. A new signal needs a change there too.
constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT};
struct sigaction s_launcherHandlers[std::size(QUIT_SIGNALS)];

// Runs in signal context, where very little is allowed, so it only stores the number in a
// sig_atomic_t and passes the signal on. Run does the actual quitting later.
void OnQuitSignal(int signal)
{
    s_quitSignal = signal;
    const struct sigaction& previous = s_launcherHandlers[signal == SIGINT ? 1 : 0];
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
        previous.sa_handler(signal);
}

void WatchQuitSignals()
{
    // Cleared so that a signal noted in an earlier session does not end the new one after its
    // first frame.
    s_quitSignal = 0;
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(QUIT_SIGNALS); ++i) {
        struct sigaction previous = {};
        // With a null new action sigaction only reports the present handler. The test that follows
        // also rules out OnQuitSignal itself: saved as the launcher's handler, it would call
        // itself without end on the next signal.
        sigaction(QUIT_SIGNALS[i], nullptr, &previous);
        // Without a handler of the launcher's the signal ends the process as it always did.
        if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
            previous.sa_handler != OnQuitSignal) {
            // Saved before the new handler goes in, because a signal may arrive right after the
            // switch and OnQuitSignal must already find where to forward it.
            s_launcherHandlers[i] = previous;
            sigaction(QUIT_SIGNALS[i], &action, nullptr);
        }
    }
}

// The handler goes with the module: a signal after the module's unloading would run code that is
// no longer there.
void ForgetQuitSignals()
{
    for (size_t i = 0; i < std::size(QUIT_SIGNALS); ++i) {
        struct sigaction current = {};
        sigaction(QUIT_SIGNALS[i], nullptr, &current);
        // Restores a slot only where this module's handler is still installed. Signals that were
        // not taken over, or that someone else has taken since, stay as they are.
        if (current.sa_handler == OnQuitSignal)
            sigaction(QUIT_SIGNALS[i], &s_launcherHandlers[i], nullptr);
    }
}

constexpr unsigned int STARTUP_FLAGS = 0xCA;
constexpr int APP_KEY_CONTROLS = 119;
constexpr int APP_KEY_ALTERNATIVES = 16;
constexpr float MULTI_MONITOR_FOV = 73.73979f;
constexpr float MULTI_MONITOR_RATIO = 3.0f;
constexpr int SCREENSHOT_QUALITY = 100;
constexpr const char* DATA_DIRECTORY_NAMES[] = {"..\\DataU0", "..\\Data", "..\\Data0", "..\\Data1",
                                                "..\\Data2"};

} // namespace

// The working directory is remembered here because StartEngine switches to the program folder; the
// destructor switches back.
GameApp::GameApp() : VisionApp_cl(""), m_szSavedDirectory(VSystemFolders::GetCurrentDirectory()) {}

GameApp::~GameApp()
{
    for (VSmartPtr<VisScreenMask_cl>& logo : m_spLogos)
        logo = nullptr;
    RemoveProgressBar();
    m_spLoadingPicture = nullptr;
    FreePausedRecords();
    if (!m_szSavedDirectory.empty())
        VSystemFolders::SetCurrentDirectory(m_szSavedDirectory);
}

void GameApp::AddDataDirectories()
{
    VFileManager& files = VFileManager::Instance();
    // Starting from an empty list keeps a repeated call from adding the same directories twice.
    files.RemoveAllDataDirectories();
    // The engine keeps no data of its own (its shaders are built in), so there is no base data
    // folder to look for: the game's own come next.
    for (const char* name : DATA_DIRECTORY_NAMES)
        AddDataDirectoryCandidates(name);

    const std::string programFolder = VSystemFolders::GetProgramFolder();
    // The program folder becomes a data directory only if it was accepted for output, and it is
    // added after the game's own. An empty folder name takes the same path as a refusal.
    if (!programFolder.empty() && files.SetOutputDirectory(programFolder)) {
        VMessageLog::SystemMessage("Output directory is \"%s\"", programFolder.c_str());
        files.AddDataDirectory(programFolder);
    } else {
        VMessageLog::SystemMessage("Failed to set output directory; Defaulting to standard output dir");
    }
}

void GameApp::AddDataDirectoryCandidates(const char* szName)
{
    // For "..\Data" the candidates are ".\..\Data.v", ".\..\Data.zip" and the folder ".\..\Data",
    // in that order. Only the last equals base, which is how the loop knows to test for a folder
    // instead of a file.
    const std::string base = std::string(".\\") + szName;
    // Archives before the folder, so that a patch archive wins over loose files.
    for (const std::string& candidate : {base + ".v", base + ".zip", base}) {
        const bool exists = candidate == base ? VSystemFolders::DirectoryExists(candidate)
                                              : VSystemFolders::FileExists(candidate);
        if (exists && VFileManager::Instance().AddDataDirectory(candidate))
            VMessageLog::SystemMessage("Adding data directory \"%s\"",
                                       VFileManager::AbsoluteResolved(candidate).c_str());
    }
}

// The order matters: the settings feed the video configuration, DetectMultiMonitor reads the
// full-screen flag from that configuration, and the field of view can be set only once the engine
// has a render context. If the engine does not start, m_bEngineInitialised stays false and Run
// refuses to make frames.
bool GameApp::StartEngine()
{
    VBackendChoice::InstallFromEnvironment();
    WatchQuitSignals();
    LoadSettings();
    ApplyVideoSettings();
    VisionApp_cl::SetApplication(this);
    VSystemFolders::SetCurrentDirectory(VSystemFolders::GetProgramFolder());
    DetectMultiMonitor();
    m_iStartupFlags = STARTUP_FLAGS;

    if (!InitEngine()) {
        VMessageLog::MessageBox("", "Failed to initialize the engine", VMessageBoxIcon::Warning);
        return false;
    }
    CreateAppKeyMap();
    // Leaves one processor for the main thread: 8 processors give 7 workers, a single one gives 0.
    VThreadManager::SetWorkerThreadCount(VThreadManager::GetProcessorCount() - 1);
    VTextureSettings::Instance().SetDefaultFilterMode(VTextureSettings::FILTER_TRILINEAR);
    if (m_bMultiMonitor)
        VisRenderContext_cl::GetMainRenderContext().SetFOV(MULTI_MONITOR_FOV, 0.0f);
    SelectLoadingScreenTexture();
    m_bEngineInitialised = true;
    VisWorld::LoadWorld(nullptr);
    VScreenshot::SetJpegQuality(SCREENSHOT_QUALITY);
    return true;
}

void GameApp::ApplyVideoSettings()
{
    VVideoConfig& config = VVideo::GetConfig();
    config.m_szWindowTitle = GameManager::Instance().m_szApplicationName;
    config.m_iXRes = m_Settings.ScreenWidth;
    config.m_iYRes = m_Settings.ScreenHeight;
    config.m_bFullScreen = m_Settings.Fullscreen;
    config.m_bWaitVRetrace = m_Settings.VSync;
    // A window may have any size, so only full screen has to match a mode the adapter offers.
    if (!config.m_bFullScreen)
        return;
    const std::vector<VVideoMode> modes = VVideo::GetAdapterModes(0, 32);
    const bool offered = std::any_of(modes.begin(), modes.end(), [&config](const VVideoMode& m) {
        return m.m_iXRes == config.m_iXRes && m.m_iYRes == config.m_iYRes;
    });
    if (offered)
        return;
    const VVideoMode current = VVideo::GetCurrentMode(0);
    // The fallback goes into m_Settings as well as the configuration, so the next save stores it.
    // If 2560 x 1440 is not offered and the current mode is 1920 x 1080, both end up with 1920 x
    // 1080.
    config.m_iXRes = m_Settings.ScreenWidth = current.m_iXRes;
    config.m_iYRes = m_Settings.ScreenHeight = current.m_iYRes;
}

void GameApp::DetectMultiMonitor()
{
    // A window never spans monitors: the test then sees a plain 4:3 desktop.
    VVideoMode desktop{1024, 768, 32};
    if (VVideo::GetConfig().m_bFullScreen)
        desktop = VVideo::GetDesktopMode();
    // Must be wider than 3 to 1: a 5760 x 1080 desktop gives 5.33 and counts, 1920 x 1080 gives
    // 1.78 and does not, nor does exactly 3. A height of zero skips the division and leaves the
    // flag as it was.
    if (desktop.m_iYRes > 0)
        m_bMultiMonitor = float(desktop.m_iXRes) / float(desktop.m_iYRes) > MULTI_MONITOR_RATIO;
}

void GameApp::CreateAppKeyMap()
{
    m_pAppKeyMap = std::make_unique<VInputMap>(APP_KEY_CONTROLS, APP_KEY_ALTERNATIVES);
    VInputOptions once;
    // Reports a key once per press. Without it a held F8 would save a screenshot in every frame.
    once.m_bOnceOnKeyDown = true;
    VKeyboard& keyboard = VInputDeviceManager::Instance().GetKeyboard();
    m_pAppKeyMap->MapTrigger(APP_KEY_ESCAPE, keyboard, VKEY_ESCAPE, once);
    m_pAppKeyMap->MapTrigger(APP_KEY_SCREENSHOT, keyboard, VKEY_F8, once);
}

bool GameApp::Run()
{
    if (!m_bEngineInitialised)
        return false;
    HandleApplicationKeys();
    if (m_bLogosActive)
        UpdateLogos();
    UpdateFrame();
    // The engine's frame is completed even when a quit is pending; the request is looked at only
    // afterwards. Nothing in Run clears m_bQuit, so once set it makes every later call return
    // false too.
    const bool bEngineResult = VisionApp_cl::Run();
    // A quit signal reaches the launcher only between run calls; a modal menu's frames are all in one.
    if (IsQuitRequested() || s_quitSignal)
        m_bQuit = true;
    return m_bQuit ? false : bEngineResult;
}

void GameApp::HandleApplicationKeys()
{
    GameManager& game = GameManager::Instance();
    // The map shows the running game: with none there is nothing to open it over.
    if (game.m_bGameRunning && InputManager::Instance().GetActionValue(InputManager::GROUP_INTERACTION,
                                                                       INTERACTION_OPEN_MAP) != 0.0f) {
        // Opening the map uses up the frame's input: Escape and the screenshot key are not looked
        // at.
        MapWindow::Open();
        return;
    }
    if (m_pAppKeyMap->GetTrigger(APP_KEY_ESCAPE) != 0.0f) {
        // Escape means one thing at a time. During the logos it ends them; otherwise it opens the
        // main menu, but only over a loaded scene and with no menu, other interface or debug
        // window already open.
        if (m_bLogosActive)
            FinishLogos();
        else if (m_bSceneLoaded && !MainMenu::s_pInstance && !InterfaceManager::IsGUIContextActive() &&
                 !DebugWindow::s_pInstance)
            InterfaceManager::Instance().OpenMainMenu();
    }
    if (m_pAppKeyMap->GetTrigger(APP_KEY_SCREENSHOT) != 0.0f)
        SaveScreenshot();
}

void GameApp::SaveScreenshot()
{
    const std::string path = VScreenshot::Save();
    if (!path.empty())
        VMessageLog::ScreenLine(("Saved screenshot " + path).c_str());
    else
        VMessageLog::ScreenLine("Screenshot could not be saved! Write protection?");
}

void GameApp::UpdateFrame()
{
    UpdateLoadingPicture();
    ++m_iFrameCount;
    m_fFpsAccumulator += VTimer::Instance().GetTimeDifference();
    // The rate is renewed about once a second and divided by the time that really passed: 61
    // frames in 1.02 seconds give 59.8. Until the first second is full it reads 0.
    if (m_fFpsAccumulator >= 1.0f) {
        m_fFramesPerSecond = float(m_iFrameCount) / m_fFpsAccumulator;
        m_iFrameCount = 0;
        m_fFpsAccumulator = 0.0f;
    }
}

float GameApp::GetFramesPerSecond() const
{
    return VisEditor::IsActive() ? 0.0f : m_fFramesPerSecond;
}

std::string GameApp::GetVersionString()
{
    return VStringUtil::Format("v %d.%d.%d", 1, 0, 6);
}

void GameApp::OnUpdateScene()
{
    VisionApp_cl::OnUpdateScene();
    if (!GameManager::Instance().IsPaused()) {
        // Dropping the records on every unpaused update makes the next pause start afresh. A kept
        // timer would count all the time played in between as the first paused step.
        FreePausedRecords();
        return;
    }
    VTimer::Instance().Freeze();
    UpdatePausedTimer();
    UpdatePausedMouse();
}

void GameApp::OnRenderScene()
{
    RouteSystem::DebugDrawAll();
    VisionApp_cl::OnRenderScene();
}

void GameApp::UpdatePausedTimer()
{
    // The first paused update only takes a starting time, so the elapsed values are still zero;
    // steps are measured from the second one on.
    if (!m_pPausedFrameTimer) {
        m_pPausedFrameTimer = new PausedFrameTimer;
        m_pPausedFrameTimer->m_iFrequency = VHighResCounter::GetFrequency();
        m_pPausedFrameTimer->m_iPrevious = m_pPausedFrameTimer->m_iCurrent = VHighResCounter::GetCounter();
        return;
    }
    PausedFrameTimer& t = *m_pPausedFrameTimer;
    t.m_iCurrent = VHighResCounter::GetCounter();
    // At 10,000,000 ticks per second a millisecond is 10,000 ticks, so a step of 166,667 ticks
    // becomes 16 ms, or 0.016 seconds. The minimum of 1 prevents a division by zero for a counter
    // slower than 1000 ticks per second.
    const int64_t ticksPerMs = std::max<int64_t>(t.m_iFrequency / 1000, 1);
    t.m_iElapsedMs = static_cast<uint32_t>((t.m_iCurrent - t.m_iPrevious) / ticksPerMs);
    t.m_fElapsedSeconds = float(t.m_iElapsedMs) * 0.001f;
    t.m_iPrevious = t.m_iCurrent;
}

void GameApp::UpdatePausedMouse()
{
    // The first paused update reports no movement, so what the mouse did as the pause began is not
    // passed on.
    if (!m_pPausedMouseDelta) {
        m_pPausedMouseDelta = new float[3]{0.0f, 0.0f, 0.0f};
        return;
    }
    const VMouse& mouse = VInputDeviceManager::Instance().GetMouse();
    m_pPausedMouseDelta[0] = mouse.GetDeltaX();
    m_pPausedMouseDelta[1] = mouse.GetDeltaY();
    m_pPausedMouseDelta[2] = mouse.GetWheelDelta();
}

// Can be called at any time, since deleting null does nothing. Resetting both pointers is what
// tells the two update methods to begin again.
void GameApp::FreePausedRecords()
{
    delete m_pPausedFrameTimer;
    m_pPausedFrameTimer = nullptr;
    delete[] m_pPausedMouseDelta;
    m_pPausedMouseDelta = nullptr;
}

void GameApp::LoadScene(const char* szName)
{
    if (!szName || !*szName)
        return;
    std::string file = szName;
    // "City" becomes "City.vscene", while "City.VSCENE" is kept because the test ignores case.
    if (!VStringUtil::EndsWithNoCase(file, ".vscene"))
        file += ".vscene";
    if (VisWorld::LoadWorld(file.c_str())) {
        m_bSceneLoaded = true;
        return;
    }
    VMessageLog::FatalError("%s", VisWorld::GetLastError().c_str());
    // A scene that fails to load ends the whole application: Shutdown clears m_bEngineInitialised,
    // so the next Run returns false.
    Shutdown();
}

void GameApp::UnloadWorld()
{
    // Cleared first, so Escape can no longer open the main menu over a world that is going away.
    // The scene manager may not exist, in which case there are no zones to purge.
    m_bSceneLoaded = false;
    if (g_pSceneManager)
        g_pSceneManager->PurgeAllZones();
    VisWorld::LoadWorld(nullptr);
    PathManager::ClearPoints(PathManager::Instance().m_Points);
}

// Takes things down in reverse: the world, key map and loading picture go while the engine still
// runs, then the engine, then the plugins. The signal handlers are given back last, so a quit
// signal during all this still reaches the launcher through OnQuitSignal.
void GameApp::Shutdown()
{
    UnloadWorld();
    m_pAppKeyMap.reset();
    m_spLoadingPicture = nullptr;
    m_bEngineInitialised = false;
    DeInitEngine();
    // Another application object may have been registered since; only this one's own registration
    // is withdrawn.
    if (VisionApp_cl::GetApplication() == this)
        VisionApp_cl::SetApplication(nullptr);
    VisPluginManager::Instance().DeInitAllPlugins();
    ForgetQuitSignals();
}

std::string GameApp::GetSettingsPath() const
{
    return GameManager::Instance().m_szSettingsFolder + "Settings.xml";
}

void GameApp::LoadSettings()
{
    const std::string path = GetSettingsPath();
    TiXmlDocument doc;
    if (UserFile::Load(doc, path, "GameApp"))
        VMessageLog::SystemMessage("Settings read from \"%s\"", VFileManager::AbsoluteResolved(path).c_str());
    // Back to defaults before reading, so that a repeated load does not keep old values for keys
    // the file lacks. This runs whether or not the file could be loaded.
    m_Settings = GameSettings();
    // Older files lack keys added since, and a damaged one keys it should have: writing back puts
    // every key in the file, with the default for each that did not read.
    if (m_Settings.Read(doc.RootElement()))
        SaveSettings();
}

bool GameApp::SaveSettings()
{
    return UserFile::Save(GetSettingsPath(), "GameApp", "Settings", "Settings",
                          [this](TiXmlElement* pRoot) { m_Settings.Write(pRoot); });
}
