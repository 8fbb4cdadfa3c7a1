/*
 * Builds a plane constraint and sets the size of its rectangle. Position and distance are stored
 * independently, so the caller must pass a pair that describes the same plane; the normal is
 * copied without being normalised.
 */
#include "engine/effects/VisParticleConstraintPlane_cl.h"

V_IMPLEMENT_ABSTRACT_TYPE(VisParticleConstraintPlane_cl, VisParticleConstraint_cl)

VisParticleConstraintPlane_cl::VisParticleConstraintPlane_cl(const float position[3], const float normal[3],
                                                             float fDistance, int iReflectBehaviour,
                                                             float fPersistance)
    : VisParticleConstraint_cl(position, iReflectBehaviour, fPersistance), m_vNormal{normal[0], normal[1],
                                                                                     normal[2]},
      m_fDistance(fDistance)
{
}

// Leaves the infinite flag alone, so a caller who wants a bounded plane also calls
// SetInfiniteExtent(false).
void VisParticleConstraintPlane_cl::SetPlaneSize(float fSizeX, float fSizeY)
{
    m_fSizeX = fSizeX;
    m_fSizeY = fSizeY;
}
