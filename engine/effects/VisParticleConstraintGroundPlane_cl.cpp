/*
 * Builds a ground constraint positioned at (0, 0, height), so height runs along z. The temporary
 * array behind that position lives only until the base constructor has returned.
 */
#include "engine/effects/VisParticleConstraintGroundPlane_cl.h"

#include <array>

V_IMPLEMENT_ABSTRACT_TYPE(VisParticleConstraintGroundPlane_cl, VisParticleConstraint_cl)

VisParticleConstraintGroundPlane_cl::VisParticleConstraintGroundPlane_cl(float fHeight, int iReflectBehaviour,
                                                                         float fPersistance)
    : VisParticleConstraint_cl(std::array<float, 3>{0.0f, 0.0f, fHeight}.data(), iReflectBehaviour,
                               fPersistance),
      m_fHeight(fHeight)
{
}
