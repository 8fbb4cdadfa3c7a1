// A line (or lines) of text on a dialog; it takes no clicks of its own.
#pragma once

#include "engine/gui/VDlgControlBase.h"

class VTextLabel : public VDlgControlBase
{
    V_DECLARE_TYPE(VTextLabel)

public:
    VTextLabel() = default;
    VDlgControlBase* Clone() const override { return new VTextLabel(*this); }
    bool HitTest(float, float) const override { return false; }

protected:
    VTextLabel(const VTextLabel& other) = default;
};
