/*
 * Registers the render loop's type, which adds nothing to VGUIRenderLoop.
 */
#include "game/ui/MonitorRenderLoop.h"

V_IMPLEMENT_TYPE(MonitorRenderLoop, VGUIRenderLoop)
