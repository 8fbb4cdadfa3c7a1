// The engine's GUI manager: set up once for the program, it holds the loaded dialog resources
// that every GUI context draws from.
#pragma once

#include <string>
#include <vector>

class VGUIManager
{
public:
    static VGUIManager& GlobalManager();

    void OneTimeInit();
    void OneTimeDeInit();
    bool IsInitialized() const { return m_bInitialized; }

    // Loads a resource file (menu system, dialogs) relative to the data directories.
    bool LoadResourceFile(const char* szFile);
    void CleanupResources();
    const std::vector<std::string>& GetLoadedResources() const { return m_resources; }

private:
    bool m_bInitialized = false;
    std::vector<std::string> m_resources;
};
