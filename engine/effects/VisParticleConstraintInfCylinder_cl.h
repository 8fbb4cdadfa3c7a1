// An endless cylinder along one world axis (0 x, 1 y, 2 z) through the constraint's position
// that keeps particles inside it or out of it.
#pragma once

#include "engine/effects/VisParticleConstraint_cl.h"

class VisParticleConstraintInfCylinder_cl : public VisParticleConstraint_cl
{
    V_DECLARE_TYPE(VisParticleConstraintInfCylinder_cl)

public:
    VisParticleConstraintInfCylinder_cl(const float position[3], float fRadius, bool bInside, int iAxis,
                                        int iReflectBehaviour, float fPersistance);

    float GetRadius() const { return m_fRadius; }
    bool IsInside() const { return m_bInside; }
    int GetAxis() const { return m_iAxis; }

protected:
    ~VisParticleConstraintInfCylinder_cl() override = default;

private:
    float m_fRadius;
    bool m_bInside;
    int m_iAxis;
};
