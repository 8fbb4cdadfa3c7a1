// Starts the real program against the sample data set, headless, and reads what it logs.
#include "support/LauncherProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    std::string output;
};

ProgramRun RunLauncher(const TempDir& home, const std::string& extraEnv)
{
    // A sanitized build's leak check runs at the program's exit and fails the run.
    const std::string command =
        "cd " SOLVARA_BIN_DIR " && env SOLVARA_VIDEO=headless XDG_RUNTIME_DIR=" + home.Path() +
        " XDG_DATA_HOME=" + home.Path() + "/share XDG_DOCUMENTS_DIR=" + home.Path() + "/Documents " +
        extraEnv + " ./Launcher 2>&1";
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
    EXPECT_NE(run.output.find("Adding data directory \".\\..\\Data\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Settings read from"), std::string::npos) << run.output;
    // First run: the shipped defaults were copied into the user's settings folder.
    FILE* settings = fopen((home.Path() + "/share/Solvara/Settings.xml").c_str(), "r");
    EXPECT_NE(settings, nullptr);
    if (settings)
        fclose(settings);
}

// A player's Ctrl+C or the system's shutdown: the game quits as from the menu, and that is no
// failure.
TEST(LauncherEndToEnd, HeadlessRunQuitsInOrderOnSignals)
{
    LauncherProcess::ExpectEachQuitSignalEndsItInOrder({"SOLVARA_VIDEO=headless"}, "Settings read from");
}

} // namespace
