/*
 * Owns the scene's element list, where each entry is one counted reference. Add and Remove keep an
 * element's in-scene flag in step with its place in the list, and the searches walk that list from
 * front to back. Lookups return plain pointers without a reference, so a caller that keeps one
 * past the element's removal needs its own.
 */
#include "engine/core/VisSceneElementManager.h"

#include "engine/core/VisSceneElement_cl.h"

#include <algorithm>

VisSceneElementManager& VisSceneElementManager::Instance()
{
    // Never destroyed, like the entity manager: elements of an unloaded module stay untouched.
    static VisSceneElementManager* s_pManager = new VisSceneElementManager;
    return *s_pManager;
}

void VisSceneElementManager::Add(VisSceneElement_cl* pElement)
{
    // The null test matters for the rest of the class: the walks call through each entry without
    // checking it.
    if (pElement && !Contains(pElement)) {
        m_elements.emplace_back(pElement);
        pElement->m_bInScene = true;
    }
}

bool VisSceneElementManager::Remove(VisSceneElement_cl* pElement)
{
    const auto it = std::find(m_elements.begin(), m_elements.end(), pElement);
    if (!pElement || it == m_elements.end())
        return false;
    // Out of the list before the last reference goes, so a destructor never sees itself listed.
    VSmartPtr<VisSceneElement_cl> keep = std::move(*it);
    m_elements.erase(it);
    pElement->m_bInScene = false;
    // Called with the element already unlisted and its flag cleared, so a Dispose from inside the
    // callback finds nothing and returns false. The local reference keeps the object alive until
    // this function returns.
    pElement->OnLeftScene();
    return true;
}

void VisSceneElementManager::RemoveAll()
{
    // The last entry is read afresh on each pass, so a callback that removes further elements does
    // not upset the loop.
    while (!m_elements.empty())
        Remove(m_elements.back().GetPtr());
}

bool VisSceneElementManager::Contains(const VisSceneElement_cl* pElement) const
{
    return std::any_of(m_elements.begin(), m_elements.end(),
                       [pElement](const VSmartPtr<VisSceneElement_cl>& p) { return p.GetPtr() == pElement; });
}

// Lives here because the header's template sees VisSceneElement_cl only as a forward declaration
// and cannot call its methods.
bool VisSceneElementManager::IsOf(const VisSceneElement_cl& element, const VType* pType)
{
    return element.IsOfType(pType);
}

std::vector<VisSceneElement_cl*> VisSceneElementManager::GetElements(const VType* pType) const
{
    std::vector<VisSceneElement_cl*> elements;
    for (const VSmartPtr<VisSceneElement_cl>& pElement : m_elements)
        if (!pType || pElement->IsOfType(pType))
            elements.push_back(pElement.GetPtr());
    return elements;
}

std::vector<VisSceneElement_cl*>
VisSceneElementManager::FindElementsByKey(const VType* pType, const char* szKey, bool bIgnoreCase) const
{
    std::vector<VisSceneElement_cl*> found;
    for (VisSceneElement_cl* pElement : GetElements(pType))
        if (pElement->HasObjectKey(szKey, bIgnoreCase))
            found.push_back(pElement);
    return found;
}

VisSceneElement_cl* VisSceneElementManager::FindElementByKey(const VType* pType, const char* szKey,
                                                             bool bIgnoreCase) const
{
    for (VisSceneElement_cl* pElement : GetElements(pType))
        if (pElement->HasObjectKey(szKey, bIgnoreCase))
            return pElement;
    return nullptr;
}
