/*
 * Forwards drawing calls to the active back-end, adding the current render context as the
 * destination. Callers therefore never pass a context: inside Execute the calls reach the context
 * being executed, and with none set they reach the main one. Both the back-end and the context are
 * looked up anew on each call, so nothing is kept here between calls.
 */
#include "engine/core/VisRenderLoopHelper.h"

#include "engine/core/VBackend.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisStaticGeometryInstanceCollection_cl.h"

IVRender2DInterface* VisRenderLoopHelper::BeginOverlayRendering()
{
    return VBackend::Current().BeginOverlay(VisRenderContext_cl::GetCurrentContext());
}

void VisRenderLoopHelper::EndOverlayRendering()
{
    VBackend::Current().EndOverlay();
}

void VisRenderLoopHelper::ClearScreen(VColorRef color, float fDepth, int iStencil)
{
    VBackend::Current().ClearTarget(VisRenderContext_cl::GetCurrentContext(), color, fDepth, iStencil);
}

void VisRenderLoopHelper::RenderEntityWithSurfaceShaderList(VisBaseEntity_cl& entity, int iCount,
                                                            VisSurface_cl* const* pSurfaces,
                                                            VCompiledShaderPass* const* pPasses)
{
    // A count of zero or less, or a null array, ends the call before the back-end sees it.
    if (iCount > 0 && pSurfaces && pPasses)
        VBackend::Current().DrawEntitySurfaces(VisRenderContext_cl::GetCurrentContext(), entity, iCount,
                                               pSurfaces, pPasses);
}

void VisRenderLoopHelper::RenderStaticGeometryWithShader(
    const VisStaticGeometryInstanceCollection_cl& geometry, VCompiledShaderPass& pass)
{
    if (geometry.GetNumEntries() > 0)
        VBackend::Current().DrawStaticGeometry(VisRenderContext_cl::GetCurrentContext(), geometry, pass);
}
