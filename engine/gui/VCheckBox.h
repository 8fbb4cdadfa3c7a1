// A box that a click ticks and unticks before the dialog is told; ticked shows the selected
// state's look.
#pragma once

#include "engine/gui/VDlgControlBase.h"

class VCheckBox : public VDlgControlBase
{
    V_DECLARE_TYPE(VCheckBox)

public:
    VCheckBox() = default;
    VDlgControlBase* Clone() const override { return new VCheckBox(*this); }
    void SetChecked(bool bChecked) { SetSelected(bChecked); }
    bool IsChecked() const { return IsSelected(); }
    bool OnMouseDown(VItemEvent& event) override;

protected:
    VCheckBox(const VCheckBox& other) = default;
};
