/*
 * Handlers are called by index over m_handlers, whose size stays fixed while m_iDispatchDepth is
 * above zero. Until the outermost dispatch ends, a removal only nulls its slot and a registration
 * waits in m_pending; Compact then applies both.
 */
#include "engine/base/VCallback.h"

#include <algorithm>

void VCallback::RegisterCallback(IVisCallbackHandler_cl* pHandler)
{
    if (!pHandler || IsRegistered(pHandler))
        return;
    if (m_iDispatchDepth > 0)
        m_pending.push_back(pHandler);
    else
        m_handlers.push_back(pHandler);
}

void VCallback::DeregisterCallback(IVisCallbackHandler_cl* pHandler)
{
    // A handler registered and removed within one dispatch is found only here.
    std::erase(m_pending, pHandler);
    auto it = std::find(m_handlers.begin(), m_handlers.end(), pHandler);
    if (it == m_handlers.end() || !pHandler)
        return;
    // Erasing would move later handlers down one slot under the running index, and the next one
    // would be skipped. A handler that registers again in the same dispatch goes to the end: A, B,
    // C becomes B, C, A.
    if (m_iDispatchDepth > 0)
        *it = nullptr;
    else
        m_handlers.erase(it);
}

bool VCallback::IsRegistered(const IVisCallbackHandler_cl* pHandler) const
{
    return pHandler && (std::find(m_handlers.begin(), m_handlers.end(), pHandler) != m_handlers.end() ||
                        std::find(m_pending.begin(), m_pending.end(), pHandler) != m_pending.end());
}

int VCallback::GetCallbackCount() const
{
    return static_cast<int>(GetHandlers().size());
}

std::vector<IVisCallbackHandler_cl*> VCallback::GetHandlers() const
{
    std::vector<IVisCallbackHandler_cl*> all;
    for (IVisCallbackHandler_cl* h : m_handlers)
        if (h)
            all.push_back(h);
    all.insert(all.end(), m_pending.begin(), m_pending.end());
    return all;
}

void VCallback::TriggerCallbacks(IVisCallbackDataObject_cl* pData)
{
    IVisCallbackDataObject_cl defaultData(this);
    if (!pData)
        pData = &defaultData;
    ++m_iDispatchDepth;
    // Index loop: the vector never shrinks or grows while a dispatch runs.
    const size_t count = m_handlers.size();
    for (size_t i = 0; i < count; ++i) {
        if (IVisCallbackHandler_cl* h = m_handlers[i])
            h->OnHandleCallback(pData);
    }
    // A nested dispatch must leave the slots alone, as the outer loop is still indexing them.
    if (--m_iDispatchDepth == 0)
        Compact();
}

void VCallback::Compact()
{
    std::erase(m_handlers, nullptr);
    m_handlers.insert(m_handlers.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}
