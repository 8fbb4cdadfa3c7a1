// A shared library loaded at run time: the launcher loads the game module with it, and the
// engine loads optional plug-ins. A bare file name is looked for beside the program first.
#pragma once

#include <string>

class VDynamicLibrary
{
public:
    VDynamicLibrary() = default;
    ~VDynamicLibrary();
    VDynamicLibrary(const VDynamicLibrary&) = delete;
    VDynamicLibrary& operator=(const VDynamicLibrary&) = delete;

    // Unloads any library held before. False on failure, with the reason in GetLastError().
    bool Load(const std::string& path);
    // Null when the symbol is missing or nothing is loaded.
    void* GetSymbol(const char* szName) const;
    void Unload();
    bool IsLoaded() const { return m_pHandle != nullptr; }
    // The text of the last failure; empty when there was none.
    std::string GetLastError() const { return m_lastError; }

    // What Load opens for path: a bare file name that exists beside the running program becomes
    // that file's full path; everything else is left to the system's search.
    static std::string ResolvePath(const std::string& path);

private:
    void* m_pHandle = nullptr;
    mutable std::string m_lastError;
};
