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

    // The longest file of each kind that is read: far above what a game's data holds, far below
    // what would run the machine out of memory. Zip entries also stay under their own cap.
    static constexpr size_t MAX_FILE_BYTES = size_t(256) << 20;
    static constexpr size_t MAX_CONFIGURATION_BYTES = size_t(16) << 20;
    static constexpr size_t MAX_MODEL_BYTES = size_t(256) << 20;
    static constexpr size_t MAX_PICTURE_BYTES = size_t(64) << 20;
    static constexpr size_t MAX_SOUND_BYTES = size_t(128) << 20;

    bool Exists(const std::string& path) const;
    // On failure contents is empty. Regular files only; a longer one than maxBytes is refused with
    // a warning.
    bool ReadFile(const std::string& path, std::string& contents, size_t maxBytes = MAX_FILE_BYTES) const;
    // The same for a name that a data file gives: it is found in the data directories only. A name
    // that would leave them (a ".." past their top, an absolute path elsewhere, a file found only
    // in the current folder or at the file system's root) is refused with a warning.
    // The reason for a refusal goes to pWhy when given (for the reader's own warning), else it is
    // warned about here; a missing file has no reason.
    bool DataFileExists(const std::string& name, std::string* pWhy = nullptr) const;
    bool ReadDataFile(const std::string& name, std::string& contents, size_t maxBytes,
                      std::string* pWhy = nullptr) const;
    // False for a name that a data file may not give: a ".." past the top, an absolute path
    // outside every data directory.
    bool StaysInData(const std::string& name) const;
    // "Textures/../Sky.dds" -> "Sky.dds"; false when a ".." climbs above the top.
    static bool FoldInside(const std::string& nativePath, std::string& folded);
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
    // Absolute, lexically normal native path in its real spelling, without a trailing separator:
    // what a data directory is kept as, and how a path is told to the player.
    static std::string AbsoluteResolved(const std::string& path);

private:
    using DirectoryList = std::vector<std::shared_ptr<const VDataDirectory>>;

    VFileManager() = default;
    DirectoryList Snapshot() const;
    enum class Scope
    {
        Anywhere, // the engine's and the game's own paths: data directories, then the disk
        DataOnly  // names from data files: the data directories and nothing else
    };
    // Shared search for Exists and ReadFile; contents may be null when only existence matters.
    // why says why a file that is there was refused.
    bool Find(const std::string& path, std::string* contents, size_t maxBytes, Scope scope,
              std::string& why) const;
    bool FindInDataDirectories(const std::string& relative, std::string* contents, size_t maxBytes,
                               std::string& why) const;
    bool FindDataName(const std::string& name, std::string* contents, size_t maxBytes,
                      std::string& why) const;
    // The folded relative name, or the lexically normal absolute path inside a data directory.
    bool InsideData(const std::string& name, std::string& inside) const;
    static bool FindOnDisk(const std::string& onDisk, std::string* contents, size_t maxBytes,
                           std::string& why);
    static std::unique_ptr<VDataDirectory> OpenDataDirectory(const std::string& absolutePath);
    static std::string FindNameIgnoringCase(const std::string& folder, const std::string& name);

    mutable std::mutex m_mutex;
    DirectoryList m_directories;
    std::string m_outputDirectory;
};
