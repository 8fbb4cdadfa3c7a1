/*
 * Keeps the names of loaded shader libraries, each once, and creates effects by name. Loading
 * means checking that the file exists and remembering its name.
 */
#include "engine/core/VShaderLibraryManager.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VStringUtil.h"
#include "engine/core/VCompiledEffect.h"

VShaderLibraryManager& VShaderLibraryManager::Instance()
{
    static VShaderLibraryManager manager;
    return manager;
}

bool VShaderLibraryManager::LoadShaderLibrary(const char* szFile)
{
    if (!szFile || !*szFile)
        return false;
    // Asked before the file system, so a repeated load succeeds without another look at the disk,
    // and names differing only in case share one entry.
    if (IsLibraryLoaded(szFile))
        return true;
    if (!VFileManager::Instance().Exists(szFile))
        return false;
    m_libraries.emplace_back(szFile);
    return true;
}

bool VShaderLibraryManager::IsLibraryLoaded(const char* szFile) const
{
    for (const std::string& library : m_libraries)
        if (szFile && VStringUtil::EqualsNoCase(library, szFile))
            return true;
    return false;
}

VCompiledEffect* VShaderLibraryManager::CreateEffect(const char* szEffectName, const char* szParameters,
                                                     int iFlags)
{
    if (!szEffectName || !*szEffectName)
        return nullptr;
    // The manager keeps no pointer to the new effect; it passes to the caller.
    return new VCompiledEffect(szEffectName, szParameters, iFlags);
}
