// The render loop of a render context that shows a GUI context: clears the target, then
// raises the render hook with RENDER_STAGE_GUI_TARGET so the contexts painting into this
// render context draw into its texture.
#pragma once

#include "engine/core/IVisRenderLoop_cl.h"
#include "engine/core/VColorRef.h"

class VGUIRenderLoop : public IVisRenderLoop_cl
{
    V_DECLARE_TYPE(VGUIRenderLoop)

public:
    VGUIRenderLoop() = default;
    void SetClearColor(VColorRef color) { m_clearColor = color; }
    void OnDoRenderLoop(void* pUserData) override;

private:
    VColorRef m_clearColor{0, 0, 0, 0};
};
