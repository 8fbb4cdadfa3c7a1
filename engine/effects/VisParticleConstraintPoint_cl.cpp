/*
 * Builds a ball constraint, passing a fixed REFLECT behaviour and persistance 1 to the base.
 */
#include "engine/effects/VisParticleConstraintPoint_cl.h"

V_IMPLEMENT_ABSTRACT_TYPE(VisParticleConstraintPoint_cl, VisParticleConstraint_cl)

VisParticleConstraintPoint_cl::VisParticleConstraintPoint_cl(const float position[3], float fRadius)
    : VisParticleConstraint_cl(position, REFLECT, 1.0f), m_fRadius(fRadius)
{
}
