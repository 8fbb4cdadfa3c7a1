/*
 * Keeps the scene's glares in one process-wide list of counted references, where a glare is known
 * by its address.
 */
#include "engine/effects/VSunGlareManager.h"

#include "engine/effects/VSunGlare.h"

#include <algorithm>

VSunGlareManager& VSunGlareManager::Instance()
{
    // Never destroyed: glares may be held by a module that is gone at process exit.
    static auto* s_pManager = new VSunGlareManager;
    return *s_pManager;
}

void VSunGlareManager::AddGlare(VSunGlare* pGlare)
{
    // Null is dropped here, so a null from GetFirstGlare can only mean an empty list.
    if (pGlare && std::find(m_glares.begin(), m_glares.end(), pGlare) == m_glares.end())
        m_glares.emplace_back(pGlare);
}

void VSunGlareManager::RemoveGlare(VSunGlare* pGlare)
{
    // A pointer that is not listed removes nothing.
    std::erase_if(m_glares, [pGlare](const VSmartPtr<VSunGlare>& p) { return p.GetPtr() == pGlare; });
}

void VSunGlareManager::RemoveAllGlares()
{
    m_glares.clear();
}

VSunGlare* VSunGlareManager::GetFirstGlare() const
{
    return m_glares.empty() ? nullptr : m_glares.front().GetPtr();
}
