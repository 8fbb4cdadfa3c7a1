// The renderer node's glow switched off while a test reads exact colours, and back as it was.
#pragma once

#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VPostProcessGlow.h"

class ScopedGlowOff
{
public:
    ScopedGlowOff() : m_pGlow(VDeferredRenderer::GetRendererNode().GetGlow())
    {
        m_bWasActive = m_pGlow && m_pGlow->IsActive();
        if (m_pGlow)
            m_pGlow->SetActive(false);
    }
    ~ScopedGlowOff()
    {
        if (m_pGlow)
            m_pGlow->SetActive(m_bWasActive);
    }
    ScopedGlowOff(const ScopedGlowOff&) = delete;
    ScopedGlowOff& operator=(const ScopedGlowOff&) = delete;

private:
    VPostProcessGlow* m_pGlow;
    bool m_bWasActive = false;
};
