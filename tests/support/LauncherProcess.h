// build/Bin/Launcher started as a player starts it, as a process of its own: a program folder and
// user folders in a test's temporary home, what it prints in a file there. For the tests that play
// it in a window, signal it, take its display away and read how it ended.
#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class LauncherProcess
{
public:
    static constexpr int KILLED = -1; // it did not end by itself in time

    // extraEnv: "NAME=value" entries over the test's environment, whose SOLVARA_ settings go; its
    // ASAN_OPTIONS stay, so that the window tests' leave leak checks off and the launcher tests' on.
    explicit LauncherProcess(const TempDir& home, const std::vector<std::string>& extraEnv = {})
        : m_logPath(home / "launcher.log"), m_programFolder(home / "Bin")
    {
        ProvideProgramFolder(home);
        std::vector<std::string> settings = extraEnv;
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR"})
            settings.push_back(std::string(name) + "=" + home.Path());
        settings.push_back("ALSOFT_DRIVERS=null");
        // A variable set twice would be read from its first entry: the test's own would win.
        std::vector<std::string> env;
        for (char** p = environ; *p; ++p)
            if (std::string(*p).rfind("SOLVARA_", 0) != 0 && !SetIn(settings, *p))
                env.emplace_back(*p);
        env.insert(env.end(), settings.begin(), settings.end());
        m_pid = fork();
        if (m_pid == 0)
            Exec(env);
    }
    ~LauncherProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    LauncherProcess(const LauncherProcess&) = delete;
    LauncherProcess& operator=(const LauncherProcess&) = delete;

    // What the game printed, and the signal that ended it if one did.
    std::string Log() const
    {
        std::string log = ReadFile(m_logPath);
        if (m_endSignal)
            log += "[ended by signal " + std::to_string(m_endSignal) + " (" + strsignal(m_endSignal) + ")]\n";
        return log;
    }
    pid_t Pid() const { return m_pid; }
    const std::string& ProgramFolder() const { return m_programFolder; }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool WaitForLog(const std::string& text, std::chrono::seconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (Log().find(text) == std::string::npos) {
            if (m_pid <= 0 || std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    void Signal(int signal) const
    {
        if (m_pid > 0)
            kill(m_pid, signal);
    }
    // The exit code, or KILLED when it had to be ended after the limit (or died of a signal).
    int WaitForExit(std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= end) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                m_pid = 0;
                return KILLED;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_pid = 0;
        if (WIFSIGNALED(status))
            m_endSignal = WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : KILLED;
    }
    // Asks the game to close as the window manager would, then waits as WaitForExit does.
    int Stop(std::chrono::seconds patience)
    {
        Signal(SIGTERM);
        return WaitForExit(patience);
    }

    // Runs the game once per quit signal: once `ready` is in its log, the signal ends it in order,
    // saying so, with exit code 0.
    static void ExpectEachQuitSignalEndsItInOrder(const std::vector<std::string>& extraEnv,
                                                  const std::string& ready)
    {
        using namespace std::chrono_literals;
        for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
            SCOPED_TRACE(name);
            TempDir home;
            LauncherProcess game(home, extraEnv);
            ASSERT_TRUE(game.WaitForLog(ready, 30s)) << game.Log();
            game.Signal(signal);
            EXPECT_EQ(game.WaitForExit(30s), 0) << game.Log();
            EXPECT_NE(game.Log().find(std::string("Launcher: the game was shut down on ") + name),
                      std::string::npos)
                << game.Log();
        }
    }

private:
    // The program runs from a folder of its own (its screenshots and log go there): a copy of the
    // launcher beside the module, with the data set one folder up, as in build/.
    void ProvideProgramFolder(const TempDir& home) const
    {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::create_directories(m_programFolder, error);
        fs::copy_file(SOLVARA_BIN_DIR "/Launcher", m_programFolder + "/Launcher", error);
        fs::create_symlink(SOLVARA_BIN_DIR "/Game.vPlugin", m_programFolder + "/Game.vPlugin", error);
        fs::create_directory_symlink(SOLVARA_DATA_DIR, home / "Data", error);
    }

    static bool SetIn(const std::vector<std::string>& settings, const std::string& entry)
    {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        for (const std::string& setting : settings)
            if (setting.rfind(name, 0) == 0)
                return true;
        return false;
    }

    void Exec(const std::vector<std::string>& env) const
    {
        std::vector<char*> envp;
        for (const std::string& entry : env)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        if (chdir(m_programFolder.c_str()) != 0 || !std::freopen(m_logPath.c_str(), "w", stderr) ||
            !std::freopen(m_logPath.c_str(), "a", stdout))
            _exit(127);
        char launcher[] = "./Launcher";
        char* argv[] = {launcher, nullptr};
        execve(launcher, argv, envp.data());
        _exit(127);
    }

    std::string m_logPath;
    std::string m_programFolder;
    pid_t m_pid = 0;
    int m_endSignal = 0;
};
