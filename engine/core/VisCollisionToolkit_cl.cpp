#include "engine/core/VisCollisionToolkit_cl.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisModel_cl.h"

#include <cmath>

namespace {

// The point in the entity's unscaled model frame.
void ToModelFrame(const VisBaseEntity_cl& entity, const float world[3], float local[3])
{
    const float* position = entity.GetPosition();
    const float offset[3] = {world[0] - position[0], world[1] - position[1], world[2] - position[2]};
    entity.GetRotationMatrix().Inverted().Transform(offset, local);
    const float* scaling = entity.GetScaling();
    for (int i = 0; i < 3; ++i)
        local[i] = scaling[i] != 0.0f ? local[i] / scaling[i] : 0.0f;
}

// The nearest entry parameter along the segment (0 at start, 1 at end) into this entity's box or
// those of its children down to the given depth; fBest keeps the smallest found so far.
bool TraceHierarchy(const float start[3], const float end[3], const VisBaseEntity_cl& entity, int iLevels,
                    float& fBest)
{
    bool bHit = false;
    if (const VisModel_cl* pModel = entity.HasModel() ? entity.GetMesh() : nullptr) {
        float a[3], b[3], fEnter = 0.0f;
        ToModelFrame(entity, start, a);
        ToModelFrame(entity, end, b);
        if (pModel->GetCollisionBoundingBox().IntersectsSegment(a, b, fEnter) && fEnter <= fBest) {
            fBest = fEnter;
            bHit = true;
        }
    }
    if (iLevels == 0)
        return bHit;
    for (const VisObject3D_cl* pChild : entity.GetChildren())
        if (const auto* pEntity = dynamic_cast<const VisBaseEntity_cl*>(pChild))
            bHit = TraceHierarchy(start, end, *pEntity, iLevels - 1, fBest) || bHit;
    return bHit;
}

} // namespace

bool VisCollisionToolkit_cl::TraceLineEntity(const float start[3], const float end[3],
                                             const VisBaseEntity_cl& entity, float& fDistance)
{
    float fBest = 1.0f;
    if (!TraceHierarchy(start, end, entity, TRACE_CHILD_LEVELS, fBest))
        return false;
    const float d[3] = {end[0] - start[0], end[1] - start[1], end[2] - start[2]};
    fDistance = fBest * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return true;
}
