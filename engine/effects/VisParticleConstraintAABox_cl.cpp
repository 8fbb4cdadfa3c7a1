/*
 * Builds a box constraint whose scene position is the midpoint of the box, while the box itself is
 * kept as a copy.
 */
#include "engine/effects/VisParticleConstraintAABox_cl.h"

namespace {

// The base constructor wants a float array before the members exist, so this temporary supplies
// it. A side from 2 to 6 gives 4.
struct BoxCentre
{
    float v[3];
    explicit BoxCentre(const VisBoundingBox& box)
        : v{(box.min[0] + box.max[0]) * 0.5f, (box.min[1] + box.max[1]) * 0.5f,
            (box.min[2] + box.max[2]) * 0.5f}
    {
    }
};

} // namespace

V_IMPLEMENT_ABSTRACT_TYPE(VisParticleConstraintAABox_cl, VisParticleConstraint_cl)

VisParticleConstraintAABox_cl::VisParticleConstraintAABox_cl(const VisBoundingBox& box, bool bInside,
                                                             int iReflectBehaviour, float fPersistance)
    : VisParticleConstraint_cl(BoxCentre(box).v, iReflectBehaviour, fPersistance), m_Box(box),
      m_bInside(bInside)
{
}
