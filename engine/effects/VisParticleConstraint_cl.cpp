/*
 * Sets up the state that constraints and affectors share; reflection noise and the affect mask
 * keep their header defaults.
 */
#include "engine/effects/VisParticleConstraint_cl.h"

V_IMPLEMENT_ABSTRACT_TYPE(VisParticleConstraint_cl, VisSceneElement_cl)

VisParticleConstraint_cl::VisParticleConstraint_cl(const float position[3], int iReflectBehaviour,
                                                   float fPersistance)
    : m_iReflectBehaviour(iReflectBehaviour), m_fPersistance(fPersistance)
{
    SetPosition(position);
}
