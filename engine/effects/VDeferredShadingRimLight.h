// The rim light of deferred shading: a bright edge on objects seen against the sky, as strong
// as its strength. A post-processor of the renderer node; the weather weakens it when the sky
// clouds over.
#pragma once

#include "engine/effects/VPostProcessingBaseComponent.h"

class VDeferredShadingRimLight : public VPostProcessingBaseComponent
{
    V_DECLARE_TYPE(VDeferredShadingRimLight)

public:
    void SetStrength(float fStrength) { m_fStrength = fStrength; }
    float GetStrength() const { return m_fStrength; }

private:
    float m_fStrength = 1.0f;
};
