/*
 * Keeps lists of render contexts without duplicates, each entry owning one reference, taken on
 * adding and given back on removal. Rendering works on a sorted copy, so the list itself stays in
 * the order of adding.
 */
#include "engine/core/VisRenderContextManager.h"

#include "engine/core/VisRenderContext_cl.h"

#include <algorithm>

VisRenderContextManager& VisRenderContextManager::Instance()
{
    // Never destroyed: contexts of an unloaded module may be removed after static destruction.
    static auto* s_pInstance = new VisRenderContextManager;
    return *s_pInstance;
}

VisRenderContextManager& VisRenderContextManager::PostProcessing()
{
    static auto* s_pInstance = new VisRenderContextManager;
    return *s_pInstance;
}

void VisRenderContextManager::AddContext(VisRenderContext_cl* pContext)
{
    if (!pContext || HasContext(pContext))
        return;
    pContext->AddRef();
    m_contexts.push_back(pContext);
}

bool VisRenderContextManager::RemoveContext(VisRenderContext_cl* pContext)
{
    auto it = std::find(m_contexts.begin(), m_contexts.end(), pContext);
    if (it == m_contexts.end())
        return false;
    m_contexts.erase(it);
    // Released last, since this may be the final reference and destroy the context.
    pContext->Release();
    return true;
}

bool VisRenderContextManager::HasContext(const VisRenderContext_cl* pContext) const
{
    return std::find(m_contexts.begin(), m_contexts.end(), pContext) != m_contexts.end();
}

VisRenderContext_cl* VisRenderContextManager::GetContext(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetContextCount() ? m_contexts[size_t(iIndex)] : nullptr;
}

void VisRenderContextManager::RemoveAllContexts()
{
    // Emptied before any release, so a destructor that calls back into the manager finds no stale
    // entries.
    std::vector<VisRenderContext_cl*> contexts;
    contexts.swap(m_contexts);
    for (VisRenderContext_cl* pContext : contexts)
        pContext->Release();
}

void VisRenderContextManager::RenderAllContexts() const
{
    // The copy holds references too: a context removed by an earlier one's loop stays alive and
    // still runs in this pass, while one added waits for the next.
    std::vector<VSmartPtr<VisRenderContext_cl>> ordered(m_contexts.begin(), m_contexts.end());
    // Stable, so equal priorities keep the order of adding: 5, 1, 5 runs as second, first, third.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a->GetPriority() < b->GetPriority(); });
    for (const VSmartPtr<VisRenderContext_cl>& spContext : ordered)
        spContext->Execute();
}
