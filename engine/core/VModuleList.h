// The registered modules of one engine service, each once, in registration order.
#pragma once

#include <algorithm>
#include <vector>

struct VModule;

class VModuleList
{
public:
    void Add(VModule* pModule)
    {
        if (pModule && !Contains(pModule))
            m_modules.push_back(pModule);
    }
    void Remove(VModule* pModule) { std::erase(m_modules, pModule); }
    bool Contains(const VModule* pModule) const
    {
        return std::find(m_modules.begin(), m_modules.end(), pModule) != m_modules.end();
    }
    const std::vector<VModule*>& GetAll() const { return m_modules; }

private:
    std::vector<VModule*> m_modules;
};
