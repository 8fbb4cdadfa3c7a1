/*
 * Keeps type records in registration order and answers derivation questions by numbering the base
 * tree in pre-order, which makes a type and its descendants one unbroken range. Registering or
 * unregistering just marks the numbers stale, and the next IsDerivedFrom renumbers the records.
 * The numbers live in the records themselves and are written even from const methods, so callers
 * on several threads need their own synchronisation. Name lookups walk the list and do not use the
 * numbers.
 */
#include "engine/base/VTypeManager.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// A base chain longer than this is taken as broken (a cycle), never walked further.
constexpr int kMaxTypeDepth = 256;

using TypeSet = std::unordered_set<const VType*>;
using ChildMap = std::unordered_map<const VType*, std::vector<VType*>>;

// Parent in the numbered tree: the nearest registered base, so an unregistered type in the
// middle of a chain does not cut its descendants off from the bases above it.
const VType* RegisteredParent(const VType* pType, const TypeSet& registered)
{
    const VType* pBase = pType->m_pBase;
    for (int depth = 0; pBase && depth < kMaxTypeDepth; ++depth, pBase = pBase->m_pBase) {
        if (registered.count(pBase))
            return pBase;
    }
    return nullptr;
}

bool ChainContains(const VType* pType, const VType* pBase)
{
    // The walk starts at the type itself, so a type counts as derived from itself here just as in
    // the range test.
    for (int depth = 0; pType && depth < kMaxTypeDepth; ++depth, pType = pType->m_pBase) {
        if (pType == pBase)
            return true;
    }
    return false;
}

// Numbers a type before its children and returns the next free number. If A has children B and C,
// and B has child D, the result is A 0, B 1, D 2, C 3. B's range is then 1 to 2, which takes in D
// and leaves out C.
int NumberSubtree(VType* pType, const ChildMap& children, int next)
{
    pType->m_iPreorder = next++;
    const auto it = children.find(pType);
    if (it != children.end()) {
        for (VType* pChild : it->second)
            next = NumberSubtree(pChild, children, next);
    }
    pType->m_iLastDescendant = next - 1;
    return next;
}

} // namespace

VTypeManager& VTypeManager::Instance()
{
    // Built on first use, so registrations at namespace scope can run in any order before main. It
    // is complete before the first registration object is, and is therefore destroyed after it.
    static VTypeManager manager;
    return manager;
}

void VTypeManager::RegisterType(VType* pType)
{
    if (!pType || IsRegistered(pType))
        return;
    if (!pType->m_szName || !*pType->m_szName) {
        VMessageLog::Warning("VTypeManager: a type without a name was not registered");
        return;
    }
    // The second record is still added, because its own derivation tests need it; it answers to
    // the name once the first is unregistered.
    if (FindType(pType->m_szName))
        VMessageLog::Warning("VTypeManager: type '%s' is registered twice", pType->m_szName);
    m_types.push_back(pType);
    m_bNumbered = false;
}

void VTypeManager::UnregisterType(VType* pType)
{
    const auto it = std::find(m_types.begin(), m_types.end(), pType);
    if (it == m_types.end())
        return;
    m_types.erase(it);
    // Later renumbering no longer reaches this record. Old numbers left in it would pass the check
    // in IsDerivedFrom and be compared with a tree it has left.
    pType->m_iPreorder = -1;
    pType->m_iLastDescendant = -1;
    m_bNumbered = false;
}

bool VTypeManager::IsRegistered(const VType* pType) const
{
    return std::find(m_types.begin(), m_types.end(), pType) != m_types.end();
}

const VType* VTypeManager::FindType(const char* szName) const
{
    if (!szName)
        return nullptr;
    for (const VType* pType : m_types) {
        if (VStringUtil::EqualsNoCase(pType->m_szName, szName))
            return pType;
    }
    return nullptr;
}

VTypedObject* VTypeManager::CreateObject(const char* szName) const
{
    const VType* pType = FindType(szName);
    if (!pType || !pType->m_pfnCreate)
        return nullptr;
    return pType->m_pfnCreate();
}

bool VTypeManager::IsDerivedFrom(const VType* pType, const VType* pBase) const
{
    if (!pType || !pBase)
        return false;
    EnsureNumbered();
    // With B covering 1 to 2, a type numbered 2 derives from B and one numbered 3 does not.
    if (pType->m_iPreorder >= 0 && pBase->m_iPreorder >= 0)
        return pType->m_iPreorder >= pBase->m_iPreorder && pType->m_iPreorder <= pBase->m_iLastDescendant;
    // One side is outside the numbered tree (unregistered, or on a broken chain).
    return ChainContains(pType, pBase);
}

const VTypeVariable* VTypeManager::FindVariable(const VType* pType, const char* szName)
{
    if (!szName)
        return nullptr;
    // The walk goes from the type towards the root, so a variable in a derived type hides one of
    // the same name in a base. The depth limit ends it on a cyclic chain.
    for (int depth = 0; pType && depth < kMaxTypeDepth; ++depth, pType = pType->m_pBase) {
        const VTypeVariableTable* pTable = pType->m_pfnGetVariables ? pType->m_pfnGetVariables() : nullptr;
        for (int i = 0; pTable && i < pTable->m_iCount; ++i) {
            if (VStringUtil::EqualsNoCase(pTable->m_pEntries[i].m_szName, szName))
                return &pTable->m_pEntries[i];
        }
    }
    return nullptr;
}

void VTypeManager::EnsureNumbered() const
{
    if (!m_bNumbered)
        Renumber();
}

void VTypeManager::Renumber() const
{
    const TypeSet registered(m_types.begin(), m_types.end());
    ChildMap children;
    std::vector<VType*> roots;
    for (VType* pType : m_types) {
        // Cleared first so that a type this pass cannot reach from a root does not keep numbers
        // from an earlier one.
        pType->m_iPreorder = -1;
        pType->m_iLastDescendant = -1;
        if (const VType* pParent = RegisteredParent(pType, registered))
            children[pParent].push_back(pType);
        else
            roots.push_back(pType);
    }
    // Types on a broken (cyclic) chain have no root and stay unnumbered.
    int next = 0;
    for (VType* pRoot : roots)
        next = NumberSubtree(pRoot, children, next);
    m_bNumbered = true;
}
