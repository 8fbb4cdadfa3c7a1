/*
 * Draws a whole frame in Render: sky, entities, static meshes, particles, foreground entities,
 * glow and debug lines, in an order where later steps build on the colour and depth left by
 * earlier ones. DrawEntitySurfaces and DrawStaticGeometry draw chosen surfaces for passes of their
 * own, which Render leaves out. Both ways meet in DrawModel, which walks the model's nodes and
 * asks a SurfaceFilter about each primitive. BeginDraw gives m_shader its camera, environment and
 * lights and must precede a DrawModel without glass. Until Init has succeeded the drawing methods
 * do nothing.
 */
#include "engine/backend/gl/VGLSceneRenderer.h"

#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VTimer.h"
#include "engine/core/VSceneCamera.h"
#include "engine/core/VSceneLights.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VWindSway.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisSky_cl.h"
#include "engine/core/VisStaticGeometryInstanceCollection_cl.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/core/VisVisibilityCollector_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VSceneEnvironment.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>

namespace {

constexpr int kRequiredGLVersion = 33; // as libepoxy counts: major x 10 + minor
// How much of a see-through surface's own colour shows over what lies behind it.
constexpr float kTranslucentAlpha = 0.5f;
// The foreground is drawn into the nearest sliver of depth, in front of the whole scene, so that
// the scene's depths stay for the passes after it (window glass).
constexpr double kForegroundDepth = 1e-4;

// Combines scaling, then rotation, then translation. The rotation is indexed by row first and glm
// by column first, hence the swapped indices. Scaling a whole column stretches the object along
// its own axis: with scaling (2, 1, 1), no rotation and position (5, 0, 0), the model point (1, 0,
// 0) lands at x = 7.
glm::mat4 Placement(const VisObject3D_cl& object, const float scaling[3])
{
    const float* p = object.GetPosition();
    const VisMatrix3x3& r = object.GetRotationMatrix();
    glm::mat4 placement(1.0f);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            placement[column][row] = r.m[row][column] * scaling[column];
        placement[3][row] = p[row];
    }
    return placement;
}

glm::mat4 Placement(const VisBaseEntity_cl& entity)
{
    return Placement(entity, entity.GetScaling());
}

// The animated entity's node transforms (the frame's pose, else into worlds); null for an entity
// at rest.
// The model's surface the entity's surface stands for: the entity makes its surfaces from the
// model's in order, so they are found by address, and only a surface from elsewhere by its name.
int SurfaceIndex(const VisBaseEntity_cl& entity, const VisModel_cl& model, const VisSurface_cl* pSurface)
{
    // The caller skips a negative index.
    if (!pSurface)
        return -1;
    const auto& own = entity.GetSurfaces();
    // Stops at the end of the shorter list, so an index found here is valid in the model too.
    for (size_t i = 0; i < own.size() && i < model.GetSurfaces().size(); ++i)
        if (own[i].GetPtr() == pSurface)
            return int(i);
    return model.FindSurface(pSurface->GetName().c_str());
}

// A picture the game painted for the entity's own surface (a sign) replaces the model's texture;
// a render target given to a surface is for the pass that draws that surface.
VTextureObject* TextureOf(const VisSurface_cl* pSurface, VTextureObject* pModelTexture)
{
    VTextureObject* pOwn = pSurface ? pSurface->GetBaseTexture() : nullptr;
    return pOwn && pOwn->GetKind() == VTextureObject::Kind::Memory ? pOwn : pModelTexture;
}

// The result points into the animation config or to worlds, so it holds until worlds is filled for
// another entity. On null, DrawModel uses the transforms of the model's own nodes.
const std::vector<glm::mat4>* PoseOf(const VisBaseEntity_cl& entity, const VisModel_cl& model,
                                     std::vector<glm::mat4>& worlds)
{
    const VisAnimConfig_cl* pConfig = entity.GetAnimConfig();
    if (!pConfig)
        return nullptr;
    if (pConfig->IsPosedFor(model))
        return &pConfig->GetNodeWorlds();
    pConfig->ComputeNodeWorlds(model, worlds);
    return &worlds;
}

glm::mat4 Placement(const VisStaticMeshInstance_cl& instance)
{
    const float unscaled[3] = {1, 1, 1};
    return Placement(instance, unscaled);
}

// Scene elements have no collector of their own; they share the context's filter mask.
uint32_t FilterMask(const VisRenderContext_cl& context)
{
    // With no collector, or one of another type, the cast gives null and the mask lets everything
    // through.
    const auto* pCollector = dynamic_cast<const VisVisibilityCollector_cl*>(context.GetVisibilityCollector());
    return pCollector ? pCollector->GetFilterMask() : VisSceneElement_cl::VISIBLE_ALL;
}

bool IsWithinOwnFarClip(const VisBaseEntity_cl& entity, const glm::vec3& camera)
{
    const float fFar = entity.GetFarClipDistance();
    const float* p = entity.GetPosition();
    // A distance of 0 or less means no limit. At 50, an entity 50 units away is still drawn. The
    // entity's position is measured, not its extent.
    return fFar <= 0.0f || glm::distance(glm::vec3(p[0], p[1], p[2]), camera) <= fFar;
}

bool IsSeen(const VisRenderContext_cl& context, const VisBaseEntity_cl& entity, const glm::vec3& camera)
{
    const IVisVisibilityCollector_cl* pCollector = context.GetVisibilityCollector();
    // Without a collector one set bit in the entity's mask is enough.
    const bool bSeen = pCollector ? pCollector->IsEntityVisible(entity) : entity.GetVisibleBitmask() != 0;
    return bSeen && IsWithinOwnFarClip(entity, camera);
}

void SetOpaqueState()
{
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a surface drawn again at the same place is not rejected by its own
    // depth.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
}

void SetBlendedState()
{
    // The opaque state comes first because it turns blending off and depth writes on, which the
    // lines below reverse.
    SetOpaqueState();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

// What the 2-D drawing after the scene expects: no depth, no culling, no blending.
void RestoreState()
{
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

glm::ivec2 ViewportSize()
{
    // These values stand if the query writes nothing, so the size does not become 0.
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {viewport[2], viewport[3]};
}

bool HasGL33()
{
    // The version queries below need a current context, so this test comes first.
    if (!SDL_GL_GetCurrentContext()) {
        VMessageLog::Warning("The scene renderer needs a current GL context; the scene is not drawn");
        return false;
    }
    // GL 3.3 counts as 33 and 4.6 as 46, so both pass; an OpenGL ES context is refused whatever
    // its version.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < kRequiredGLVersion) {
        VMessageLog::Warning(
            "The scene renderer needs OpenGL 3.3, the context offers %d.%d; the scene is not drawn",
            epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }
    return true;
}

} // namespace

bool VGLSceneRenderer::Init()
{
    if (m_bInitialized)
        return true;
    if (!HasGL33())
        return false;
    // The chain stops at the first part that fails. DeInit then runs over all of them, so each
    // part's DeInit must cope with an Init that failed or did not run.
    if (!m_shader.Init() || !m_lines.Init() || !m_sky.Init() || !m_particles.Init() || !m_glass.Init() ||
        !m_glow.Init()) {
        DeInit();
        return false;
    }
    m_bInitialized = true;
    return true;
}

void VGLSceneRenderer::DeInit()
{
    m_meshes.Clear();
    m_particles.DeInit();
    m_glass.DeInit();
    m_glow.DeInit();
    m_lines.DeInit();
    m_sky.DeInit();
    m_shader.DeInit();
    m_bInitialized = false;
}

VColorRef VGLSceneRenderer::GetSkyColor() const
{
    return VSceneEnvironment::FromScene().GetSkyColorRef();
}

void VGLSceneRenderer::Render(const VisRenderContext_cl& context, int iWidth, int iHeight)
{
    if (!m_bInitialized)
        return;
    const VSceneEnvironment environment = VSceneEnvironment::FromScene();
    glViewport(0, 0, iWidth, iHeight);
    glClearColor(environment.skyColor.r, environment.skyColor.g, environment.skyColor.b, 1.0f);
    // The clear below skips the depth buffer while depth writes are off, and earlier drawing may
    // have left them off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetOpaqueState();
    // Runs before the first model is drawn, since DrawModel holds references into the cache that
    // an erased entry would leave dangling.
    m_meshes.Sweep();
    m_glass.NewFrame();
    m_sky.Draw(VSceneCamera::FromContext(context, iWidth, iHeight), VisSky_cl::GetActiveSky());
    // Set again so that the models do not depend on the state the sky leaves.
    SetOpaqueState();
    const VSceneCamera camera = BeginDraw(context, iWidth, iHeight, environment);
    DrawEntities(context, camera.position, false);
    DrawStaticMeshes(FilterMask(context));
    // Comes after the solid models, whose depth hides particles behind them, and before the
    // foreground, which covers them.
    m_particles.Draw(camera);
    DrawForeground(context, iWidth, iHeight, environment);
    const VDeferredRenderer* pNode = VDeferredRenderer::GetActiveRendererNode();
    // The foreground is already in the picture and can glow; the debug lines come later and do
    // not.
    m_glow.Draw(pNode ? pNode->GetGlow() : nullptr, iWidth, iHeight);
    SetBlendedState();
    m_lines.Draw(camera.viewProjection, VisDebugDraw::Instance().GetAllLines());
    RestoreState();
}

void VGLSceneRenderer::DrawEntitySurfaces(const VisRenderContext_cl& context, VisBaseEntity_cl& entity,
                                          int iCount, VisSurface_cl* const* pSurfaces,
                                          VCompiledShaderPass* const* pPasses)
{
    VisModel_cl* pModel = m_bInitialized ? entity.GetMesh() : nullptr;
    if (!pModel)
        return;
    // One pose serves all the surfaces in the loop; it may live in m_pose, so nothing in the loop
    // may refill that.
    const std::vector<glm::mat4>* pPose = PoseOf(entity, *pModel, m_pose);
    for (int i = 0; i < iCount; ++i) {
        // Surfaces that match nothing in the model are passed over.
        const int surface = SurfaceIndex(entity, *pModel, pSurfaces[i]);
        if (surface >= 0)
            DrawPassSurface(context, *pModel, Placement(entity), surface, pPasses ? pPasses[i] : nullptr,
                            pPose);
    }
    RestoreState();
}

void VGLSceneRenderer::DrawPassSurface(const VisRenderContext_cl& context, VisModel_cl& model,
                                       const glm::mat4& placement, int iSurface,
                                       const VCompiledShaderPass* pPass, const std::vector<glm::mat4>* pPose)
{
    // Lets a single surface through. The choice carries no surface object, so DrawModel uses the
    // model's own texture.
    const SurfaceFilter only = [iSurface](int i) { return SurfaceChoice{i == iSurface}; };
    // Passes other than window glass get plain blending: a surface whose colour has alpha 0.8 is
    // drawn at 0.8 x 0.5 = 0.4. Glass is drawn with fAlpha 1 and its own program, so BeginDraw is
    // not needed for it.
    if (!VGLWindowGlassPass::IsWindowPass(pPass)) {
        BeginTranslucent(context);
        DrawModel(model, placement, only, kTranslucentAlpha, nullptr, pPose);
        return;
    }
    const glm::ivec2 size = ViewportSize();
    m_glass.Begin(VSceneCamera::FromContext(context, size.x, size.y), *pPass, size.x, size.y);
    DrawModel(model, placement, only, 1.0f, &m_glass, pPose);
}

void VGLSceneRenderer::DrawStaticGeometry(const VisRenderContext_cl& context,
                                          const VisStaticGeometryInstanceCollection_cl& geometry,
                                          VCompiledShaderPass& pass)
{
    if (!m_bInitialized)
        return;
    for (int i = 0; i < geometry.GetNumEntries(); ++i) {
        const VisStaticSubmeshInstance_cl* pSubmesh = geometry.GetEntry(i);
        // A missing submesh, instance, mesh or model ends in a null pModel, and the entry is
        // skipped.
        VisStaticMeshInstance_cl* pInstance = pSubmesh ? pSubmesh->GetMeshInstance() : nullptr;
        VisModel_cl* pModel = pInstance && pInstance->GetMesh() ? pInstance->GetMesh()->GetModel() : nullptr;
        // The model's surfaces are the mesh's first submeshes, in order.
        if (pModel && pSubmesh->GetIndex() < int(pModel->GetSurfaces().size()))
            DrawPassSurface(context, *pModel, Placement(*pInstance), pSubmesh->GetIndex(), &pass, nullptr);
    }
    RestoreState();
}

VSceneCamera VGLSceneRenderer::BeginDraw(const VisRenderContext_cl& context, int iWidth, int iHeight,
                                         const VSceneEnvironment& environment)
{
    const VSceneCamera camera = VSceneCamera::FromContext(context, iWidth, iHeight);
    // Warns when the lens turns unusable and then stays quiet; a usable lens resets the flag, so
    // the next bad one is reported again.
    if (camera.lensDefaulted && !m_bWarnedLens)
        VMessageLog::Warning(
            "The camera's field of view (%g, %g) or clip planes (%g, %g) cannot be drawn with; "
            "defaults stand in",
            context.GetFOVX(), context.GetFOVY(), context.GetNearClip(), context.GetFarClip());
    m_bWarnedLens = camera.lensDefaulted;
    // Lights pass through the same filter mask as the static meshes.
    m_shader.BeginFrame(camera, environment, VSceneLights::Collect(camera.position, FilterMask(context)));
    return camera;
}

void VGLSceneRenderer::BeginTranslucent(const VisRenderContext_cl& context)
{
    // The callers bring no size, so the viewport in force supplies it.
    const glm::ivec2 size = ViewportSize();
    SetBlendedState();
    BeginDraw(context, size.x, size.y, VSceneEnvironment::FromScene());
}

void VGLSceneRenderer::DrawEntities(const VisRenderContext_cl& context, const glm::vec3& camera,
                                    bool bForeground)
{
    VisEntityManager::Instance().ForEachEntity([&](VisBaseEntity_cl* pEntity) {
        // Render asks for false first and DrawForeground for true, so an entity is drawn in one of
        // the two rounds.
        if (pEntity->IsAlwaysInForeGround() != bForeground)
            return;
        if (VisModel_cl* pModel = IsSeen(context, *pEntity, camera) ? pEntity->GetMesh() : nullptr) {
            const auto& surfaces = pEntity->GetSurfaces();
            const SurfaceFilter drawn = [&surfaces](int i) {
                // A model surface beyond the entity's own list has no surface object and is drawn
                // from the model's data.
                const VisSurface_cl* pSurface =
                    i < int(surfaces.size()) ? surfaces[size_t(i)].GetPtr() : nullptr;
                // Surfaces with a pass of their own are left out here, or they would be drawn
                // twice.
                return SurfaceChoice{!pSurface || !pSurface->IsDrawnByOwnPass(), pSurface};
            };
            // m_pose is reused from entity to entity, which works because DrawModel is done with
            // it before the next one is posed.
            DrawModel(*pModel, Placement(*pEntity), drawn, 1.0f, nullptr, PoseOf(*pEntity, *pModel, m_pose));
        }
    });
}

void VGLSceneRenderer::DrawForeground(const VisRenderContext_cl& context, int iWidth, int iHeight,
                                      const VSceneEnvironment& environment)
{
    bool bAny = false;
    // Looks for a foreground entity first, so a frame without one skips the second round of camera
    // and light setup.
    VisEntityManager::Instance().ForEachEntity(
        [&bAny](const VisBaseEntity_cl* p) { bAny = bAny || p->IsAlwaysInForeGround(); });
    if (!bAny)
        return;
    SetOpaqueState();
    // Squeezes depths into 0 to 0.0001: a foreground depth of 0.5 is stored as 0.00005 and passes
    // against scene depths beyond 0.0001, while foreground parts still hide one another correctly.
    glDepthRange(0.0, kForegroundDepth);
    // Begun anew, because the particles may have put another program in use since the scene's
    // models were drawn.
    const VSceneCamera camera = BeginDraw(context, iWidth, iHeight, environment);
    DrawEntities(context, camera.position, true);
    // The range is global GL state; left narrow, it would squeeze the depths of later drawing as
    // well.
    glDepthRange(0.0, 1.0);
}

void VGLSceneRenderer::DrawStaticMeshes(uint32_t iFilterMask)
{
    VisSceneElementManager::Instance().ForEachElementOfType<VisStaticMeshInstance_cl>(
        [&](VisStaticMeshInstance_cl* pInstance) {
            VisModel_cl* pModel = pInstance->GetMesh() ? pInstance->GetMesh()->GetModel() : nullptr;
            // One bit shared by the instance's mask and the filter is enough to be drawn.
            if (!pModel || (pInstance->GetVisibleBitmask() & iFilterMask) == 0)
                return;
            // Submeshes with a pass of their own are left out, as with entities.
            const SurfaceFilter drawn = [pInstance](int i) {
                const VisStaticSubmeshInstance_cl* pSubmesh =
                    i < pInstance->GetSubmeshInstanceCount() ? pInstance->GetSubmeshInstance(i) : nullptr;
                return pSubmesh ? SurfaceChoice{!pSubmesh->IsDrawnByOwnPass(), pSubmesh->GetSurface()}
                                : SurfaceChoice{};
            };
            DrawModel(*pModel, Placement(*pInstance), drawn, 1.0f);
        });
}

// Without pGlass the primitives go through m_shader with texture, material and sway; with it they
// take just the transform and the surface colour. The caller sets blending and depth beforehand.
void VGLSceneRenderer::DrawModel(VisModel_cl& model, const glm::mat4& placement, const SurfaceFilter& drawn,
                                 float fAlpha, VGLWindowGlassPass* pGlass,
                                 const std::vector<glm::mat4>* pPose)
{
    // Uploads the model on its first draw. The reference holds through this method, which neither
    // sweeps nor clears the cache.
    const VGLMeshCache::Entry& entry = m_meshes.Get(model);
    const std::vector<VisModel_cl::Node>& nodes = model.GetNodes();
    for (size_t n = 0; n < nodes.size(); ++n) {
        const VisModel_cl::Node& node = nodes[n];
        // A negative mesh index marks a node without geometry.
        if (!node.drawn || node.mesh < 0)
            continue;
        // The pose takes the place of the node's resting transform and is not added to it. It is
        // indexed like the nodes, so it must have been computed for this model.
        const glm::mat4 world = placement * (pPose ? (*pPose)[n] : node.world);
        if (!pGlass)
            m_shader.SetModelMatrix(world);
        // The entry's meshes follow the model's order, so the node's index fits both.
        for (const VGLMeshCache::Primitive& primitive : entry.meshes[size_t(node.mesh)]) {
            const SurfaceChoice choice = drawn(primitive.surface);
            if (!choice.drawn)
                continue;
            const VGLMeshCache::Surface& surface = entry.surfaces[size_t(primitive.surface)];
            if (pGlass) {
                pGlass->SetModel(world, surface.color);
            } else {
                const unsigned texture = VGLTextureCache::Instance().GetTexture(
                    TextureOf(choice.pSurface, surface.spTexture.GetPtr()));
                // The factor touches alpha alone; at fAlpha 1 the surface colour passes unchanged.
                m_shader.SetSurface(surface.color * glm::vec4(1, 1, 1, fAlpha), texture, surface.emissive);
                const VGLSceneShader::Material material = VGLSceneShader::Material::Of(choice.pSurface);
                m_shader.SetMaterial(material);
                // The lean is taken at the placement's origin, not at the node, so parts with the
                // same wind value lean together and the object does not come apart.
                const glm::vec3 origin(placement[3]);
                m_shader.SetSway(VWindSway::LeanAt(material.wind, VTimer::Instance().GetTime(), origin),
                                 origin.z);
            }
            glBindVertexArray(primitive.vertexArray);
            // The vertex array brings its index buffer along, so the null pointer means offset 0
            // in it. GL_UNSIGNED_INT matches the 32-bit indices the cache uploads.
            glDrawElements(GL_TRIANGLES, primitive.indexCount, GL_UNSIGNED_INT, nullptr);
        }
    }
}
