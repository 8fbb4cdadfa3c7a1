/*
 * Looks up system folders and does file operations on paths in the game's spelling. Paths handed
 * in by callers go through Resolve, which converts them to native form and then settles their
 * case, before they reach a system call or VDiskFile. The data and documents folders share
 * UserFolder, which tries an XDG variable and then a place below HOME. The std::filesystem calls
 * that touch the disk take an error_code, so their failures do not throw.
 */
#include "engine/base/VSystemFolders.h"

#include "engine/base/VDiskFile.h"
#include "engine/base/VFileManager.h"
#include "engine/base/VStringUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// XDG treats relative values as invalid, and so do we: they would move with the current directory.
std::string AbsoluteEnvironmentPath(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

} // namespace

std::string VSystemFolders::GetProgramFolder()
{
    std::error_code error;
    // On Linux this link names the running executable, whatever the current directory is.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

std::string VSystemFolders::GetCurrentDirectory()
{
    std::error_code error;
    const fs::path current = fs::current_path(error);
    return error ? std::string() : current.string();
}

bool VSystemFolders::SetCurrentDirectory(const std::string& path)
{
    const std::string native = Resolve(path);
    return !native.empty() && ::chdir(native.c_str()) == 0;
}

bool VSystemFolders::GetLocalAppDataFolder(std::string& out, bool create)
{
    return UserFolder("XDG_DATA_HOME", ".local/share", out, create);
}

bool VSystemFolders::GetDocumentsFolder(std::string& out, bool create)
{
    return UserFolder("XDG_DOCUMENTS_DIR", "Documents", out, create);
}

bool VSystemFolders::CreateDirectory(const std::string& path, bool* pAlreadyExisted)
{
    // Cleared before anything can fail, so the caller reads a defined value on every return path.
    if (pAlreadyExisted)
        *pAlreadyExisted = false;
    const std::string native = Resolve(path);
    if (native.empty())
        return false;
    if (::mkdir(native.c_str(), 0777) == 0)
        return true;
    // mkdir reports EEXIST for a plain file of that name too, so only a real folder counts as
    // success.
    if (errno != EEXIST || !VDiskFile::IsDirectory(native))
        return false;
    if (pAlreadyExisted)
        *pAlreadyExisted = true;
    return true;
}

bool VSystemFolders::DirectoryExists(const std::string& path)
{
    return VDiskFile::IsDirectory(Resolve(path));
}

bool VSystemFolders::FileExists(const std::string& path)
{
    return VDiskFile::IsRegularFile(Resolve(path));
}

bool VSystemFolders::CopyFile(const std::string& from, const std::string& to, std::string* pWhy)
{
    std::string contents;
    // The whole file is held in memory between reading and writing, so the source is no longer
    // needed once the target is written.
    if (!VDiskFile::ReadAll(Resolve(from), contents)) {
        if (pWhy)
            *pWhy = "cannot read " + from;
        return false;
    }
    return VDiskFile::WriteAtomically(Resolve(to), contents, pWhy);
}

bool VSystemFolders::RenameFile(const std::string& from, const std::string& to, std::string* pWhy)
{
    if (::rename(Resolve(from).c_str(), Resolve(to).c_str()) == 0)
        return true;
    if (pWhy)
        *pWhy = std::strerror(errno);
    return false;
}

void VSystemFolders::RemoveStaleTemporaries(const std::string& folder)
{
    VDiskFile::RemoveStaleTemporaries(Resolve(folder));
}

std::vector<std::string> VSystemFolders::ListFiles(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    const std::string native = Resolve(folder);
    if (native.empty())
        return names;
    const std::string wanted = NormalizeExtension(extension);
    std::error_code error;
    // A folder that cannot be opened gives an empty list; an error while advancing ends the loop
    // and keeps the names found so far.
    for (fs::directory_iterator it(native, error), end; !error && it != end; it.increment(error)) {
        // A separate error code lets an entry whose type cannot be read be skipped without ending
        // the whole listing.
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(typeError) && HasExtension(name, wanted))
            names.push_back(name);
    }
    // Directory order is unspecified. The sort compares bytes, so "B.sav" comes before "a.sav".
    std::sort(names.begin(), names.end());
    return names;
}

std::string VSystemFolders::Resolve(const std::string& path)
{
    return VFileManager::ResolveCase(VFileManager::ToNativePath(path));
}

bool VSystemFolders::UserFolder(const char* variable, const char* homeRelative, std::string& out, bool create)
{
    std::string folder = AbsoluteEnvironmentPath(variable);
    // With XDG_DATA_HOME unset or relative and HOME set to "/home/player", the data folder becomes
    // "/home/player/.local/share". If HOME is no absolute path either, out stays as the caller
    // left it.
    if (folder.empty()) {
        const std::string home = AbsoluteEnvironmentPath("HOME");
        if (home.empty())
            return false;
        folder = home + "/" + homeRelative;
    }
    out = Resolve(folder);
    // The creation error is not looked at, since the check below decides the result either way.
    if (create && !VDiskFile::IsDirectory(out)) {
        std::error_code error;
        fs::create_directories(out, error);
    }
    return VDiskFile::IsDirectory(out);
}

bool VSystemFolders::HasExtension(const std::string& fileName, const std::string& wantedExtension)
{
    // The dot is part of the comparison: "sav" matches "one.SAV" but not "onesav".
    return wantedExtension.empty() || VStringUtil::EndsWithNoCase(fileName, "." + wantedExtension);
}

std::string VSystemFolders::NormalizeExtension(const std::string& extension)
{
    // The game passes search patterns in the Windows manner ("*.sav"); an empty result lists all files.
    if (extension == "*" || extension == "*.*")
        return {};
    // Leading stars and dots are skipped: in "*.sav" the first other character is at 2, which
    // leaves "sav". Inner dots stay, so "*.tar.gz" becomes "tar.gz".
    const size_t start = extension.find_first_not_of("*.");
    return start == std::string::npos ? std::string() : extension.substr(start);
}
