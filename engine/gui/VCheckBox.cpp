#include "engine/gui/VCheckBox.h"

V_IMPLEMENT_TYPE(VCheckBox, VDlgControlBase)

bool VCheckBox::OnMouseDown(VItemEvent&)
{
    SetChecked(!IsChecked());
    return true;
}
