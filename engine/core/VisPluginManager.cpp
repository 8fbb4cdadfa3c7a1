/*
 * Finds registered modules by name and keeps the list of loaded engine plug-ins, which come from a
 * fixed table of static objects. Loading adds a table entry to the list once and initialises it
 * unless its flag is already set. De-initialising clears the flag but keeps the entry, so a later
 * load initialises it again, while unloading empties the list as well.
 */
#include "engine/core/VisPluginManager.h"

#include "engine/base/VStringUtil.h"
#include "engine/core/IVisPlugin_cl.h"
#include "engine/core/VModule.h"

#include <algorithm>
#include <cstring>

namespace {

// The built-in engine plug-ins carry no state of their own: the facilities they stand for
// (GUI and effects, sound, physics) are engine parts that are always linked in.
class BuiltInPlugin : public IVisPlugin_cl
{
public:
    explicit BuiltInPlugin(const char* name) : m_name(name) {}
    void InitPlugin() override {}
    void DeInitPlugin() override {}
    const char* GetPluginName() override { return m_name; }

private:
    // Not copied, so the text must outlive the plug-in; the table passes string literals.
    const char* m_name;
};

BuiltInPlugin g_builtIns[] = {BuiltInPlugin("VisionEnginePlugin"), BuiltInPlugin("SoundEnginePlugin"),
                              BuiltInPlugin("vPhysX")};

} // namespace

VisPluginManager& VisPluginManager::Instance()
{
    static VisPluginManager manager;
    return manager;
}

VModule* VisPluginManager::FindModule(const char* szName) const
{
    // Case matters here, unlike for plug-in names; modules without a name are passed over, and a
    // null name finds nothing.
    for (VModule* m : m_modules.GetAll())
        if (szName && m->m_szName && std::strcmp(m->m_szName, szName) == 0)
            return m;
    return nullptr;
}

IVisPlugin_cl* VisPluginManager::FindBuiltIn(const char* szName)
{
    for (BuiltInPlugin& p : g_builtIns)
        if (szName && VStringUtil::EqualsNoCase(p.GetPluginName(), szName))
            return &p;
    return nullptr;
}

bool VisPluginManager::LoadEnginePlugin(const char* szName)
{
    IVisPlugin_cl* pPlugin = FindBuiltIn(szName);
    if (!pPlugin)
        return false;
    auto it = std::find_if(m_plugins.begin(), m_plugins.end(),
                           [pPlugin](const LoadedPlugin& p) { return p.pPlugin == pPlugin; });
    if (it == m_plugins.end()) {
        m_plugins.push_back({pPlugin, false});
        // Adding may move the vector's storage, so the iterator is taken afresh.
        it = m_plugins.end() - 1;
    }
    if (!it->bInitialised) {
        // Set before the call, so loading the same plug-in from inside its own InitPlugin would
        // not initialise it twice.
        it->bInitialised = true;
        pPlugin->InitPlugin();
    }
    return true;
}

bool VisPluginManager::IsPluginLoaded(const char* szName) const
{
    const IVisPlugin_cl* pPlugin = FindBuiltIn(szName);
    // An unknown name gives a null plug-in, which counts as not loaded; a de-initialised one still
    // counts as loaded.
    return std::any_of(m_plugins.begin(), m_plugins.end(),
                       [pPlugin](const LoadedPlugin& p) { return pPlugin && p.pPlugin == pPlugin; });
}

void VisPluginManager::DeInitAllPlugins()
{
    for (auto it = m_plugins.rbegin(); it != m_plugins.rend(); ++it) {
        if (it->bInitialised) {
            it->bInitialised = false;
            it->pPlugin->DeInitPlugin();
        }
    }
}

void VisPluginManager::UnloadAllPlugins()
{
    DeInitAllPlugins();
    m_plugins.clear();
}

std::vector<std::string> VisPluginManager::GetLoadedPluginNames() const
{
    std::vector<std::string> names;
    for (const LoadedPlugin& p : m_plugins)
        names.emplace_back(p.pPlugin->GetPluginName());
    return names;
}
