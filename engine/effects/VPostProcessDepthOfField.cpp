/*
 * Copies the depth of field parameters in and out as one block, keeping their order.
 */
#include "engine/effects/VPostProcessDepthOfField.h"

#include <algorithm>

V_IMPLEMENT_TYPE(VPostProcessDepthOfField, VPostProcessingBaseComponent)

void VPostProcessDepthOfField::SetParameters(const float parameters[PARAMETER_COUNT])
{
    // The array size in the signature is not enforced by C++, so the caller must supply at least
    // PARAMETER_COUNT floats.
    std::copy(parameters, parameters + PARAMETER_COUNT, m_vParameters);
}

void VPostProcessDepthOfField::GetParameters(float parameters[PARAMETER_COUNT]) const
{
    std::copy(m_vParameters, m_vParameters + PARAMETER_COUNT, parameters);
}
