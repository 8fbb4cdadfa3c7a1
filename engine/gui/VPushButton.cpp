/*
 * Centres the button's text and leaves the rest to the base control.
 */
#include "engine/gui/VPushButton.h"

#include "engine/gui/VisFont_cl.h"

V_IMPLEMENT_TYPE(VPushButton, VDlgControlBase)

VPushButton::VPushButton()
{
    SetTextAlignment(VisFont_cl::ALIGN_CENTRE);
}
