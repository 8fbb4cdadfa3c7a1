/*
 * Builds a sphere constraint: centre, reflect behaviour and persistance go to the base class,
 * while the radius and the inside flag are stored here as given.
 */
#include "engine/effects/VisParticleConstraintSphere_cl.h"

V_IMPLEMENT_ABSTRACT_TYPE(VisParticleConstraintSphere_cl, VisParticleConstraint_cl)

VisParticleConstraintSphere_cl::VisParticleConstraintSphere_cl(const float position[3], float fRadius,
                                                               bool bInside, int iReflectBehaviour,
                                                               float fPersistance)
    : VisParticleConstraint_cl(position, iReflectBehaviour, fPersistance), m_fRadius(fRadius),
      m_bInside(bInside)
{
}
