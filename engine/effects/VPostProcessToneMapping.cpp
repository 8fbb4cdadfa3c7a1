/*
 * Replaces all the tone mapping values in one call. To change just one, pass the current values of
 * the others, read from the getters.
 */
#include "engine/effects/VPostProcessToneMapping.h"

V_IMPLEMENT_TYPE(VPostProcessToneMapping, VPostProcessingBaseComponent)

void VPostProcessToneMapping::SetToneMapping(int iType, float fSaturation, float fContrast, float fBrightness,
                                             VColorRef tint, float fMotionBlur)
{
    m_iType = iType;
    m_fSaturation = fSaturation;
    m_fContrast = fContrast;
    m_fBrightness = fBrightness;
    m_tint = tint;
    m_fMotionBlur = fMotionBlur;
}
