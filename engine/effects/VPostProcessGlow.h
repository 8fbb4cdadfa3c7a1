// Glow (bloom) on the renderer node, switched by the player's glow setting. Its three glow
// parameters are the bright-pass threshold, the blur scale and the glow strength; the weather
// dims the strength under an overcast sky. Headless it is its switch and parameters.
#pragma once

#include "engine/effects/VPostProcessingBaseComponent.h"

class VPostProcessGlow : public VPostProcessingBaseComponent
{
    V_DECLARE_TYPE(VPostProcessGlow)

public:
    static constexpr int PARAMETER_COUNT = 3;

    void SetGlowParameters(const float parameters[PARAMETER_COUNT]);
    void GetGlowParameters(float parameters[PARAMETER_COUNT]) const;

private:
    float m_vParameters[PARAMETER_COUNT] = {0.5f, 1.0f, 1.0f};
};
