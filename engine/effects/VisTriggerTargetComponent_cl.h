// The reacting side of a trigger link, on whatever a trigger box should set off.
#pragma once

#include "engine/effects/VisTriggerBaseComponent_cl.h"

class VisTriggerTargetComponent_cl : public VisTriggerBaseComponent_cl
{
    V_DECLARE_TYPE(VisTriggerTargetComponent_cl)

public:
    explicit VisTriggerTargetComponent_cl(const char* szComponentID = nullptr)
        : VisTriggerBaseComponent_cl(szComponentID)
    {
    }

protected:
    ~VisTriggerTargetComponent_cl() override = default;
    bool IsSource() const override { return false; }
};
