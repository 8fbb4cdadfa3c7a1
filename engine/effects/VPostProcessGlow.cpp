#include "engine/effects/VPostProcessGlow.h"

V_IMPLEMENT_TYPE(VPostProcessGlow, VPostProcessingBaseComponent)
