#include "engine/base/VSingleInstanceLock.h"

#include <cstdlib>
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
    return "/tmp";
}

} // namespace

VSingleInstanceLock::~VSingleInstanceLock()
{
    Release();
}

bool VSingleInstanceLock::Acquire(const std::string& name)
{
    Release();
    const std::string path = GetLockPath(name);
    if (path.empty())
        return false;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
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
    return LockFolder() + "/" + name + ".lock";
}
