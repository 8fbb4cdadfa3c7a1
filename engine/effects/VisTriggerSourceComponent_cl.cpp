#include "engine/effects/VisTriggerSourceComponent_cl.h"

V_IMPLEMENT_TYPE(VisTriggerSourceComponent_cl, VisTriggerBaseComponent_cl)
