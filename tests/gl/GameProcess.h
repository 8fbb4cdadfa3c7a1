// build/Bin/Launcher started as a player starts it, with user folders of its own in a temporary
// home and what it logs in a file there. Used by the tests that play the game in a window.
#pragma once

#include "support/TempDir.h"

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

class GameProcess
{
public:
    explicit GameProcess(const TempDir& home);
    ~GameProcess() { Stop(std::chrono::seconds(0)); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    std::string Log() const;
    pid_t Pid() const { return m_pid; }

    // Asks the game to close as the window manager would, then waits; -1 when it had to be killed.
    int Stop(std::chrono::seconds patience);

    static std::string ReadFile(const std::string& path);

private:
    void Exec(const std::vector<std::string>& env) const;

    std::string m_logPath;
    pid_t m_pid = 0;
    int m_exitCode = -1;
};
