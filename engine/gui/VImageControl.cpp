/*
 * Paints the current state's face, with nothing drawn over it.
 */
#include "engine/gui/VImageControl.h"

V_IMPLEMENT_TYPE(VImageControl, VDlgControlBase)

void VImageControl::OnPaint(IVRender2DInterface* pRI)
{
    PaintFace(pRI);
}
