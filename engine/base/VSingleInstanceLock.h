// Keeps a second copy of the game from starting: an exclusive flock on "<name>.lock" in the
// user's runtime folder, held for as long as this object holds it. The lock goes with the
// process, so a crashed game never blocks the next start.
#pragma once

#include <string>

class VSingleInstanceLock
{
public:
    enum class Result
    {
        Acquired,
        HeldElsewhere, // another holder has it: "already exists"
        Failed,        // no lock could be made: a bad name, a folder or file we may not write
    };

    VSingleInstanceLock() = default;
    ~VSingleInstanceLock();
    VSingleInstanceLock(const VSingleInstanceLock&) = delete;
    VSingleInstanceLock& operator=(const VSingleInstanceLock&) = delete;

    // A name that is empty or contains '/' fails. A lock already held by this object is released
    // first.
    Result Acquire(const std::string& name);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // Why the last Acquire failed, for the log.
    const std::string& GetLastError() const { return m_lastError; }

    // $XDG_RUNTIME_DIR when it names an existing folder, else the user's own data folder (never a
    // folder that other users share); empty for a bad name or when the user has no data folder.
    static std::string GetLockPath(const std::string& name);

private:
    Result Fail(const std::string& cause);

    int m_fd = -1;
    std::string m_lastError;
};
