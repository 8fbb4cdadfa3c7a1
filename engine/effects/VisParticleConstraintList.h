// The constraints linked to a particle effect or a cloth mesh, each held by one reference, in
// the order linked and each once.
#pragma once

#include "engine/base/VRefCounter.h"

#include <vector>

class VisParticleConstraint_cl;

class VisParticleConstraintList
{
public:
    VisParticleConstraintList();
    ~VisParticleConstraintList();

    // False for null or a constraint already held.
    bool Add(VisParticleConstraint_cl* pConstraint);
    bool Contains(const VisParticleConstraint_cl* pConstraint) const;
    int Count() const { return static_cast<int>(m_constraints.size()); }
    // Null outside the list.
    VisParticleConstraint_cl* Get(int iIndex) const;

private:
    std::vector<VSmartPtr<VisParticleConstraint_cl>> m_constraints;
};
