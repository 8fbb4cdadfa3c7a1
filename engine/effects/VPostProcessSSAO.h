// Screen-space ambient occlusion on the renderer node: its filter technique and sample setting,
// switched on with the "enhanced shadows" option.
#pragma once

#include "engine/effects/VPostProcessingBaseComponent.h"

class VPostProcessSSAO : public VPostProcessingBaseComponent
{
    V_DECLARE_TYPE(VPostProcessSSAO)

public:
    void SetSettings(int iFilterTechnique, int iSampleSetting);
    int GetFilterTechnique() const { return m_iFilterTechnique; }
    int GetSampleSetting() const { return m_iSampleSetting; }

private:
    int m_iFilterTechnique = 0;
    int m_iSampleSetting = 0;
};
