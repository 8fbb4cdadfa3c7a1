// Plain file access on native paths, shared by the file manager, the folder data directories and the
// system-folder helpers. Paths given here are already native and case-resolved; no data directories.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class VDiskFile
{
public:
    static bool IsRegularFile(const std::string& nativePath);
    static bool IsDirectory(const std::string& nativePath);
    // True when something (file, folder, even a dangling link) carries this exact name.
    static bool EntryExists(const std::string& nativePath);
    // Regular files only, and none longer than maxBytes (a file in /proc says it is empty and may
    // never end, so the size on disk is not trusted); pTooLong tells a refusal for the length.
    static bool ReadAll(const std::string& nativePath, std::string& contents, size_t maxBytes = SIZE_MAX,
                        bool* pTooLong = nullptr);
    // Looks at what the temporary file holds, read back from disk: empty when it may replace the
    // target, else the reason it may not.
    using ReadBackCheck = std::function<std::string(const std::string& written)>;
    // Writes a sibling temporary file, flushes it to disk, reads it back and renames it over the
    // target, so readers and crashes only ever see the old or the new file. The temporary is removed
    // on any failure, and pWhy says what failed.
    static bool WriteAtomically(const std::string& nativePath, const std::string& contents,
                                std::string* pWhy = nullptr, const ReadBackCheck& check = {});
    // Removes the temporaries of writes whose process was killed before it could clean up.
    static void RemoveStaleTemporaries(const std::string& nativeFolder);

private:
    static int CreateTemporarySibling(const std::string& nativePath, std::string& tempPath);
    static bool WriteAllAndSync(int fd, const std::string& contents);
    // After the rename, so that the new name survives a power cut.
    static void SyncFolder(const std::string& nativeFolder);
    static std::string CheckReadBack(const std::string& tempPath, const std::string& contents,
                                     const ReadBackCheck& check);
};
