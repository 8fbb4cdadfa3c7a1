// A sphere that keeps particles inside it or out of it.
#pragma once

#include "engine/effects/VisParticleConstraint_cl.h"

class VisParticleConstraintSphere_cl : public VisParticleConstraint_cl
{
    V_DECLARE_TYPE(VisParticleConstraintSphere_cl)

public:
    VisParticleConstraintSphere_cl(const float position[3], float fRadius, bool bInside,
                                   int iReflectBehaviour, float fPersistance);

    float GetRadius() const { return m_fRadius; }
    bool IsInside() const { return m_bInside; }

protected:
    ~VisParticleConstraintSphere_cl() override = default;

private:
    float m_fRadius;
    // True keeps particles inside, false keeps them out. Like the radius it is fixed at
    // construction, so changing sides takes a new sphere.
    bool m_bInside;
};
