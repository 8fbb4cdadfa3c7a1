// Keeps a second copy of the game from starting: an exclusive flock on "<name>.lock" in the
// user's runtime folder, held for as long as this object holds it. The lock goes with the
// process, so a crashed game never blocks the next start.
#pragma once

#include <string>

class VSingleInstanceLock
{
public:
    VSingleInstanceLock() = default;
    ~VSingleInstanceLock();
    VSingleInstanceLock(const VSingleInstanceLock&) = delete;
    VSingleInstanceLock& operator=(const VSingleInstanceLock&) = delete;

    // False when another holder has the lock ("already exists") or on any error, including a
    // name that is empty or contains '/'. A lock already held by this object is released first.
    bool Acquire(const std::string& name);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

    // $XDG_RUNTIME_DIR when it names an existing folder, else /tmp; empty for a bad name.
    static std::string GetLockPath(const std::string& name);

private:
    int m_fd = -1;
};
