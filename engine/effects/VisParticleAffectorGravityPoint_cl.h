// A point that pulls particles within its radius towards itself.
#pragma once

#include "engine/effects/VisParticleConstraint_cl.h"

class VisParticleAffectorGravityPoint_cl : public VisParticleConstraint_cl
{
    V_DECLARE_TYPE(VisParticleAffectorGravityPoint_cl)

public:
    VisParticleAffectorGravityPoint_cl(const float position[3], float fRadius, float fIntensity);

    float GetRadius() const { return m_fRadius; }
    float GetIntensity() const { return m_fIntensity; }

protected:
    // Code outside the class family cannot delete one directly or make it on the stack; holders
    // such as VisParticleConstraintList keep it by smart pointer.
    ~VisParticleAffectorGravityPoint_cl() override = default;

private:
    float m_fRadius;
    float m_fIntensity;
};
