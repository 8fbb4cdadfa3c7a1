// Empties the file manager's data directories for one test and puts the previous list back
// afterwards, so a test's folders never leak into the next one.
#pragma once

#include "engine/base/VFileManager.h"

#include <string>
#include <vector>

class ScopedDataDirectories
{
public:
    ScopedDataDirectories() : m_saved(VFileManager::Instance().GetDataDirectories())
    {
        VFileManager::Instance().RemoveAllDataDirectories();
    }

    ~ScopedDataDirectories()
    {
        VFileManager& manager = VFileManager::Instance();
        manager.RemoveAllDataDirectories();
        for (const std::string& path : m_saved)
            manager.AddDataDirectory(path);
    }

    ScopedDataDirectories(const ScopedDataDirectories&) = delete;
    ScopedDataDirectories& operator=(const ScopedDataDirectories&) = delete;

private:
    std::vector<std::string> m_saved;
};
