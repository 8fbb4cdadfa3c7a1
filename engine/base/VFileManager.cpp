/*
 * Names in the game's or the native style are turned into file contents. The lookups meet in Find,
 * whose Scope decides whether the disk may be tried after the data directories or the name must
 * stay inside them. A search ends as found, as missing with an empty reason, or as refused with a
 * reason, which Refused hands to the caller or logs. m_mutex guards the directory list, and
 * searches walk a Snapshot of it. Writing skips the data directories and goes straight to a native
 * path.
 */
#include "engine/base/VFileManager.h"

#include "engine/base/VDiskFile.h"
#include "engine/base/VFolderDataDirectory.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/VZipDataDirectory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsArchiveName(const std::string& path)
{
    return VStringUtil::EndsWithNoCase(path, ".zip") || VStringUtil::EndsWithNoCase(path, ".v");
}

// An empty name gives the folder with a closing slash, "/data" becoming "/data/", which InsideData
// relies on for its prefix test.
std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool SameLocation(const VDataDirectory& directory, const std::string& absolutePath)
{
    if (directory.GetPath() == absolutePath)
        return true;
    std::error_code error;
    // Catches one folder reached under two spellings, such as through a link, which the text
    // comparison above misses.
    return fs::equivalent(directory.GetPath(), absolutePath, error) && !error;
}

std::string TooLong(size_t maxBytes)
{
    return "it is longer than the " + std::to_string(maxBytes) + " bytes a file of its kind may have";
}

// Said by the caller when it asked for the reason, else here.
bool Refused(const std::string& name, const std::string& why, std::string* pWhy)
{
    if (pWhy)
        *pWhy = why;
    else if (!why.empty())
        VMessageLog::Warning("File '%s' is not read: %s", name.c_str(), why.c_str());
    return false;
}

// "/x" is a native absolute path; "\\x" is the game's way of naming x at the data directories' top.
bool IsNativeAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string StripLeadingSeparators(const std::string& path)
{
    const size_t first = path.find_first_not_of('/');
    return first == std::string::npos ? std::string() : path.substr(first);
}

} // namespace

VFileManager& VFileManager::Instance()
{
    static VFileManager manager;
    return manager;
}

void VFileManager::RemoveAllDataDirectories()
{
    std::lock_guard lock(m_mutex);
    // A search already under way is not disturbed: its Snapshot shares ownership of the
    // directories.
    m_directories.clear();
}

bool VFileManager::AddDataDirectory(const std::string& path)
{
    // Made absolute now, so a later change of the current folder does not move the data directory.
    const std::string absolutePath = AbsoluteResolved(path);
    if (absolutePath.empty())
        return false;
    // Held from the duplicate check to the push_back, so two threads cannot both add the same
    // location.
    std::lock_guard lock(m_mutex);
    // A location already listed counts as success and keeps its earlier place in the search order.
    for (const auto& directory : m_directories)
        if (SameLocation(*directory, absolutePath))
            return true;
    std::shared_ptr<const VDataDirectory> directory = OpenDataDirectory(absolutePath);
    if (!directory)
        return false;
    m_directories.push_back(std::move(directory));
    return true;
}

std::vector<std::string> VFileManager::GetDataDirectories() const
{
    std::vector<std::string> paths;
    for (const auto& directory : Snapshot())
        paths.push_back(directory->GetPath());
    return paths;
}

bool VFileManager::Exists(const std::string& path) const
{
    std::string why;
    return Find(path, nullptr, MAX_FILE_BYTES, Scope::Anywhere, why);
}

bool VFileManager::ReadFile(const std::string& path, std::string& contents, size_t maxBytes) const
{
    contents.clear();
    std::string why;
    // For a file that is simply missing, why is empty and Refused returns false without a warning.
    return Find(path, &contents, maxBytes, Scope::Anywhere, why) || Refused(path, why, nullptr);
}

bool VFileManager::DataFileExists(const std::string& name, std::string* pWhy) const
{
    std::string why;
    return Find(name, nullptr, MAX_FILE_BYTES, Scope::DataOnly, why) || Refused(name, why, pWhy);
}

bool VFileManager::ReadDataFile(const std::string& name, std::string& contents, size_t maxBytes,
                                std::string* pWhy) const
{
    contents.clear();
    std::string why;
    return Find(name, &contents, maxBytes, Scope::DataOnly, why) || Refused(name, why, pWhy);
}

bool VFileManager::StaysInData(const std::string& name) const
{
    std::string inside;
    // An empty name passes as "no file named", although Find finds nothing for it.
    return name.empty() || InsideData(name, inside);
}

// Works on the text alone: "Models/../Maps/./A.xml" folds to "Maps/A.xml", while
// "Models/../../A.xml" fails at the second "..", when no part is left to remove. On failure folded
// keeps its old value.
bool VFileManager::FoldInside(const std::string& nativePath, std::string& folded)
{
    std::vector<std::string_view> parts;
    const std::string_view path(nativePath);
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    folded.clear();
    for (const std::string_view part : parts)
        folded.append(folded.empty() ? "" : "/").append(part);
    return true;
}

bool VFileManager::WriteFile(const std::string& path, const std::string& contents, std::string* pWhy,
                             const VDiskFile::ReadBackCheck& check) const
{
    // Resolving the case first lets a write to "settings.xml" replace an existing "Settings.xml"
    // instead of creating a second file beside it.
    return VDiskFile::WriteAtomically(ResolveCase(ToNativePath(path)), contents, pWhy, check);
}

bool VFileManager::SetOutputDirectory(const std::string& folder)
{
    const std::string absolutePath = AbsoluteResolved(folder);
    if (!VDiskFile::IsDirectory(absolutePath))
        return false;
    m_outputDirectory = absolutePath;
    return true;
}

std::string VFileManager::ToNativePath(std::string_view path)
{
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

// Walks the path one component at a time, preferring an exact name and looking for another
// spelling only when that is absent. With "Models" on disk, "/data/models/New.model" becomes
// "/data/Models/New.model"; the missing last part is kept as given, so the result can also name a
// file yet to be written.
std::string VFileManager::ResolveCase(const std::string& nativePath)
{
    std::string result = !nativePath.empty() && nativePath[0] == '/' ? "/" : "";
    bool resolving = true;
    size_t start = 0;
    while (start < nativePath.size()) {
        size_t end = nativePath.find('/', start);
        if (end == std::string::npos)
            end = nativePath.size();
        std::string part = nativePath.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        if (resolving && part != "." && part != ".." && !VDiskFile::EntryExists(JoinPath(result, part))) {
            const std::string match = FindNameIgnoringCase(result.empty() ? "." : result, part);
            // Once one component is missing nothing below it can exist either.
            resolving = !match.empty();
            if (resolving)
                part = match;
        }
        result = JoinPath(result, part);
    }
    return result;
}

VFileManager::DirectoryList VFileManager::Snapshot() const
{
    // Readers work on a copy so that a long zip read never blocks adding or removing directories.
    std::lock_guard lock(m_mutex);
    return m_directories;
}

bool VFileManager::Find(const std::string& path, std::string* contents, size_t maxBytes, Scope scope,
                        std::string& why) const
{
    // The original path is still needed below: after conversion a leading backslash and a leading
    // '/' look alike, but only the latter marks a native absolute path.
    const std::string native = ToNativePath(path);
    if (native.empty())
        return false;
    if (scope == Scope::DataOnly)
        return FindDataName(path, contents, maxBytes, why);
    // The game writes data paths with a leading '\\' ("\\Models\\Bus.model"); those are data-relative
    // first. A native '/' path is absolute and skips the data directories.
    if (!IsNativeAbsolute(path) &&
        FindInDataDirectories(StripLeadingSeparators(native), contents, maxBytes, why))
        return true;
    // A reason set by the data directories means the file was there but too long, so a file of the
    // same name on disk must not stand in for it.
    return why.empty() && FindOnDisk(ResolveCase(native), contents, maxBytes, why);
}

bool VFileManager::FindDataName(const std::string& name, std::string* contents, size_t maxBytes,
                                std::string& why) const
{
    std::string inside;
    if (InsideData(name, inside)) {
        // For an absolute name, inside is itself a full path, so it is read from disk and not
        // searched for in the directories. A path leading into an archive is therefore not found
        // this way.
        if (IsNativeAbsolute(name))
            return FindOnDisk(ResolveCase(inside), contents, maxBytes, why);
        if (FindInDataDirectories(inside, contents, maxBytes, why))
            return true;
        // Too long, or missing: only a name that the current folder or the file system's root would
        // have given is told of as leaving.
        if (!why.empty() || !VDiskFile::IsRegularFile(ResolveCase(ToNativePath(name))))
            return false;
    }
    why = "it leads out of the data folders";
    return false;
}

// The form of inside depends on the name: relative to the data directories for a relative name, a
// normalised absolute path for an absolute one.
bool VFileManager::InsideData(const std::string& name, std::string& inside) const
{
    const std::string native = ToNativePath(name);
    if (!IsNativeAbsolute(name))
        return FoldInside(StripLeadingSeparators(native), inside);
    // Normalising must come before the prefix test: "/data/../other/x" starts with "/data/" but
    // becomes "/other/x", which does not.
    inside = fs::path(native).lexically_normal().string();
    // The closing slash from JoinPath keeps "/data2/x" from matching the directory "/data".
    for (const auto& directory : Snapshot())
        if (inside.starts_with(JoinPath(directory->GetPath(), "")))
            return true;
    return false;
}

bool VFileManager::FindOnDisk(const std::string& onDisk, std::string* contents, size_t maxBytes,
                              std::string& why)
{
    // Without contents this is only an existence test, and maxBytes plays no part.
    if (!contents)
        return VDiskFile::IsRegularFile(onDisk);
    bool tooLong = false;
    if (VDiskFile::ReadAll(onDisk, *contents, maxBytes, &tooLong))
        return true;
    if (tooLong)
        why = TooLong(maxBytes);
    return false;
}

bool VFileManager::FindInDataDirectories(const std::string& relative, std::string* contents, size_t maxBytes,
                                         std::string& why) const
{
    // The first directory that has the file wins, so the order of AddDataDirectory calls sets the
    // priority.
    for (const auto& directory : Snapshot()) {
        if (!contents && directory->Exists(relative))
            return true;
        bool tooLong = false;
        if (contents && directory->ReadFile(relative, *contents, maxBytes, &tooLong))
            return true;
        // The search stops here, so that a shorter file of the same name in a later directory is
        // not read in place of the refused one.
        if (tooLong) {
            why = TooLong(maxBytes);
            return false;
        }
    }
    return false;
}

std::unique_ptr<VDataDirectory> VFileManager::OpenDataDirectory(const std::string& absolutePath)
{
    // Tested before the extension, so a folder named "Maps.zip" opens as a folder.
    if (VDiskFile::IsDirectory(absolutePath))
        return std::make_unique<VFolderDataDirectory>(absolutePath);
    if (IsArchiveName(absolutePath) && VDiskFile::IsRegularFile(absolutePath))
        return VZipDataDirectory::Open(absolutePath);
    return nullptr;
}

std::string VFileManager::AbsoluteResolved(const std::string& path)
{
    const std::string native = ToNativePath(path);
    if (native.empty())
        return {};
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(native), error);
    if (error)
        return {};
    // Lexical only: a data folder reached through a link keeps the name it was given.
    std::string normal = absolute.lexically_normal().string();
    // "/data/" and "/data" must end up the same for SameLocation's text comparison; the size test
    // keeps the root "/" whole.
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return ResolveCase(normal);
}

// If "BUS.model" and "Bus.model" both exist, a search for "bus.model" gives "BUS.model", since 'U'
// sorts before 'u'. A folder that cannot be listed gives an empty string, which ResolveCase takes
// as missing.
std::string VFileManager::FindNameIgnoringCase(const std::string& folder, const std::string& name)
{
    // Smallest matching name, so the choice does not depend on the order the file system lists them.
    std::string best;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (VStringUtil::EqualsNoCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    return best;
}
