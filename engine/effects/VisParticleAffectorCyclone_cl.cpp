/*
 * Builds the cyclone on a constraint base that is given REFLECT and 1.0 each time; the axis is
 * copied as passed, without being normalised.
 */
#include "engine/effects/VisParticleAffectorCyclone_cl.h"

V_IMPLEMENT_ABSTRACT_TYPE(VisParticleAffectorCyclone_cl, VisParticleConstraint_cl)

VisParticleAffectorCyclone_cl::VisParticleAffectorCyclone_cl(const float position[3], const float axis[3],
                                                             float fRadius, float fIntensity)
    : VisParticleConstraint_cl(position, REFLECT, 1.0f), m_vAxis{axis[0], axis[1], axis[2]},
      m_fRadius(fRadius), m_fIntensity(fIntensity)
{
}
