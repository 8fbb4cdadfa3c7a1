// Starts the real program against the sample data set, headless, and reads what it logs.
#include "support/LauncherProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    std::string output;
};

// Runs the launcher in the folder, by default the build's own.
ProgramRun RunLauncher(const TempDir& home, const std::string& extraEnv,
                       const std::string& folder = SOLVARA_BIN_DIR)
{
    // A sanitized build's leak check runs at the program's exit and fails the run.
    const std::string command = "cd " + folder +
                                " && env SOLVARA_VIDEO=headless XDG_RUNTIME_DIR=" + home.Path() +
                                " XDG_DATA_HOME=" + home.Path() + "/share XDG_DOCUMENTS_DIR=" + home.Path() +
                                "/Documents " + extraEnv + " ./Launcher 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe))
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(LauncherEndToEnd, HeadlessRunEndsCleanlyAfterTheFrameLimit)
{
    TempDir home;
    const ProgramRun run = RunLauncher(home, "SOLVARA_MAX_FRAMES=5");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Paths as the file system found them, and no word of folders the game does not ship.
    const std::string data = std::filesystem::path(SOLVARA_BIN_DIR "/../Data").lexically_normal();
    EXPECT_NE(run.output.find("Adding data directory \"" + data + "\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Settings read from \"" + home.Path() + "/share/Solvara/Settings.xml\""),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Warning"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\\'), std::string::npos) << run.output;
    // First run: the shipped defaults were copied into the user's settings folder.
    FILE* settings = fopen((home.Path() + "/share/Solvara/Settings.xml").c_str(), "r");
    EXPECT_NE(settings, nullptr);
    if (settings)
        fclose(settings);
}

// Started again while it runs: the player is told why no second game comes, on the terminal and
// in the running game's log, which keeps what it had; that is no failure.
TEST(LauncherEndToEnd, ASecondStartSaysTheGameIsAlreadyRunning)
{
    using namespace std::chrono_literals;
    TempDir home;
    LauncherProcess first(home, {"SOLVARA_VIDEO=headless"});
    ASSERT_TRUE(first.WaitForLog("Settings read from", 30s)) << first.Log();

    const ProgramRun second = RunLauncher(home, "", first.ProgramFolder());
    EXPECT_EQ(second.exitCode, 0) << second.output;
    const std::string kRunning = "Launcher: the game is already running";
    EXPECT_NE(second.output.find(kRunning), std::string::npos) << second.output;
    const std::string log = LauncherProcess::ReadFile(first.ProgramFolder() + "/Solvara.log");
    EXPECT_NE(log.find("Settings read from"), std::string::npos) << log;
    EXPECT_NE(log.find(kRunning), std::string::npos) << log;

    EXPECT_EQ(first.Stop(30s), 0) << first.Log();
}

// A player's Ctrl+C or the system's shutdown: the game quits as from the menu, and that is no
// failure.
TEST(LauncherEndToEnd, HeadlessRunQuitsInOrderOnSignals)
{
    LauncherProcess::ExpectEachQuitSignalEndsItInOrder({"SOLVARA_VIDEO=headless"}, "Settings read from");
}

} // namespace
