// The firing side of a trigger link, on a trigger box; its targets hear it fire.
#pragma once

#include "engine/effects/VisTriggerBaseComponent_cl.h"

class VisTriggerSourceComponent_cl : public VisTriggerBaseComponent_cl
{
    V_DECLARE_TYPE(VisTriggerSourceComponent_cl)

public:
    explicit VisTriggerSourceComponent_cl(const char* szComponentID = nullptr)
        : VisTriggerBaseComponent_cl(szComponentID)
    {
    }

protected:
    ~VisTriggerSourceComponent_cl() override = default;
    bool IsSource() const override { return true; }
};
