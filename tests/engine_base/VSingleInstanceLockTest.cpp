/*
 * Checks a lock file that lets one copy of a program run at a time. The fixture points the
 * environment at a fresh temporary folder, so the tests work on their own lock files and leave the
 * user's alone. From there they follow the lock's life: which folder is chosen, how the file is
 * made, who gets it, and how it is let go by Release(), by the destructor or by the end of the
 * process. Throughout, HeldElsewhere must stay distinct from Failed, which means that the lock
 * could not be made.
 */
#include "engine/base/VSingleInstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Result = VSingleInstanceLock::Result;

// Unset and empty are different states for an environment variable, hence the optional. The 1 lets
// setenv replace a value that is already there.
void SetOrUnset(const char* variable, const std::optional<std::string>& value)
{
    if (value)
        setenv(variable, value->c_str(), 1);
    else
        unsetenv(variable);
}

class VSingleInstanceLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Variables that were not set get no entry in m_old, and TearDown() reads a missing entry
        // as one to unset again.
        for (const char* variable : kVariables)
            if (const char* old = std::getenv(variable))
                m_old[variable] = old;
        std::string pattern = (fs::temp_directory_path() / "solvara-lock-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_runtimeDir = pattern;
        setenv("XDG_RUNTIME_DIR", m_runtimeDir.c_str(), 1);
        // The fallback folder lies inside the temporary one too, so it is removed along with it.
        // It is not created here.
        setenv("XDG_DATA_HOME", (m_runtimeDir + "/share").c_str(), 1);
        m_name = "SolvaraLockTest" + std::to_string(getpid());
    }
    void TearDown() override
    {
        for (const char* variable : kVariables)
            SetOrUnset(variable, m_old.count(variable) ? std::optional(m_old[variable]) : std::nullopt);
        std::error_code error;
        // One test takes away write permission, and without giving it back the folder's contents
        // could not be deleted. The error code keeps a failed cleanup from throwing.
        fs::permissions(m_runtimeDir, fs::perms::owner_all, error);
        fs::remove_all(m_runtimeDir, error);
    }

    static constexpr const char* kVariables[] = {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "HOME"};
    std::map<std::string, std::string> m_old;
    std::string m_runtimeDir;
    std::string m_name;
};

TEST_F(VSingleInstanceLockTest, LockFileGoesToTheRuntimeFolderElseTheUsersOwnDataFolder)
{
    const std::string plainFile = m_runtimeDir + "/not-a-folder";
    std::ofstream(plainFile) << "x";
    const std::string dataHome = m_runtimeDir + "/share";
    const std::string home = m_runtimeDir + "/home";
    struct Case
    {
        std::optional<std::string> runtimeDir, dataHome, home; // nullopt: unset
        std::string expectedFolder;                            // empty: no lock path
    };
    // The runtime folder is used only if it is an existing folder; unset, missing or a plain file,
    // it gives way to the data folder. That one need not exist yet. Without XDG_DATA_HOME the path
    // is built from HOME, and with none of the three there is no path.
    const Case cases[] = {
        {m_runtimeDir, dataHome, home, m_runtimeDir},
        {std::nullopt, dataHome, home, dataHome},
        {"", dataHome, home, dataHome},
        {"/no/such/folder", dataHome, home, dataHome},
        {plainFile, dataHome, home, dataHome},
        {std::nullopt, std::nullopt, home, home + "/.local/share"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtimeDir.value_or("(unset)") + " " + c.dataHome.value_or("(unset)") + " " +
                     c.home.value_or("(unset)"));
        SetOrUnset("XDG_RUNTIME_DIR", c.runtimeDir);
        SetOrUnset("XDG_DATA_HOME", c.dataHome);
        SetOrUnset("HOME", c.home);
        EXPECT_EQ(VSingleInstanceLock::GetLockPath("Solvara"),
                  c.expectedFolder.empty() ? "" : c.expectedFolder + "/Solvara.lock");
    }
}

TEST_F(VSingleInstanceLockTest, AcquireCreatesTheLockFile)
{
    VSingleInstanceLock lock;
    ASSERT_EQ(lock.Acquire(m_name), Result::Acquired);
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_TRUE(fs::exists(m_runtimeDir + "/" + m_name + ".lock"));
}

TEST_F(VSingleInstanceLockTest, WithoutARuntimeFolderTheDataFolderIsMadeForIt)
{
    unsetenv("XDG_RUNTIME_DIR");
    // Two levels are missing here, so Acquire() has to create the parent folder as well.
    const std::string dataHome = m_runtimeDir + "/new/share";
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    VSingleInstanceLock lock;
    ASSERT_EQ(lock.Acquire(m_name), Result::Acquired) << lock.GetLastError();
    EXPECT_TRUE(fs::exists(dataHome + "/" + m_name + ".lock"));
}

// A lock that cannot be made is not another running copy: it fails, saying where and why.
TEST_F(VSingleInstanceLockTest, ALockThatCannotBeMadeFailsWithItsPath)
{
    const std::string plainFile = m_runtimeDir + "/not-a-folder";
    std::ofstream(plainFile) << "x";
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        std::string path; // in the error
    };
    // The cases run in this order in one environment, and what an earlier one arranged stays in
    // place. The folder blocking the lock's name does not disturb the later cases, since they
    // unset XDG_RUNTIME_DIR.
    const Case cases[] = {
        {"the lock's name is taken by a folder",
         [&] { fs::create_directory(m_runtimeDir + "/" + m_name + ".lock"); }, m_runtimeDir},
        {"the data folder cannot be made",
         [&] {
             unsetenv("XDG_RUNTIME_DIR");
             setenv("XDG_DATA_HOME", (plainFile + "/share").c_str(), 1);
         },
         plainFile},
        {"the user has no data folder",
         [&] {
             unsetenv("XDG_RUNTIME_DIR");
             unsetenv("XDG_DATA_HOME");
             unsetenv("HOME");
         },
         "no folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        VSingleInstanceLock lock;
        EXPECT_EQ(lock.Acquire(m_name), Result::Failed);
        EXPECT_FALSE(lock.IsHeld());
        EXPECT_NE(lock.GetLastError().find(c.path), std::string::npos) << lock.GetLastError();
    }
}

TEST_F(VSingleInstanceLockTest, AnUnwritableFolderFailsRatherThanMeaningAnotherCopy)
{
    // Root ignores the permission bits, so the lock would be acquired and the test would fail for
    // no good reason.
    if (geteuid() == 0)
        GTEST_SKIP() << "Unwritable-folder test skipped: root writes anywhere";
    fs::permissions(m_runtimeDir, fs::perms::owner_read | fs::perms::owner_exec);
    VSingleInstanceLock lock;
    EXPECT_EQ(lock.Acquire(m_name), Result::Failed);
    EXPECT_NE(lock.GetLastError().find(m_runtimeDir), std::string::npos) << lock.GetLastError();
}

TEST_F(VSingleInstanceLockTest, OneHolderAtATime)
{
    // Declared outside the inner block so that it outlives the first lock and can try again after
    // that one is destroyed.
    VSingleInstanceLock second;
    {
        VSingleInstanceLock first;
        ASSERT_EQ(first.Acquire(m_name), Result::Acquired);
        EXPECT_EQ(second.Acquire(m_name), Result::HeldElsewhere);
        EXPECT_FALSE(second.IsHeld());
        first.Release();
        EXPECT_FALSE(first.IsHeld());
        EXPECT_EQ(second.Acquire(m_name), Result::Acquired);
        // Hands the lock back to the first object, so that the block ends with it held and the
        // destructor has something to release.
        second.Release();
        ASSERT_EQ(first.Acquire(m_name), Result::Acquired);
    } // the destructor lets go
    EXPECT_EQ(second.Acquire(m_name), Result::Acquired);
}

TEST_F(VSingleInstanceLockTest, AnotherProcessHoldingItBlocksUntilItExits)
{
    int toChild[2];
    int toParent[2];
    // One pipe tells the parent that the child has tried the lock, the other tells the child when
    // it may exit. This fixes the order without any sleeping.
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(toChild[1]); // else the child never sees the parent close its end
        close(toParent[0]);
        VSingleInstanceLock lock;
        // The child sends its result as a letter, because a failed check in its own copy of the
        // process would not be counted in the parent.
        const char held = lock.Acquire(m_name) == Result::Acquired ? 'y' : 'n';
        (void)!write(toParent[1], &held, 1);
        char go = 0;
        (void)!read(toChild[0], &go, 1); // hold until the parent has tried
        // Skips the destructors, so the lock is dropped by the process ending and not by
        // Release(). It also keeps the child from running on into the rest of the tests.
        _exit(0);
    }
    close(toChild[0]);
    close(toParent[1]);

    char childHeld = 0;
    // Waits until the child has tried the lock. If the child dies first, the read returns 0
    // instead of hanging, because the parent has closed its own copy of the writing end.
    const bool childAnswered = read(toParent[0], &childHeld, 1) == 1;
    VSingleInstanceLock lock;
    const Result whileChildHolds = lock.Acquire(m_name);
    close(toChild[1]); // lets the child exit
    int status = 0;
    // The child must be gone before the last Acquire() below, or the lock might still be held.
    waitpid(child, &status, 0);
    close(toParent[0]);

    // The checks come after the child has been waited for, so a failed assertion cannot leave it
    // behind.
    ASSERT_TRUE(childAnswered);
    EXPECT_EQ(childHeld, 'y');
    EXPECT_EQ(whileChildHolds, Result::HeldElsewhere);
    EXPECT_EQ(lock.Acquire(m_name), Result::Acquired) << "the lock goes with the process that held it";
}

TEST_F(VSingleInstanceLockTest, BadNamesFail)
{
    // A name with a slash would put the file in some other folder, so it gets no path at all and
    // Acquire() fails.
    const char* names[] = {"", "a/b", "/absolute", "../up"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        VSingleInstanceLock lock;
        EXPECT_EQ(VSingleInstanceLock::GetLockPath(name), "");
        EXPECT_EQ(lock.Acquire(name), Result::Failed);
        EXPECT_FALSE(lock.IsHeld());
    }
}

} // namespace
