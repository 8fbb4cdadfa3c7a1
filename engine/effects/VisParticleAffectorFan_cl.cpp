/*
 * Builds the fan on its constraint base and copies the three axis values, so the caller's array
 * need not outlive the constructor.
 */
#include "engine/effects/VisParticleAffectorFan_cl.h"

V_IMPLEMENT_ABSTRACT_TYPE(VisParticleAffectorFan_cl, VisParticleConstraint_cl)

VisParticleAffectorFan_cl::VisParticleAffectorFan_cl(const float position[3], const float axis[3],
                                                     float fConeAngle, float fIntensity)
    : VisParticleConstraint_cl(position, REFLECT, 1.0f), m_vAxis{axis[0], axis[1], axis[2]},
      m_fConeAngle(fConeAngle), m_fIntensity(fIntensity)
{
}
