// The sun glares of the scene, in the order added. A scene may have none; the weather fades the
// first one with the overcast sky.
#pragma once

#include "engine/base/VRefCounter.h"

#include <vector>

class VSunGlare;

class VSunGlareManager
{
public:
    static VSunGlareManager& Instance();

    // Takes a reference; a glare added twice stays once.
    void AddGlare(VSunGlare* pGlare);
    void RemoveGlare(VSunGlare* pGlare);
    void RemoveAllGlares();
    int GetGlareCount() const { return static_cast<int>(m_glares.size()); }
    // Null when there is none.
    VSunGlare* GetFirstGlare() const;

private:
    VSunGlareManager() = default;

    std::vector<VSmartPtr<VSunGlare>> m_glares;
};
