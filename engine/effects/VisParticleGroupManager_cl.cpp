/*
 * Loads effect files through a cache searched by name, ignoring case. Unique copies neither come
 * from the cache nor enter it.
 */
#include "engine/effects/VisParticleGroupManager_cl.h"

#include "engine/base/VStringUtil.h"
#include "engine/effects/VisParticleEffectFile_cl.h"

VisParticleGroupManager_cl& VisParticleGroupManager_cl::GlobalManager()
{
    // Never destroyed: instances of an unloaded module may still hold its files.
    static auto* s_pManager = new VisParticleGroupManager_cl;
    return *s_pManager;
}

VisParticleEffectFile_cl* VisParticleGroupManager_cl::LoadFromFile(const char* szFile, bool bForceUnique)
{
    if (!szFile || !*szFile)
        return nullptr;
    if (!bForceUnique)
        for (const VSmartPtr<VisParticleEffectFile_cl>& pFile : m_files)
            if (VStringUtil::EqualsNoCase(pFile->GetFileName(), szFile))
                return pFile.GetPtr();
    VisParticleEffectFile_cl* pFile = VisParticleEffectFile_cl::ReadFile(szFile);
    // A failed load is not remembered, so the next request for that name tries the file again.
    if (pFile && !bForceUnique)
        m_files.emplace_back(pFile);
    return pFile;
}

void VisParticleGroupManager_cl::PurgeUnusedFiles()
{
    // The cache's own smart pointer is one reference, so a count of 1 means that nobody else holds
    // the file.
    std::erase_if(m_files,
                  [](const VSmartPtr<VisParticleEffectFile_cl>& pFile) { return pFile->GetRefCount() == 1; });
}
