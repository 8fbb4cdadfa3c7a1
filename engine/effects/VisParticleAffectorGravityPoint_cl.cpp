/*
 * Builds a gravity point by handing its position to the constraint base with a fixed REFLECT
 * behaviour and persistance 1; radius and intensity are stored as given.
 */
#include "engine/effects/VisParticleAffectorGravityPoint_cl.h"

V_IMPLEMENT_ABSTRACT_TYPE(VisParticleAffectorGravityPoint_cl, VisParticleConstraint_cl)

VisParticleAffectorGravityPoint_cl::VisParticleAffectorGravityPoint_cl(const float position[3], float fRadius,
                                                                       float fIntensity)
    : VisParticleConstraint_cl(position, REFLECT, 1.0f), m_fRadius(fRadius), m_fIntensity(fIntensity)
{
}
