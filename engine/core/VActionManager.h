// The console's action manager: modules register with it so that their console commands become
// available. The commands themselves are registered types of the module.
#pragma once

#include "engine/core/VModuleList.h"

struct VModule;

class VActionManager
{
public:
    static VActionManager& Instance();

    void RegisterModule(VModule* pModule) { m_modules.Add(pModule); }
    void UnregisterModule(VModule* pModule) { m_modules.Remove(pModule); }
    bool IsModuleRegistered(const VModule* pModule) const { return m_modules.Contains(pModule); }

private:
    VModuleList m_modules;
};
