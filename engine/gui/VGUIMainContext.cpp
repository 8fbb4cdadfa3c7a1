/*
 * Frees the mouse pointer while the context is active and takes it back on deactivation or
 * destruction.
 */
#include "engine/gui/VGUIMainContext.h"

#include "engine/base/VInputDeviceManager.h"

void VGUIMainContext::SetActivate(bool bStatus)
{
    VInputDeviceManager::Instance().GetMouse().SetPointerFree(bStatus);
    IVGUIContext::SetActivate(bStatus);
}

VGUIMainContext::~VGUIMainContext()
{
    if (IsActive())
        VInputDeviceManager::Instance().GetMouse().SetPointerFree(false);
}
