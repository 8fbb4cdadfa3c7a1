#include "engine/gui/VGUIManager.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"

VGUIManager& VGUIManager::GlobalManager()
{
    static VGUIManager manager;
    return manager;
}

void VGUIManager::OneTimeInit()
{
    m_bInitialized = true;
}

void VGUIManager::OneTimeDeInit()
{
    CleanupResources();
    m_bInitialized = false;
}

bool VGUIManager::LoadResourceFile(const char* szFile)
{
    if (!m_bInitialized) {
        VMessageLog::Warning("GUI resource '%s' loaded before the GUI manager was initialised",
                             szFile ? szFile : "");
        return false;
    }
    if (!szFile || !VFileManager::Instance().Exists(szFile)) {
        VMessageLog::Warning("GUI resource file '%s' not found", szFile ? szFile : "");
        return false;
    }
    m_resources.emplace_back(szFile);
    return true;
}

void VGUIManager::CleanupResources()
{
    m_resources.clear();
}
