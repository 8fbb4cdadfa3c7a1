// A horizontal ground at a height that particles do not fall through.
#pragma once

#include "engine/effects/VisParticleConstraint_cl.h"

class VisParticleConstraintGroundPlane_cl : public VisParticleConstraint_cl
{
    V_DECLARE_TYPE(VisParticleConstraintGroundPlane_cl)

public:
    VisParticleConstraintGroundPlane_cl(float fHeight, int iReflectBehaviour, float fPersistance);

    float GetHeight() const { return m_fHeight; }

protected:
    ~VisParticleConstraintGroundPlane_cl() override = default;

private:
    float m_fHeight;
};
