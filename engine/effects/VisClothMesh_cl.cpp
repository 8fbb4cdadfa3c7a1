/*
 * Passes a cloth's constraints on to its list, whose answer AddConstraint returns.
 */
#include "engine/effects/VisClothMesh_cl.h"

#include "engine/effects/VisParticleConstraint_cl.h"

VisClothMesh_cl::VisClothMesh_cl(const char* szModelFile) : m_sModelFile(szModelFile ? szModelFile : "") {}

VisClothMesh_cl::~VisClothMesh_cl() = default;

bool VisClothMesh_cl::AddConstraint(VisParticleConstraint_cl* pConstraint, bool bCheckInfluence)
{
    // Null skips the mask test and is left to the list.
    if (bCheckInfluence && pConstraint && pConstraint->GetAffectBitMask() == 0)
        return false;
    return m_constraints.Add(pConstraint);
}
