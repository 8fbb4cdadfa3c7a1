// Keeps the registered modules and the engine plug-ins. Our engine plug-ins are built in: loading
// one by name initialises it once; an unknown name fails and the caller reports it.
#pragma once

#include "engine/core/VModuleList.h"

#include <string>
#include <vector>

struct VModule;
class IVisPlugin_cl;

class VisPluginManager
{
public:
    static VisPluginManager& Instance();

    void RegisterModule(VModule* pModule) { m_modules.Add(pModule); }
    void UnregisterModule(VModule* pModule) { m_modules.Remove(pModule); }
    bool IsModuleRegistered(const VModule* pModule) const { return m_modules.Contains(pModule); }
    VModule* FindModule(const char* szName) const;

    // Loading an already loaded plug-in again succeeds and does nothing.
    bool LoadEnginePlugin(const char* szName);
    bool IsPluginLoaded(const char* szName) const;
    // De-initialises every loaded plug-in (in reverse order of loading); they stay loaded.
    void DeInitAllPlugins();
    void UnloadAllPlugins();
    std::vector<std::string> GetLoadedPluginNames() const;

private:
    struct LoadedPlugin
    {
        IVisPlugin_cl* pPlugin;
        bool bInitialised;
    };
    static IVisPlugin_cl* FindBuiltIn(const char* szName);

    VModuleList m_modules;
    std::vector<LoadedPlugin> m_plugins;
};
