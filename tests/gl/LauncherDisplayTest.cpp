// How the windowed game ends when nobody closes its window: its X server dies under it, or the
// system sends SIGTERM or SIGINT. Each time the game shuts down in order and says why; only the
// lost display is a failure. Skipped, saying why, where no X server can be started.
#include "engine/core/VBackend.h"
#include "support/LauncherProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// An X server for one test alone, so that killing it takes nothing else down.
class OwnXServer
{
public:
    OwnXServer()
    {
        int numberPipe[2];
        if (pipe(numberPipe) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(numberPipe[0]);
            const std::string fd = std::to_string(numberPipe[1]);
            // Without -noreset the server starts over whenever its last client goes, and writes its
            // number again into a pipe nobody reads any more: it would die before the test kills it.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numberPipe[1]);
        // The server writes its display number and a newline once it accepts connections, maybe
        // in more than one write: a number read short would name another test's server, and a
        // pipe closed before the newline kills this one.
        std::string number;
        char c = 0;
        while (m_pid > 0 && number.size() < 16 && read(numberPipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        if (c == '\n' && !number.empty())
            m_display = ":" + number;
        close(numberPipe[0]);
    }
    ~OwnXServer() { Kill(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Empty when the server did not start.
    const std::string& Display() const { return m_display; }
    void Kill()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

// The game in a window on a server of its own.
struct GameOnOwnServer
{
    OwnXServer server;
    TempDir home;
    std::unique_ptr<LauncherProcess> pGame;

    // Starts the game on the server that is up; true once its window is open.
    bool OpenWindow()
    {
        pGame = std::make_unique<LauncherProcess>(
            home, std::vector<std::string>{"DISPLAY=" + server.Display(), "LIBGL_ALWAYS_SOFTWARE=1"});
        return pGame->WaitForLog("OpenGL ", 60s);
    }
    bool KeptTheSettings() const
    {
        const std::string settings = home / "Solvara/Settings.xml";
        return std::filesystem::exists(settings) && std::filesystem::file_size(settings) > 0;
    }
};

class LauncherDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasDisplay())
            GTEST_SKIP() << "Launcher display tests skipped: no X server (install xvfb; "
                            "tests/gl/with_display.sh starts one with xvfb-run)";
    }
};

TEST_F(LauncherDisplayTest, ALostDisplayEndsTheGameInOrderAndFails)
{
    GameOnOwnServer run;
    if (run.server.Display().empty())
        GTEST_SKIP() << "Lost-display test skipped: Xvfb did not start";
    ASSERT_TRUE(run.OpenWindow()) << "no window opened\n" << run.pGame->Log();
    LauncherProcess& game = *run.pGame;

    run.server.Kill();
    // Speed is not the test's to judge: the limit only ends a game that spins for ever.
    EXPECT_EQ(game.WaitForExit(20s), VBackend::EXIT_DISPLAY_LOST) << game.Log();
    EXPECT_NE(game.Log().find("The display is lost: the X connection to " + run.server.Display() + " broke"),
              std::string::npos)
        << game.Log();
    EXPECT_TRUE(run.KeptTheSettings());
}

// As a desktop session ends: the X server goes and the game is signalled within a moment of each
// other. Whichever the game meets first, it ends in order with that one's code and says why. The
// second comes a little later each round, to meet the game at another point of its frame or of its
// shutdown; the limit only ends a game that hangs.
void ExpectSignalAndLostDisplayTogetherEndItInOrder(bool bSignalFirst)
{
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        GameOnOwnServer run;
        if (run.server.Display().empty())
            GTEST_SKIP() << "Lost-display test skipped: Xvfb did not start";
        ASSERT_TRUE(run.OpenWindow()) << "no window opened\n" << run.pGame->Log();
        LauncherProcess& game = *run.pGame;

        const auto gap = std::chrono::milliseconds(25 * round);
        if (bSignalFirst) {
            game.Signal(SIGTERM);
            std::this_thread::sleep_for(gap);
            run.server.Kill();
        } else {
            run.server.Kill();
            std::this_thread::sleep_for(gap);
            game.Signal(SIGTERM);
        }
        const int code = game.WaitForExit(60s);
        ASSERT_TRUE(code == 0 || code == VBackend::EXIT_DISPLAY_LOST) << "exit code " << code << "\n"
                                                                      << game.Log();
        const std::string why = code == 0 ? "Launcher: the game was shut down on SIGTERM"
                                          : "The display is lost: the X connection to ";
        EXPECT_NE(game.Log().find(why), std::string::npos) << game.Log();
        EXPECT_TRUE(run.KeptTheSettings());
    }
}

TEST_F(LauncherDisplayTest, ASignalThenALostDisplayEndTheGameInOrder)
{
    ExpectSignalAndLostDisplayTogetherEndItInOrder(true);
}

TEST_F(LauncherDisplayTest, ALostDisplayThenASignalEndTheGameInOrder)
{
    ExpectSignalAndLostDisplayTogetherEndItInOrder(false);
}

TEST_F(LauncherDisplayTest, SignalsEndTheWindowedGameInOrder)
{
    LauncherProcess::ExpectEachQuitSignalEndsItInOrder({"LIBGL_ALWAYS_SOFTWARE=1"}, "OpenGL ");
}

} // namespace
