// The render loop of an in-cab device's texture: the engine's GUI loop, which clears the texture
// to transparent black and raises the GUI-target render hook, so that the device's monitor
// context paints its dialogs into it.
#pragma once

#include "engine/gui/VGUIRenderLoop.h"

class MonitorRenderLoop : public VGUIRenderLoop
{
    V_DECLARE_TYPE(MonitorRenderLoop)
};
