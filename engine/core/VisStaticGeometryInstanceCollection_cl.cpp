/*
 * A growable list of borrowed instance pointers whose capacity is raised in steps chosen by the
 * creator.
 */
#include "engine/core/VisStaticGeometryInstanceCollection_cl.h"

#include <algorithm>

VisStaticGeometryInstanceCollection_cl::VisStaticGeometryInstanceCollection_cl(int iInitialCapacity,
                                                                               int iGrowBy)
    : m_iGrowBy(std::max(iGrowBy, 1))
{
    m_entries.reserve(size_t(std::max(iInitialCapacity, 0)));
}

void VisStaticGeometryInstanceCollection_cl::AppendEntry(VisStaticSubmeshInstance_cl* pInstance)
{
    if (!pInstance)
        return;
    // With 10 entries in a full list and a step of 5, room for at least 15 is reserved. Null was
    // turned away above, so GetEntry returns null only for a bad index.
    if (m_entries.size() == m_entries.capacity())
        m_entries.reserve(m_entries.size() + size_t(m_iGrowBy));
    m_entries.push_back(pInstance);
}

VisStaticSubmeshInstance_cl* VisStaticGeometryInstanceCollection_cl::GetEntry(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetNumEntries() ? m_entries[size_t(iIndex)] : nullptr;
}
