#include "engine/effects/VolumetricShadowCone_cl.h"

V_IMPLEMENT_ABSTRACT_TYPE(VolumetricShadowCone_cl, VolumetricCone_cl)

void VolumetricShadowCone_cl::SetRenderFilterMask(uint32_t iMask, bool bUpdateShadowMap)
{
    m_iRenderFilterMask = iMask;
    m_bShadowMapUpdatePending = m_bShadowMapUpdatePending || bUpdateShadowMap;
}
