/*
 * Builds a cylinder constraint from a point on its axis. Reflect behaviour and persistance go to
 * the base, the rest is stored here; the axis index is not checked, so callers must pass 0, 1 or
 * 2.
 */
#include "engine/effects/VisParticleConstraintInfCylinder_cl.h"

V_IMPLEMENT_ABSTRACT_TYPE(VisParticleConstraintInfCylinder_cl, VisParticleConstraint_cl)

VisParticleConstraintInfCylinder_cl::VisParticleConstraintInfCylinder_cl(const float position[3],
                                                                         float fRadius, bool bInside,
                                                                         int iAxis, int iReflectBehaviour,
                                                                         float fPersistance)
    : VisParticleConstraint_cl(position, iReflectBehaviour, fPersistance), m_fRadius(fRadius),
      m_bInside(bInside), m_iAxis(iAxis)
{
}
