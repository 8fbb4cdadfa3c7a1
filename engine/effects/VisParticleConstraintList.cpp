/*
 * Keeps constraints in the order they were added, which is also the index that Get takes. Add asks
 * Contains first, a linear search by pointer, so two distinct constraints with equal values both
 * fit.
 */
#include "engine/effects/VisParticleConstraintList.h"

#include "engine/effects/VisParticleConstraint_cl.h"

#include <algorithm>

VisParticleConstraintList::VisParticleConstraintList() = default;

// Defined here, where the constraint class is complete, because the header only forward-declares
// it.
VisParticleConstraintList::~VisParticleConstraintList() = default;

bool VisParticleConstraintList::Add(VisParticleConstraint_cl* pConstraint)
{
    if (!pConstraint || Contains(pConstraint))
        return false;
    m_constraints.emplace_back(pConstraint);
    return true;
}

bool VisParticleConstraintList::Contains(const VisParticleConstraint_cl* pConstraint) const
{
    return std::any_of(
        m_constraints.begin(), m_constraints.end(),
        [pConstraint](const VSmartPtr<VisParticleConstraint_cl>& p) { return p.GetPtr() == pConstraint; });
}

VisParticleConstraint_cl* VisParticleConstraintList::Get(int iIndex) const
{
    if (iIndex < 0 || iIndex >= Count())
        return nullptr;
    return m_constraints[static_cast<size_t>(iIndex)].GetPtr();
}
