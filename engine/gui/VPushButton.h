// A button: its face and its text, centred; a click tells the dialog.
#pragma once

#include "engine/gui/VDlgControlBase.h"

class VPushButton : public VDlgControlBase
{
    V_DECLARE_TYPE(VPushButton)

public:
    VPushButton();
    VDlgControlBase* Clone() const override { return new VPushButton(*this); }

protected:
    VPushButton(const VPushButton& other) = default;
};
