// The file manager: resolves the game's Windows-form paths ("..\\Data\\Config\\Game.xml") against the
// data directories (folders and zip archives, searched in the order added) and the current directory,
// ignoring case where the exact name is missing. Writes go through a temporary file and a rename.
#pragma once

#include "engine/base/VDiskFile.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class VDataDirectory;

class VFileManager
{
public:
    static VFileManager& Instance();

    VFileManager(const VFileManager&) = delete;
    VFileManager& operator=(const VFileManager&) = delete;

    void RemoveAllDataDirectories();
    // A folder, or an archive named "*.zip" / "*.v". False (nothing added) when missing or unreadable.
    bool AddDataDirectory(const std::string& path);
    std::vector<std::string> GetDataDirectories() const;

    bool Exists(const std::string& path) const;
    // On failure contents is empty.
    bool ReadFile(const std::string& path, std::string& contents) const;
    // The path is native (relative to the current directory or absolute); the folder must exist. The
    // check sees what was written before it replaces the old file; pWhy says what failed.
    bool WriteFile(const std::string& path, const std::string& contents, std::string* pWhy = nullptr,
                   const VDiskFile::ReadBackCheck& check = {}) const;

    bool SetOutputDirectory(const std::string& folder);
    const std::string& GetOutputDirectory() const { return m_outputDirectory; }

    // '\\' -> '/'
    static std::string ToNativePath(std::string_view path);
    // Each existing component in its real spelling; the rest kept as given.
    static std::string ResolveCase(const std::string& nativePath);

private:
    using DirectoryList = std::vector<std::shared_ptr<const VDataDirectory>>;

    VFileManager() = default;
    DirectoryList Snapshot() const;
    // Shared search for Exists and ReadFile; contents may be null when only existence matters.
    bool Find(const std::string& path, std::string* contents) const;
    static std::unique_ptr<VDataDirectory> OpenDataDirectory(const std::string& absolutePath);
    // Absolute, lexically normal native path in its real spelling, without a trailing separator.
    static std::string AbsoluteResolved(const std::string& path);
    static std::string FindNameIgnoringCase(const std::string& folder, const std::string& name);

    mutable std::mutex m_mutex;
    DirectoryList m_directories;
    std::string m_outputDirectory;
};
