// The operating system's folders and file operations that the game needs outside the data
// directories: program and current folder, the user's data and documents folders (XDG on Linux),
// creating folders, copying and renaming files and listing a folder's files by extension.
#pragma once

#include <string>
#include <vector>

class VSystemFolders
{
public:
    // Folder of the running executable, without a trailing separator.
    static std::string GetProgramFolder();
    static std::string GetCurrentDirectory();
    static bool SetCurrentDirectory(const std::string& path);

    // out is set whenever the location is known; true when the folder exists (after creating it).
    static bool GetLocalAppDataFolder(std::string& out, bool create);
    static bool GetDocumentsFolder(std::string& out, bool create);

    // One level only. True when created or already a folder.
    static bool CreateDirectory(const std::string& path, bool* pAlreadyExisted = nullptr);
    static bool DirectoryExists(const std::string& path);
    static bool FileExists(const std::string& path);
    // Overwrites the target, replacing it in one step; pWhy says what failed.
    static bool CopyFile(const std::string& from, const std::string& to, std::string* pWhy = nullptr);
    // Renames within one file system, replacing the target; pWhy says what failed.
    static bool RenameFile(const std::string& from, const std::string& to, std::string* pWhy = nullptr);
    // Removes what writes killed half-way left in the folder (see VDiskFile::WriteAtomically).
    static void RemoveStaleTemporaries(const std::string& folder);
    // File names (no folder) with the given extension ignoring case, sorted by name. The extension may
    // be given as "xml", ".xml" or "*.xml"; "", "*" and "*.*" list every file.
    static std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension);

private:
    static std::string Resolve(const std::string& path);
    static bool UserFolder(const char* variable, const char* homeRelative, std::string& out, bool create);
    static bool HasExtension(const std::string& fileName, const std::string& wantedExtension);
    static std::string NormalizeExtension(const std::string& extension);
};
