// Tone mapping on the renderer node: colour grading (saturation, contrast, brightness, tint) and
// the motion-blur amount, all set at once as the render modes and the settings change them.
#pragma once

#include "engine/core/VColorRef.h"
#include "engine/effects/VPostProcessingBaseComponent.h"

class VPostProcessToneMapping : public VPostProcessingBaseComponent
{
    V_DECLARE_TYPE(VPostProcessToneMapping)

public:
    void SetToneMapping(int iType, float fSaturation, float fContrast, float fBrightness, VColorRef tint,
                        float fMotionBlur);

    int GetType() const { return m_iType; }
    float GetSaturation() const { return m_fSaturation; }
    float GetContrast() const { return m_fContrast; }
    float GetBrightness() const { return m_fBrightness; }
    VColorRef GetTint() const { return m_tint; }
    float GetMotionBlur() const { return m_fMotionBlur; }

private:
    int m_iType = 0;
    float m_fSaturation = 1.0f;
    float m_fContrast = 1.0f;
    float m_fBrightness = 0.0f;
    VColorRef m_tint;
    float m_fMotionBlur = 0.0f;
};
