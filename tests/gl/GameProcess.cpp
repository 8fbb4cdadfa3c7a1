/*
 * Forks a child that turns itself into the launcher, and lets the parent follow it through a log
 * file and its exit code. The constructor prepares the environment before the fork; Exec runs only
 * in the child and does not return. Stop ends and reaps the child, and the destructor calls it
 * with no patience, so a game still running then is killed almost at once.
 */
#include "gl/GameProcess.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

GameProcess::GameProcess(const TempDir& home) : m_logPath(home / "game.log")
{
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p)
        if (std::string(*p).rfind("SOLVARA_", 0) != 0)
            env.emplace_back(*p);
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR"})
        env.push_back(std::string(name) + "=" + home.Path());
    // The frame limit only ends a game that a test failed to close.
    env.push_back("SOLVARA_MAX_FRAMES=20000");
    env.push_back("ALSOFT_DRIVERS=null");
    // A leak report would turn a clean exit into a non-zero code in an AddressSanitizer build.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    m_pid = fork();
    if (m_pid == 0)
        Exec(env);
}

std::string GameProcess::Log() const
{
    return ReadFile(m_logPath);
}

int GameProcess::Stop(std::chrono::seconds patience)
{
    using Clock = std::chrono::steady_clock;
    // Covers a second Stop and a failed fork. Without it, kill would signal the test's own process
    // group for 0, or nearly every process for -1.
    if (m_pid <= 0)
        return m_exitCode;
    kill(m_pid, SIGTERM);
    const auto end = Clock::now() + patience;
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= end) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_pid = 0;
            return m_exitCode = -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    m_pid = 0;
    // A game that a signal ended has no exit code and also gives -1.
    return m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GameProcess::ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void GameProcess::Exec(const std::vector<std::string>& env) const
{
    // These pointers refer to the strings in env, which must stay unchanged until execve.
    std::vector<char*> envp;
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    if (chdir(SOLVARA_BIN_DIR) != 0 || !std::freopen(m_logPath.c_str(), "w", stderr) ||
        !std::freopen(m_logPath.c_str(), "a", stdout))
        _exit(127);
    char launcher[] = "./Launcher";
    char* argv[] = {launcher, nullptr};
    execve(launcher, argv, envp.data());
    // Reached only when execve fails; _exit skips the exit handlers and stdio buffers inherited
    // from the test.
    _exit(127);
}
