// Which back-end a run gets, what it brings of the platform, and the window back-end handing the
// run to headless when no window can be opened.
#include "engine/backend/VBackendChoice.h"
#include "engine/backend/gl/VGLBackend.h"
#include "engine/backend/gl/VSDLDisplay.h"
#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VTimer.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisRenderContext_cl.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// One row of the choice table: the three environment values as passed to Choose, null standing for
// an unset variable, and the back-end name it must return.
struct ChoiceCase
{
    const char* display;
    const char* wayland;
    const char* video;
    const char* expected;
};

TEST(BackendChoice, WindowWhenADisplayIsThereUnlessHeadlessIsAsked)
{
    // Either display variable is enough for a window, but an empty one counts as unset. Asking for
    // headless beats a display that is there, while asking for gl without a display still gives
    // headless.
    const ChoiceCase cases[] = {
        {nullptr, nullptr, nullptr, "headless"},
        {":0", nullptr, nullptr, "gl"},
        {nullptr, "wayland-0", nullptr, "gl"},
        {":0", "wayland-0", nullptr, "gl"},
        {":0", nullptr, "headless", "headless"},
        {nullptr, "wayland-0", "headless", "headless"},
        {":0", nullptr, "gl", "gl"},
        {":0", nullptr, "", "gl"},
        {"", "", nullptr, "headless"},
        {nullptr, nullptr, "gl", "headless"},
    };
    for (const ChoiceCase& c : cases)
        EXPECT_STREQ(VBackendChoice::Choose(c.display, c.wayland, c.video), c.expected)
            << "DISPLAY=" << (c.display ? c.display : "(unset)")
            << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)")
            << " SOLVARA_VIDEO=" << (c.video ? c.video : "(unset)");
}

TEST(BackendChoice, TestsRunHeadless)
{
    // The environment's choice and the back-end in place are checked apart, because the first is
    // only a name and does not show what is installed.
    EXPECT_STREQ(VBackendChoice::FromEnvironment(), "headless");
    EXPECT_STREQ(VBackend::Current().GetName(), "headless");
}

// Sets environment variables (null unsets) for one test and puts the old values back.
class ScopedEnvironment
{
public:
    // Give each name once. The old values go back in the order they were taken, so a second entry
    // for the same name would restore the value set by the first.
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            // The old value is copied before Set runs, since changing the environment may
            // invalidate the pointer from getenv. An empty optional means the variable was unset,
            // which is kept apart from set but empty.
            m_old.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            Set(name, value);
        }
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, old] : m_old)
            Set(name.c_str(), old ? old->c_str() : nullptr);
    }

private:
    static void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_old;
};

// The one display rule decides for message boxes too: an empty DISPLAY runs headless and shows
// its errors in the log only.
TEST(BackendChoice, ARunWithoutADisplayShowsNoMessageBoxes)
{
    // The other two are unset so that the machine's own settings cannot decide the result; only
    // the empty DISPLAY is left to judge.
    ScopedEnvironment environment{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", nullptr}, {"SOLVARA_VIDEO", nullptr}};
    int iShown = 0;
    // Set before the back-end is installed: the count staying at 0 then shows that a headless run
    // does not leave an earlier handler active.
    VMessageLog::SetMessageBoxHandler(
        [&iShown](const std::string&, const std::string&, VMessageBoxIcon) { ++iShown; });
    EXPECT_STREQ(VBackendChoice::InstallFromEnvironment().GetName(), "headless");

    MessageCapture messages;
    VMessageLog::MessageBox("Error", "Unable to load game module!", VMessageBoxIcon::Error);
    EXPECT_EQ(iShown, 0);
    EXPECT_EQ(messages.Count(VMessageLevel::MessageBox), 1);
    // The handler holds a reference to the local counter, so it must not stay installed after the
    // test returns.
    VMessageLog::SetMessageBoxHandler({});
}

TEST(BackendChoice, AnInstalledHandlerShowsTheBoxAfterTheLogLine)
{
    MessageCapture messages;
    std::string shown;
    VMessageLog::SetMessageBoxHandler(
        [&](const std::string& caption, const std::string& text, VMessageBoxIcon) {
            // Checked inside the handler because the order matters: a count of 1 at this moment
            // means the log line was written before the box was shown.
            EXPECT_EQ(messages.Count(VMessageLevel::MessageBox), 1);
            shown = caption + ": " + text;
        });
    VMessageLog::MessageBox("Error", "Unable to load game module!", VMessageBoxIcon::Error);
    EXPECT_EQ(shown, "Error: Unable to load game module!");
    VMessageLog::SetMessageBoxHandler({});
}

// SDL is told to use a video driver that does not exist, so no window can open anywhere.
class NoVideoDriver : public ::testing::Test
{
protected:
    // The old driver name is saved before it is overwritten; when there was none, m_old stays
    // empty and TearDown unsets the variable instead.
    void SetUp() override
    {
        if (const char* old = std::getenv("SDL_VIDEODRIVER"))
            m_old = old;
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    }
    void TearDown() override
    {
        if (m_old)
            setenv("SDL_VIDEODRIVER", m_old->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::optional<std::string> m_old;
};

TEST_F(NoVideoDriver, WindowBackendFallsBackToHeadlessWithAWarning)
{
    MessageCapture messages;
    // Declared before the window back-end that is given it as fallback, so it is destroyed after
    // it.
    VHeadlessBackend headless;
    VGLBackend gl(headless);
    VVideoConfig config;
    config.m_iXRes = 320;
    config.m_iYRes = 200;

    // Init succeeds because the fallback started; HasFailed is what tells that the window itself
    // did not open.
    EXPECT_TRUE(gl.Init(config));
    EXPECT_TRUE(gl.HasFailed());
    EXPECT_EQ(messages.CountStartingWith(VMessageLevel::Warning, "The window could not be opened"), 1);
    // Without a window the timer keeps its fixed step.
    EXPECT_EQ(VTimer::Instance().GetFixedStep(), VTimer::DEFAULT_FIXED_STEP);
    // The fallback was started with the configuration: it can take a screenshot.
    TempDir folder;
    EXPECT_TRUE(headless.SaveScreenshot(folder / "shot.jpg", 90));

    // A second start goes straight to the fallback without trying again.
    messages.Clear();
    EXPECT_TRUE(gl.Init(config));
    EXPECT_EQ(messages.Count(VMessageLevel::Warning), 0);
    // Both are shut down here, as the fallback was started through the window back-end's Init.
    gl.DeInit();
    headless.DeInit();
}

TEST_F(NoVideoDriver, AnInstalledWindowBackendThatCannotOpenInstallsItsFallback)
{
    MessageCapture messages;
    VHeadlessBackend headless;
    VGLBackend gl(headless);
    // Unlike the test above, the window back-end is the installed one here, so its failed start
    // must also change which back-end is current.
    VBackend::Install(&gl);
    EXPECT_TRUE(gl.Init(VVideoConfig{}));
    EXPECT_EQ(VBackend::GetInstalled(), &headless);
    EXPECT_EQ(VVideo::GetDesktopMode(), (VVideoMode{1920, 1080, 32})) << "the made-up display";
    headless.DeInit();
    // The installed back-end is a local of this test. Another must be installed before it goes out
    // of scope, or later tests would reach a destroyed object.
    VBackendChoice::Install("headless");
}

TEST_F(NoVideoDriver, DisplayQueryFailsWithoutVideo)
{
    VDisplayInfo info;
    EXPECT_FALSE(VSDLDisplay::Query(info));
    EXPECT_TRUE(info.modes.empty());
}

TEST_F(NoVideoDriver, AWindowBackendThatFailedDrawsNothingAndTakesNoScreenshot)
{
    MessageCapture messages;
    VHeadlessBackend headless;
    VGLBackend gl(headless);
    // Init reports success although no window opened, so the calls below reach a back-end that has
    // started but has nothing to draw on.
    ASSERT_TRUE(gl.Init(VVideoConfig{}));
    gl.RenderScene();
    gl.RenderScreenMasks();
    // Even without a window the overlay must give a renderer, so that code drawing between Begin
    // and End has something to call.
    EXPECT_NE(gl.BeginOverlay(VisRenderContext_cl::GetMainRenderContext()), nullptr);
    gl.EndOverlay();
    gl.Present();
    TempDir folder;
    // The window back-end refuses although its fallback could take a screenshot: the request is
    // not passed on.
    EXPECT_FALSE(gl.SaveScreenshot(folder / "shot.jpg", 90));
    EXPECT_FALSE(gl.IsQuitRequested());
}

} // namespace
