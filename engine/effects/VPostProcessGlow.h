// Glow (bloom) on the renderer node, switched by the player's glow setting; headless it is only
// its active switch.
#pragma once

#include "engine/effects/VPostProcessingBaseComponent.h"

class VPostProcessGlow : public VPostProcessingBaseComponent
{
    V_DECLARE_TYPE(VPostProcessGlow)
};
