/*
 * Clears the target to the set colour, transparent black by default, before the render hook's
 * listeners draw over it.
 */
#include "engine/gui/VGUIRenderLoop.h"

#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisRenderLoopHelper.h"

V_IMPLEMENT_TYPE(VGUIRenderLoop, IVisRenderLoop_cl)

void VGUIRenderLoop::OnDoRenderLoop(void*)
{
    VisRenderLoopHelper::ClearScreen(m_clearColor, 1.0f, 0);
    VisRenderHookData data(&VisEngineEvents::OnRenderHook, VisEngineEvents::RENDER_STAGE_GUI_TARGET);
    VisEngineEvents::OnRenderHook.TriggerCallbacks(&data);
}
