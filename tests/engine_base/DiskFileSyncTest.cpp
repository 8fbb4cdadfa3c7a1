// What the atomic write flushes, seen by standing in for fsync() in this program: the file is
// flushed before the rename, and the folder after it, so that a power cut keeps the new name.
#include "engine/base/VDiskFile.h"
#include "engine_base/TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex g_syncedMutex;
std::vector<std::string> g_syncedFolders;

std::string PathOf(int fd)
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        std::lock_guard lock(g_syncedMutex);
        g_syncedFolders.push_back(PathOf(fd));
    }
    return real(fd);
}

namespace {

TEST(DiskFileSyncTest, TheAtomicWriteFlushesTheFolderThatHoldsTheNewName)
{
    TempFolder temp;
    ASSERT_TRUE(temp.IsValid());
    temp.MakeFolder("Saves");
    const std::string folder = std::filesystem::canonical(temp.Abs("Saves")).string();
    {
        std::lock_guard lock(g_syncedMutex);
        g_syncedFolders.clear();
    }
    ASSERT_TRUE(VDiskFile::WriteAtomically(folder + "/Slot1.sav", "slot one"));
    std::lock_guard lock(g_syncedMutex);
    EXPECT_EQ(g_syncedFolders, std::vector<std::string>{folder});
}

} // namespace
