// A volumetric cone that is shadowed by what stands in its light: it renders a shadow map of the
// given resolution from the entities its render filter mask selects.
#pragma once

#include "engine/effects/VolumetricCone_cl.h"

#include <cstdint>

class VolumetricShadowCone_cl : public VolumetricCone_cl
{
    V_DECLARE_TYPE(VolumetricShadowCone_cl)

public:
    explicit VolumetricShadowCone_cl(int iShadowMapResolution) : m_iShadowMapResolution(iShadowMapResolution)
    {
    }

    int GetShadowMapResolution() const { return m_iShadowMapResolution; }
    // bUpdateShadowMap asks for the shadow map to be drawn again with the new mask.
    void SetRenderFilterMask(uint32_t iMask, bool bUpdateShadowMap);
    uint32_t GetRenderFilterMask() const { return m_iRenderFilterMask; }
    bool IsShadowMapUpdatePending() const { return m_bShadowMapUpdatePending; }

protected:
    ~VolumetricShadowCone_cl() override = default;

private:
    int m_iShadowMapResolution;
    uint32_t m_iRenderFilterMask = VISIBLE_ALL;
    bool m_bShadowMapUpdatePending = false;
};
