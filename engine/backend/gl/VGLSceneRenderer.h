// The 3-D scene as the window back-end draws it each frame: cleared to the sky, every visible
// entity's model and every static mesh lit by the sun, the ambient light and the nearest point
// lights, fogged, then the particle groups, the entities always in the foreground, the renderer
// node's glow and the frame's debug lines. It draws into whatever framebuffer is
// bound, so the back-end picks the screen or a context's target.
#pragma once

#include "engine/backend/gl/VGLDebugLines.h"
#include "engine/backend/gl/VGLGlowPass.h"
#include "engine/backend/gl/VGLMeshCache.h"
#include "engine/backend/gl/VGLParticles.h"
#include "engine/backend/gl/VGLSceneShader.h"
#include "engine/backend/gl/VGLSkyPass.h"
#include "engine/backend/gl/VGLWindowGlassPass.h"
#include "engine/core/VColorRef.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

class VCompiledShaderPass;
class VisBaseEntity_cl;
class VisRenderContext_cl;
class VisStaticGeometryInstanceCollection_cl;
class VisSurface_cl;
struct VSceneCamera;
struct VSceneEnvironment;

class VGLSceneRenderer
{
public:
    // With the window's GL context current and its texture cache set up. False, with a warning,
    // when there is no context, it is older than GL 3.3, or a shader does not build.
    bool Init();
    // Frees every GL object it made; the context must still be current.
    void DeInit();
    bool IsInitialized() const { return m_bInitialized; }

    void Render(const VisRenderContext_cl& context, int iWidth, int iHeight);
    // The colour Render clears to, from the time of day as it is now.
    VColorRef GetSkyColor() const;

    // Only the listed surfaces of the entity's model over what is drawn already: as window glass
    // where the surface's pass is a window pass (VGLWindowGlassPass), else half see-through.
    void DrawEntitySurfaces(const VisRenderContext_cl& context, VisBaseEntity_cl& entity, int iCount,
                            VisSurface_cl* const* pSurfaces, VCompiledShaderPass* const* pPasses);
    // The listed static submeshes, drawn the same way.
    void DrawStaticGeometry(const VisRenderContext_cl& context,
                            const VisStaticGeometryInstanceCollection_cl& geometry,
                            VCompiledShaderPass& pass);

    int GetCachedModelCount() const { return m_meshes.GetEntryCount(); }

private:
    // Whether the model's surface is drawn, and the scene surface whose passes give its material.
    struct SurfaceChoice
    {
        bool drawn = true;
        const VisSurface_cl* pSurface = nullptr;
    };
    using SurfaceFilter = std::function<SurfaceChoice(int iSurface)>;

    // Sets the frame's camera, light and fog on the shader.
    VSceneCamera BeginDraw(const VisRenderContext_cl& context, int iWidth, int iHeight,
                           const VSceneEnvironment& environment);
    void BeginTranslucent(const VisRenderContext_cl& context);
    void DrawEntities(const VisRenderContext_cl& context, const glm::vec3& camera, bool bForeground);
    // The entities always in the foreground, over the finished scene.
    void DrawForeground(const VisRenderContext_cl& context, int iWidth, int iHeight,
                        const VSceneEnvironment& environment);
    void DrawStaticMeshes(uint32_t iFilterMask);
    // pPose: the nodes' model transforms of an animated entity (null: the model's own).
    void DrawPassSurface(const VisRenderContext_cl& context, VisModel_cl& model, const glm::mat4& placement,
                         int iSurface, const VCompiledShaderPass* pPass, const std::vector<glm::mat4>* pPose);
    // The model's surfaces that pass the filter; with pGlass, as that pass's glass.
    void DrawModel(VisModel_cl& model, const glm::mat4& placement, const SurfaceFilter& drawn, float fAlpha,
                   VGLWindowGlassPass* pGlass = nullptr, const std::vector<glm::mat4>* pPose = nullptr);

    VGLSceneShader m_shader;
    VGLDebugLines m_lines;
    VGLSkyPass m_sky;
    VGLParticles m_particles;
    VGLWindowGlassPass m_glass;
    VGLGlowPass m_glow;
    VGLMeshCache m_meshes;
    bool m_bInitialized = false;
    bool m_bWarnedLens = false;
    // The node transforms of the animated entity being drawn, kept between frames.
    std::vector<glm::mat4> m_pose;
};
