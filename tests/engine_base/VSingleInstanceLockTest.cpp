#include "engine/base/VSingleInstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class VSingleInstanceLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old)
            m_oldRuntimeDir = old;
        std::string pattern = (fs::temp_directory_path() / "solvara-lock-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_runtimeDir = pattern;
        setenv("XDG_RUNTIME_DIR", m_runtimeDir.c_str(), 1);
        m_name = "SolvaraLockTest" + std::to_string(getpid());
    }
    void TearDown() override
    {
        if (m_oldRuntimeDir)
            setenv("XDG_RUNTIME_DIR", m_oldRuntimeDir->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code error;
        fs::remove_all(m_runtimeDir, error);
    }

    std::optional<std::string> m_oldRuntimeDir;
    std::string m_runtimeDir;
    std::string m_name;
};

TEST_F(VSingleInstanceLockTest, LockFileGoesToTheRuntimeFolderElseTmp)
{
    const std::string plainFile = m_runtimeDir + "/not-a-folder";
    std::ofstream(plainFile) << "x";
    struct Case
    {
        const char* runtimeDir; // null: unset
        std::string expectedFolder;
    };
    const Case cases[] = {
        {m_runtimeDir.c_str(), m_runtimeDir}, {nullptr, "/tmp"},           {"", "/tmp"},
        {"/no/such/folder", "/tmp"},          {plainFile.c_str(), "/tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtimeDir ? c.runtimeDir : "(unset)");
        if (c.runtimeDir)
            setenv("XDG_RUNTIME_DIR", c.runtimeDir, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(VSingleInstanceLock::GetLockPath("Solvara"), c.expectedFolder + "/Solvara.lock");
    }
}

TEST_F(VSingleInstanceLockTest, AcquireCreatesTheLockFile)
{
    VSingleInstanceLock lock;
    ASSERT_TRUE(lock.Acquire(m_name));
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_TRUE(fs::exists(m_runtimeDir + "/" + m_name + ".lock"));
}

TEST_F(VSingleInstanceLockTest, OneHolderAtATime)
{
    VSingleInstanceLock second;
    {
        VSingleInstanceLock first;
        ASSERT_TRUE(first.Acquire(m_name));
        EXPECT_FALSE(second.Acquire(m_name));
        EXPECT_FALSE(second.IsHeld());
        first.Release();
        EXPECT_FALSE(first.IsHeld());
        EXPECT_TRUE(second.Acquire(m_name));
        second.Release();
        ASSERT_TRUE(first.Acquire(m_name));
    } // the destructor lets go
    EXPECT_TRUE(second.Acquire(m_name));
}

TEST_F(VSingleInstanceLockTest, AnotherProcessHoldingItBlocksUntilItExits)
{
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(toChild[1]); // else the child never sees the parent close its end
        close(toParent[0]);
        VSingleInstanceLock lock;
        const char held = lock.Acquire(m_name) ? 'y' : 'n';
        (void)!write(toParent[1], &held, 1);
        char go = 0;
        (void)!read(toChild[0], &go, 1); // hold until the parent has tried
        _exit(0);
    }
    close(toChild[0]);
    close(toParent[1]);

    char childHeld = 0;
    const bool childAnswered = read(toParent[0], &childHeld, 1) == 1;
    VSingleInstanceLock lock;
    const bool acquiredWhileChildHolds = lock.Acquire(m_name);
    close(toChild[1]); // lets the child exit
    int status = 0;
    waitpid(child, &status, 0);
    close(toParent[0]);

    ASSERT_TRUE(childAnswered);
    EXPECT_EQ(childHeld, 'y');
    EXPECT_FALSE(acquiredWhileChildHolds);
    EXPECT_TRUE(lock.Acquire(m_name)) << "the lock goes with the process that held it";
}

TEST_F(VSingleInstanceLockTest, BadNamesFail)
{
    const char* names[] = {"", "a/b", "/absolute", "../up"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        VSingleInstanceLock lock;
        EXPECT_EQ(VSingleInstanceLock::GetLockPath(name), "");
        EXPECT_FALSE(lock.Acquire(name));
        EXPECT_FALSE(lock.IsHeld());
    }
}

} // namespace
