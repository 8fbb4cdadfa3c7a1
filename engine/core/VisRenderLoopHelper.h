// What render loops call to draw into the context being rendered, whichever back-end runs.
#pragma once

#include "engine/core/VColorRef.h"

class IVRender2DInterface;
class VCompiledShaderPass;
class VisBaseEntity_cl;
class VisStaticGeometryInstanceCollection_cl;
class VisSurface_cl;

class VisRenderLoopHelper
{
public:
    // Pair this with EndOverlayRendering, which takes no context and so closes whatever overlay
    // the back-end has open.
    static IVRender2DInterface* BeginOverlayRendering();
    static void EndOverlayRendering();
    // By default depth is cleared to 1 and stencil to 0 along with the colour.
    static void ClearScreen(VColorRef color, float fDepth = 1.0f, int iStencil = 0);
    // Both arrays must hold at least iCount entries; the count is passed on unchecked against
    // them.
    static void RenderEntityWithSurfaceShaderList(VisBaseEntity_cl& entity, int iCount,
                                                  VisSurface_cl* const* pSurfaces,
                                                  VCompiledShaderPass* const* pPasses);
    static void RenderStaticGeometryWithShader(const VisStaticGeometryInstanceCollection_cl& geometry,
                                               VCompiledShaderPass& pass);
};
