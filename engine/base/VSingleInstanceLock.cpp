/*
 * Takes an exclusive flock on a file named after the lock and keeps its descriptor in m_fd, which
 * also records whether the lock is held. Acquire first drops what this object held, then builds
 * the path, creates the folder, opens the file and locks it; m_fd is set last, so a failed attempt
 * leaves nothing to release. Failures leave their cause in m_lastError.
 */
#include "engine/base/VSingleInstanceLock.h"

#include "engine/base/VSystemFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string LockFolder()
{
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    if (runtimeDir && *runtimeDir && std::filesystem::is_directory(runtimeDir, error))
        return runtimeDir;
    // A shared folder such as /tmp would let another user's file stop every start.
    std::string dataFolder;
    // The result is ignored because a folder that does not exist yet will do: Acquire creates it.
    // An unknown location leaves the string empty.
    VSystemFolders::GetLocalAppDataFolder(dataFolder, false);
    return dataFolder;
}

} // namespace

VSingleInstanceLock::~VSingleInstanceLock()
{
    Release();
}

VSingleInstanceLock::Result VSingleInstanceLock::Acquire(const std::string& name)
{
    Release();
    m_lastError.clear();
    const std::string path = GetLockPath(name);
    if (path.empty())
        return Fail(name.empty() || name.find('/') != std::string::npos ? "bad lock name \"" + name + "\""
                                                                        : "no folder for the lock file");
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // Without O_CLOEXEC a program started from this one would inherit the descriptor and could
    // keep the lock alive after this process ends.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fail(path + ": " + std::strerror(errno));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, so the cause is saved first.
        const int cause = errno;
        close(fd);
        if (cause == EWOULDBLOCK)
            return Result::HeldElsewhere;
        return Fail(path + ": " + std::strerror(cause));
    }
    m_fd = fd;
    return Result::Acquired;
}

VSingleInstanceLock::Result VSingleInstanceLock::Fail(const std::string& cause)
{
    m_lastError = cause;
    return Result::Failed;
}

void VSingleInstanceLock::Release()
{
    if (m_fd < 0)
        return;
    // The file stays: removing it would let a starting copy lock a fresh file while another
    // copy still holds the old one.
    flock(m_fd, LOCK_UN);
    close(m_fd);
    m_fd = -1;
}

std::string VSingleInstanceLock::GetLockPath(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    const std::string folder = LockFolder();
    return folder.empty() ? std::string() : folder + "/" + name + ".lock";
}
