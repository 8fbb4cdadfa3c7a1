// Depth of field on the renderer node: focus distance, focus depth and blur radius, in that
// order; the pause screen swaps in its own and puts the player's back.
#pragma once

#include "engine/effects/VPostProcessingBaseComponent.h"

class VPostProcessDepthOfField : public VPostProcessingBaseComponent
{
    V_DECLARE_TYPE(VPostProcessDepthOfField)

public:
    static constexpr int PARAMETER_COUNT = 3;

    void SetParameters(const float parameters[PARAMETER_COUNT]);
    void GetParameters(float parameters[PARAMETER_COUNT]) const;

private:
    float m_vParameters[PARAMETER_COUNT] = {0.0f, 0.0f, 0.0f};
};
