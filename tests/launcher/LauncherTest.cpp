/*
 * Calls Launcher::Run inside the test process on small test modules and checks three things: the
 * exit code, the order of the module's calls and the messages logged. Environment variables set
 * before the run steer the module, and its calls come back as lines of a text file in the test's
 * temporary folder. The same folder holds the single-instance lock, so a test can take or block
 * that lock before the launcher asks for it.
 */
#include "launcher/Launcher.h"

#include "engine/base/VSingleInstanceLock.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("XDG_RUNTIME_DIR", m_dir.Path().c_str(), 1);
        setenv("FAKE_MODULE_LOG", (m_dir / "calls.txt").c_str(), 1);
        // The environment outlasts a test within one process, so a count or signal set by an
        // earlier test would otherwise steer this one.
        unsetenv("FAKE_MODULE_RUNS");
        unsetenv("FAKE_MODULE_SIGNAL");
    }

    static Launcher::Options WithModule(const std::string& name)
    {
        Launcher::Options options;
        options.moduleFile = std::string(SOLVARA_TEST_MODULES) + "/" + name;
        // The lock tests use this same name, for the lock they hold and for the lock file's path;
        // change them together.
        options.instanceName = "SolvaraLauncherTest";
        return options;
    }

    // One line per call, in order. A file that was never written reads as an empty string, which
    // is how tests see that nothing was called.
    std::string Calls() const
    {
        std::ifstream in(m_dir / "calls.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempDir m_dir;
    MessageCapture m_log;
};

TEST_F(LauncherTest, DrivesTheModuleUntilRunSaysStop)
{
    // Two runs ask to go on and the third says stop, hence three RunGameModule lines.
    setenv("FAKE_MODULE_RUNS", "2", 1);
    EXPECT_EQ(Launcher::Run(WithModule("FakeGame.vPlugin")), Launcher::EXIT_OK);
    EXPECT_EQ(Calls(), "InitGameModule\nRunGameModule\nRunGameModule\nRunGameModule\nDeInitGameModule\n");
    EXPECT_EQ(m_log.Count(VMessageLevel::MessageBox), 0);
}

TEST_F(LauncherTest, DeInitRunsEvenWhenTheFirstRunFails)
{
    setenv("FAKE_MODULE_RUNS", "0", 1);
    EXPECT_EQ(Launcher::Run(WithModule("FakeGame.vPlugin")), Launcher::EXIT_OK);
    EXPECT_EQ(Calls(), "InitGameModule\nRunGameModule\nDeInitGameModule\n");
}

TEST_F(LauncherTest, ASignalEndsTheLoopAndTheModuleIsStillDeInitialised)
{
    setenv("FAKE_MODULE_RUNS", "100", 1);
    // The signal comes in the second run, so the loop ends there although 100 runs were allowed.
    setenv("FAKE_MODULE_SIGNAL", "2", 1);
    EXPECT_EQ(Launcher::Run(WithModule("FakeGame.vPlugin")), Launcher::EXIT_OK);
    EXPECT_EQ(Calls(), "InitGameModule\nRunGameModule\nRunGameModule\nDeInitGameModule\n");
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "Launcher: the game was shut down on SIGTERM"),
              1);
}

TEST_F(LauncherTest, SecondInstanceSaysSoLeavesAtOnceAndLoadsNothing)
{
    VSingleInstanceLock first;
    // Held until the test ends, so the launcher finds the name taken even within the same process.
    ASSERT_EQ(first.Acquire("SolvaraLauncherTest"), VSingleInstanceLock::Result::Acquired);
    EXPECT_EQ(Launcher::Run(WithModule("FakeGame.vPlugin")), Launcher::EXIT_OK);
    EXPECT_EQ(Calls(), "");
    ASSERT_EQ(m_log.All().size(), 1u);
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "Launcher: the game is already running"), 1);
}

TEST_F(LauncherTest, ALockThatCannotBeMadeIsNoOtherInstanceButAFailure)
{
    // A folder where the lock file should be: it can be neither made nor opened.
    const std::string lockPath = m_dir / "SolvaraLauncherTest.lock";
    std::filesystem::create_directory(lockPath);
    EXPECT_EQ(Launcher::Run(WithModule("FakeGame.vPlugin")), Launcher::EXIT_NO_LOCK);
    EXPECT_EQ(Calls(), "");
    // Asserted first, since the loop below would pass on an empty log.
    ASSERT_EQ(m_log.CountStartingWith(VMessageLevel::System, "Launcher: the single-instance lock"), 1);
    for (const VMessage& m : m_log.All())
        EXPECT_NE(m.text.find(lockPath), std::string::npos) << m.text;
}

TEST_F(LauncherTest, MissingModuleShowsOneErrorBoxAndFails)
{
    EXPECT_EQ(Launcher::Run(WithModule("Missing.vPlugin")), Launcher::EXIT_NO_MODULE);
    ASSERT_EQ(m_log.Count(VMessageLevel::MessageBox), 1);
    for (const VMessage& m : m_log.All())
        if (m.level == VMessageLevel::MessageBox) {
            EXPECT_EQ(m.text, "Unable to load game module!");
            EXPECT_EQ(m.caption, "Error");
        }
    // The cause is logged too, so that a player's report says why.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "Launcher: "), 1);
}

TEST_F(LauncherTest, ModuleMissingAnExportCallsNoneOfThem)
{
    EXPECT_EQ(Launcher::Run(WithModule("PartialGame.vPlugin")), Launcher::EXIT_BAD_MODULE);
    // Not even InitGameModule, which shows that the exports are checked before the first call.
    EXPECT_EQ(Calls(), "");
    ASSERT_EQ(m_log.Count(VMessageLevel::MessageBox), 1);
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::MessageBox, "Unable to initialize game module!"), 1);
}

} // namespace
