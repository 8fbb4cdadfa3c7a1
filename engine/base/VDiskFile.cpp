#include "engine/base/VDiskFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kReadChunk = 64 * 1024;
constexpr int kTempNameAttempts = 16;

std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keep the permissions of a file we replace; new files get the usual 0666 minus umask from open().
void CopyModeOfExistingTarget(int fd, const std::string& target)
{
    struct stat info;
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::fchmod(fd, info.st_mode & 07777);
}

} // namespace

bool VDiskFile::IsRegularFile(const std::string& nativePath)
{
    struct stat info;
    return !nativePath.empty() && ::stat(nativePath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool VDiskFile::IsDirectory(const std::string& nativePath)
{
    struct stat info;
    return !nativePath.empty() && ::stat(nativePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool VDiskFile::EntryExists(const std::string& nativePath)
{
    struct stat info;
    return !nativePath.empty() && ::lstat(nativePath.c_str(), &info) == 0;
}

bool VDiskFile::ReadAll(const std::string& nativePath, std::string& contents)
{
    contents.clear();
    if (!IsRegularFile(nativePath))
        return false;
    FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (!file)
        return false;
    std::string data;
    char buffer[kReadChunk];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        data.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return false;
    contents = std::move(data);
    return true;
}

bool VDiskFile::WriteAtomically(const std::string& nativePath, const std::string& contents)
{
    // A folder in the target's place is left to rename() to refuse, after the temporary exists.
    if (nativePath.empty() || nativePath.back() == '/')
        return false;
    if (!IsDirectory(ParentFolder(nativePath)))
        return false;
    std::string tempPath;
    const int fd = CreateTemporarySibling(nativePath, tempPath);
    if (fd < 0)
        return false;
    CopyModeOfExistingTarget(fd, nativePath);
    const bool written = WriteAllAndSync(fd, contents);
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(tempPath.c_str(), nativePath.c_str()) == 0)
        return true;
    ::unlink(tempPath.c_str());
    return false;
}

int VDiskFile::CreateTemporarySibling(const std::string& nativePath, std::string& tempPath)
{
    // Hidden name next to the target: rename() is only atomic within one file system.
    static std::atomic<unsigned> counter{0};
    const std::string stem = ParentFolder(nativePath) + "/." + BaseName(nativePath) + ".tmp";
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        tempPath = stem + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool VDiskFile::WriteAllAndSync(int fd, const std::string& contents)
{
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    // Without the sync a power cut after the rename can leave an empty file on some file systems.
    return ::fsync(fd) == 0;
}
