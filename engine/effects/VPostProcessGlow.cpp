/*
 * Copies the glow parameters in and out as a block, so changing an array after either call leaves
 * the stored values alone.
 */
#include "engine/effects/VPostProcessGlow.h"

#include <algorithm>

V_IMPLEMENT_TYPE(VPostProcessGlow, VPostProcessingBaseComponent)

void VPostProcessGlow::SetGlowParameters(const float parameters[PARAMETER_COUNT])
{
    std::copy_n(parameters, PARAMETER_COUNT, m_vParameters);
}

void VPostProcessGlow::GetGlowParameters(float parameters[PARAMETER_COUNT]) const
{
    std::copy_n(m_vParameters, PARAMETER_COUNT, parameters);
}
