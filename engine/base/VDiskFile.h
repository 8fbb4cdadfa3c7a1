// Plain file access on native paths, shared by the file manager, the folder data directories and the
// system-folder helpers. Paths given here are already native and case-resolved; no data directories.
#pragma once

#include <string>

class VDiskFile
{
public:
    static bool IsRegularFile(const std::string& nativePath);
    static bool IsDirectory(const std::string& nativePath);
    // True when something (file, folder, even a dangling link) carries this exact name.
    static bool EntryExists(const std::string& nativePath);
    static bool ReadAll(const std::string& nativePath, std::string& contents);
    // Writes a sibling temporary file, flushes it to disk and renames it over the target, so readers
    // and crashes only ever see the old or the new file. The temporary is removed on any failure.
    static bool WriteAtomically(const std::string& nativePath, const std::string& contents);

private:
    static int CreateTemporarySibling(const std::string& nativePath, std::string& tempPath);
    static bool WriteAllAndSync(int fd, const std::string& contents);
};
