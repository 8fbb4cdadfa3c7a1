#include "engine/effects/VisTriggerTargetComponent_cl.h"

V_IMPLEMENT_TYPE(VisTriggerTargetComponent_cl, VisTriggerBaseComponent_cl)
