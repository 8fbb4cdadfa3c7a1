// An axis-aligned box that keeps particles inside it or out of it.
#pragma once

#include "engine/core/VisBoundingBox.h"
#include "engine/effects/VisParticleConstraint_cl.h"

class VisParticleConstraintAABox_cl : public VisParticleConstraint_cl
{
    V_DECLARE_TYPE(VisParticleConstraintAABox_cl)

public:
    VisParticleConstraintAABox_cl(const VisBoundingBox& box, bool bInside, int iReflectBehaviour,
                                  float fPersistance);

    const VisBoundingBox& GetBox() const { return m_Box; }
    bool IsInside() const { return m_bInside; }

protected:
    ~VisParticleConstraintAABox_cl() override = default;

private:
    // Copied at construction and changed by nothing in this class, so moving the element
    // afterwards leaves the box, and what GetBox returns, where it was.
    VisBoundingBox m_Box;
    bool m_bInside;
};
