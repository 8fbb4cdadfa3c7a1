#include "engine/effects/TriggerBoxEntity_cl.h"

#include "engine/effects/VisTriggerSourceComponent_cl.h"

V_IMPLEMENT_TYPE(TriggerBoxEntity_cl, VisBaseEntity_cl)

TriggerBoxEntity_cl::TriggerBoxEntity_cl()
{
    AddComponent(new VisTriggerSourceComponent_cl(ON_ENTER));
    AddComponent(new VisTriggerSourceComponent_cl(ON_LEAVE));
}
