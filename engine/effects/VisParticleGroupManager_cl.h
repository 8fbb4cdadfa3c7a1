// The particle group manager: loads particle effect files once per name and keeps them for
// the effect instances made from them.
#pragma once

#include "engine/base/VRefCounter.h"

#include <vector>

class VisParticleEffectFile_cl;

class VisParticleGroupManager_cl
{
public:
    static VisParticleGroupManager_cl& GlobalManager();

    // The cached file of that name (ignoring case), else the file read now; null when it does not
    // load. bForceUnique reads a fresh copy that is not cached; the caller then holds it.
    VisParticleEffectFile_cl* LoadFromFile(const char* szFile, bool bForceUnique = false);
    int GetLoadedFileCount() const { return static_cast<int>(m_files.size()); }
    // Forgets the files no instance uses any more.
    void PurgeUnusedFiles();

private:
    VisParticleGroupManager_cl() = default;

    std::vector<VSmartPtr<VisParticleEffectFile_cl>> m_files;
};
