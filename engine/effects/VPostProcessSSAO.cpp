/*
 * Stores the filter technique and sample setting together, as given and without range checks.
 */
#include "engine/effects/VPostProcessSSAO.h"

V_IMPLEMENT_TYPE(VPostProcessSSAO, VPostProcessingBaseComponent)

void VPostProcessSSAO::SetSettings(int iFilterTechnique, int iSampleSetting)
{
    m_iFilterTechnique = iFilterTechnique;
    m_iSampleSetting = iSampleSetting;
}
