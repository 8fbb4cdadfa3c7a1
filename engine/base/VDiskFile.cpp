#include "engine/base/VDiskFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kReadChunk = 64 * 1024;
constexpr int kTempNameAttempts = 16;
constexpr std::string_view kTempMarker = ".tmp";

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

std::string ErrorText(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool Failed(std::string* pWhy, const std::string& why)
{
    if (pWhy)
        *pWhy = why;
    return false;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that wrote a temporary named as CreateTemporarySibling names them
// (".Settings.xml.tmp<pid>_<n>"); 0 for any other name.
pid_t WriterOfTemporary(const std::string& name)
{
    const size_t tmp = name.rfind(kTempMarker);
    const size_t underscore = name.rfind('_');
    if (name.empty() || name[0] != '.' || tmp == std::string::npos || underscore == std::string::npos ||
        underscore < tmp)
        return 0;
    const std::string_view view(name);
    const std::string_view pid = view.substr(tmp + kTempMarker.size(), underscore - tmp - kTempMarker.size());
    if (!AllDigits(pid) || !AllDigits(view.substr(underscore + 1)) || pid.size() > 9)
        return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Our own process counts as alive: its temporaries may belong to a write under way.
bool ProcessIsAlive(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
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

bool VDiskFile::ReadAll(const std::string& nativePath, std::string& contents, size_t maxBytes, bool* pTooLong)
{
    contents.clear();
    if (pTooLong)
        *pTooLong = false;
    if (!IsRegularFile(nativePath))
        return false;
    FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (!file)
        return false;
    std::string data;
    char buffer[kReadChunk];
    size_t got = 0;
    while (data.size() <= maxBytes && (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        data.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (data.size() > maxBytes && pTooLong)
        *pTooLong = true;
    if (failed || data.size() > maxBytes)
        return false;
    contents = std::move(data);
    return true;
}

bool VDiskFile::WriteAtomically(const std::string& nativePath, const std::string& contents, std::string* pWhy,
                                const ReadBackCheck& check)
{
    std::string why;
    // A folder in the target's place is left to rename() to refuse, after the temporary exists.
    if (nativePath.empty() || nativePath.back() == '/')
        why = "no file name";
    else if (!IsDirectory(ParentFolder(nativePath)))
        why = "the folder " + ParentFolder(nativePath) + " does not exist";
    std::string tempPath;
    const int fd = why.empty() ? CreateTemporarySibling(nativePath, tempPath) : -1;
    if (fd < 0) {
        if (why.empty())
            why = ErrorText("cannot create a file in " + ParentFolder(nativePath));
        return Failed(pWhy, why);
    }
    CopyModeOfExistingTarget(fd, nativePath);
    const bool written = WriteAllAndSync(fd, contents);
    if (!written)
        why = ErrorText("cannot write " + tempPath);
    if (::close(fd) != 0 && why.empty())
        why = ErrorText("cannot write " + tempPath);
    if (why.empty())
        why = CheckReadBack(tempPath, contents, check);
    if (why.empty() && ::rename(tempPath.c_str(), nativePath.c_str()) != 0)
        why = ErrorText("cannot replace " + nativePath);
    if (why.empty()) {
        SyncFolder(ParentFolder(nativePath));
        return true;
    }
    ::unlink(tempPath.c_str());
    return Failed(pWhy, why);
}

std::string VDiskFile::CheckReadBack(const std::string& tempPath, const std::string& contents,
                                     const ReadBackCheck& check)
{
    std::string written;
    if (!ReadAll(tempPath, written))
        return ErrorText("cannot read back " + tempPath);
    if (written != contents)
        return "what was written does not read back";
    return check ? check(written) : std::string();
}

void VDiskFile::RemoveStaleTemporaries(const std::string& nativeFolder)
{
    std::error_code error;
    for (fs::directory_iterator it(nativeFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const pid_t writer = WriterOfTemporary(name);
        if (writer > 0 && !ProcessIsAlive(writer))
            ::unlink(it->path().c_str());
    }
}

int VDiskFile::CreateTemporarySibling(const std::string& nativePath, std::string& tempPath)
{
    // Hidden name next to the target: rename() is only atomic within one file system.
    static std::atomic<unsigned> counter{0};
    const std::string stem =
        ParentFolder(nativePath) + "/." + BaseName(nativePath) + std::string(kTempMarker);
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        tempPath = stem + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void VDiskFile::SyncFolder(const std::string& nativeFolder)
{
    // The new name lives in the folder: until the folder is on disk a power cut can bring back the
    // old file, or none. The file itself is already in place, so a file system that cannot flush a
    // folder does not make the write fail.
    const int fd = ::open(nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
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
