// A small solid ball that particles bounce off.
#pragma once

#include "engine/effects/VisParticleConstraint_cl.h"

class VisParticleConstraintPoint_cl : public VisParticleConstraint_cl
{
    V_DECLARE_TYPE(VisParticleConstraintPoint_cl)

public:
    // Takes no reflect behaviour or persistance: they start as REFLECT and 1, and the setters of
    // the base can change them afterwards.
    VisParticleConstraintPoint_cl(const float position[3], float fRadius);

    float GetRadius() const { return m_fRadius; }

protected:
    ~VisParticleConstraintPoint_cl() override = default;

private:
    float m_fRadius;
};
