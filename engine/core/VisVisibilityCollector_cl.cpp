/*
 * Rejects an entity by the cheap bitmask test first and measures distance only for what is left;
 * view direction and occlusion play no part.
 */
#include "engine/core/VisVisibilityCollector_cl.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisRenderContext_cl.h"

bool VisVisibilityCollector_cl::IsEntityVisible(const VisBaseEntity_cl& entity) const
{
    if ((entity.GetVisibleBitmask() & m_iFilterMask) == 0)
        return false;
    const float* pCamera = m_context.GetCameraPosition();
    const float* pEntity = entity.GetPosition();
    float fDistanceSq = 0.0f;
    for (int i = 0; i < 3; ++i)
        fDistanceSq += (pEntity[i] - pCamera[i]) * (pEntity[i] - pCamera[i]);
    const float fFar = m_context.GetFarClip();
    // Both sides are squared, which saves a root; an entity exactly at the far clip distance still
    // counts as visible.
    return fDistanceSq <= fFar * fFar;
}
