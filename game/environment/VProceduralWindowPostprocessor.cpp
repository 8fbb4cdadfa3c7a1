/*
 * Draws rain and film onto glass after the scene, in a context it adds to the deferred renderer.
 * Execute takes the rain value, draws the static glass with one shared droplet window, then walks
 * the vehicle windows twice so that each layer lands in the right order. Glass drawn here is
 * marked so that the scene skips it, and the mark is taken back when a window is removed or the
 * static glass is cleared. Registered windows and meshes are held by smart pointers.
 */
#include "game/environment/VProceduralWindowPostprocessor.h"

#include "engine/core/IVisVisibilityCollector_cl.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VShaderLibraryManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisRenderContextManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisRenderLoopHelper.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VPostProcessRenderLoop_cl.h"
#include "game/core/app/GameManager.h"
#include "game/environment/VProceduralWindow.h"
#include "game/environment/VRainDropletsRenderLoop.h"
#include "game/environment/WeatherManager.h"
#include "game/population/Player.h"

#include <algorithm>

V_IMPLEMENT_TYPE(VProceduralWindowPostprocessor, VPostProcessingBaseComponent)

namespace {

constexpr int STATIC_GLASS_SIZE = 512;
constexpr int STATIC_GLASS_CAPACITY = 1000;
constexpr int STATIC_GLASS_GROWTH = 1024;
constexpr int SCENE_TEXTURE_SLOT = 0;
constexpr int SCENE_SAMPLER = 0;
constexpr int WINDOW_SAMPLER = 1;

VCompiledTechnique* CreateTechnique(const char* szLibrary, const char* szEffect)
{
    if (!VShaderLibraryManager::Instance().LoadShaderLibrary(szLibrary))
        return nullptr;
    // The null returned above when the library fails to load is what later makes Execute draw
    // nothing.
    return new VCompiledTechnique(VShaderLibraryManager::Instance().CreateEffect(szEffect, nullptr, 0));
}

// Seen from inside a vehicle the droplets lie under the film; from outside the film lies under.
bool TakesPart(const VProceduralWindow& window, int iPass)
{
    if (!window.m_bEnabled)
        return false;
    const bool droplets = window.m_iMode == VProceduralWindow::MODE_DROPLETS;
    const bool film = window.m_iMode == VProceduralWindow::MODE_FILM;
    // From the driver's seat a droplet window is under and draws in pass 0, a film window is over
    // and draws in pass 1; from outside they swap. An enabled window of either mode thus draws in
    // exactly one pass.
    const bool under = (droplets && window.m_bCameraInside) || (film && !window.m_bCameraInside);
    const bool over = (droplets && !window.m_bCameraInside) || (film && window.m_bCameraInside);
    return iPass == 0 ? under : over;
}

// Glass drawn here is left out of the scene, so that it is drawn once.
void MarkOwnPass(VisStaticMeshInstance_cl& mesh, bool bOwnPass)
{
    for (int i = 0; i < mesh.GetSubmeshInstanceCount(); ++i)
        mesh.GetSubmeshInstance(i)->SetDrawnByOwnPass(bOwnPass);
}

void MarkOwnPass(VProceduralWindow& window, bool bOwnPass)
{
    // A window may be registered before it has its glass surface; there is nothing to mark then.
    if (window.m_pGlassSurface)
        window.m_pGlassSurface->SetDrawnByOwnPass(bOwnPass);
}

void FeedDroplets(VProceduralWindow& window, float fRain)
{
    VRainDropletsRenderLoop* pLoop = window.GetDropletLoop();
    if (!pLoop)
        return;
    // The state is only ever switched to raining here. When the rain stops the arrival rate drops
    // to 0 and the state is left as it is.
    if (fRain > 0.0f)
        pLoop->m_iState = VRainDropletsRenderLoop::STATE_RAINING;
    pLoop->m_fArrivalRate = fRain * VProceduralWindowPostprocessor::DROPLETS_PER_RAIN;
}

} // namespace

// The own window has no owner entity, so it is never tested for the camera; it serves purely as
// the source of the droplet texture that the static glass shares.
VProceduralWindowPostprocessor::VProceduralWindowPostprocessor(VDeferredRenderer* pNode)
    : m_pNode(pNode), m_spOwnWindow(new VProceduralWindow(STATIC_GLASS_SIZE, STATIC_GLASS_SIZE,
                                                          VProceduralWindow::MODE_DROPLETS)),
      m_StaticGlass(STATIC_GLASS_CAPACITY, STATIC_GLASS_GROWTH)
{
    // The priority must be set before initializing, which copies it into the render context.
    SetPriority(PRIORITY);
    InitializePostProcessor();
}

VProceduralWindowPostprocessor::~VProceduralWindowPostprocessor()
{
    DeInitializePostProcessor();
}

void VProceduralWindowPostprocessor::InitializePostProcessor()
{
    VPostProcessingBaseComponent::InitializePostProcessor();
    m_spRainTechnique = CreateTechnique("Shaders\\RainOnWindow.ShaderLib", "RainOnWindow");
    m_spFilmTechnique = CreateTechnique("Shaders\\WindowFilm.ShaderLib", "WindowFilm");
    // Without a renderer the techniques are still loaded, but there is no context to draw in.
    if (!m_pNode)
        return;
    VisRenderContext_cl& reference = m_pNode->GetReferenceContext();
    m_spContext = new VisRenderContext_cl;
    m_spContext->SetRenderFlags(RENDER_FLAGS);
    m_spContext->SetCameraFrom(&reference);
    // The output goes to the final target while the scene colour is read from the first G-buffer
    // texture, so the shader does not sample the texture it writes.
    m_spContext->SetRenderTarget(0, m_pNode->GetFinalTargetTexture());
    // Sharing the scene's depth buffer lets the glass be tested against what the scene has already
    // drawn.
    m_spContext->SetDepthStencilTarget(m_pNode->GetDepthStencilTarget());
    m_spContext->SetTexture(SCENE_TEXTURE_SLOT, m_pNode->GetGBuffer(0));
    m_spContext->SetUsedTextureSlots(1);
    m_spContext->SetUserData(this);
    m_spContext->SetPriority(GetPriority());
    // Field of view and clip planes are copied once, at this point; they have to match the
    // reference for the glass to line up with the scene's depth.
    m_spContext->SetFOV(reference.GetFOVX(), reference.GetFOVY());
    m_spContext->SetClipPlanes(reference.GetNearClip(), reference.GetFarClip());
    m_spContext->SetRenderLoop(new VPostProcessRenderLoop_cl(this));
    m_pNode->GetContextContainer().AddContext(m_spContext.GetPtr());
}

void VProceduralWindowPostprocessor::DeInitializePostProcessor()
{
    VPostProcessingBaseComponent::DeInitializePostProcessor();
    // The context's loop points back here: it must not outlive the post-processor's drawing.
    if (m_pNode && m_spContext)
        m_pNode->GetContextContainer().RemoveContext(m_spContext.GetPtr());
    // Clearing the pointer lets a second call pass without removing the context again.
    m_spContext = nullptr;
    m_spRainTechnique = nullptr;
    m_spFilmTechnique = nullptr;
}

void VProceduralWindowPostprocessor::AddWindow(VProceduralWindow* pWindow)
{
    // A window listed twice would be drawn twice in its pass, so null and known windows are
    // ignored.
    if (pWindow && std::find(m_Windows.begin(), m_Windows.end(), pWindow) == m_Windows.end())
        m_Windows.emplace_back(pWindow);
}

void VProceduralWindowPostprocessor::RemoveWindow(VProceduralWindow* pWindow)
{
    std::erase_if(m_Windows, [pWindow](const VSmartPtr<VProceduralWindow>& p) {
        if (p.GetPtr() != pWindow)
            return false;
        // The mark is taken back while the list still holds the window, so the scene draws its
        // glass again.
        MarkOwnPass(*p, false);
        return true;
    });
}

void VProceduralWindowPostprocessor::ClearStaticGlass()
{
    // The marks go first, since the mesh list is the only record of which meshes carry them.
    for (const VSmartPtr<VisStaticMeshInstance_cl>& pMesh : m_StaticGlassMeshes)
        MarkOwnPass(*pMesh, false);
    m_StaticGlass.Clear();
    m_StaticGlassMeshes.clear();
}

void VProceduralWindowPostprocessor::AddStaticGlass(VisStaticMeshInstance_cl* pMesh)
{
    if (!pMesh)
        return;
    m_StaticGlassMeshes.emplace_back(pMesh);
    // The drawing collection works by submesh and the second list by mesh; the two have to be
    // filled and emptied together.
    for (int i = 0; i < pMesh->GetSubmeshInstanceCount(); ++i)
        m_StaticGlass.AppendEntry(pMesh->GetSubmeshInstance(i));
    // Without the window shaders nothing draws it here, and the scene keeps it.
    MarkOwnPass(*pMesh, HasTechniques());
}

// Unloaded meshes are dropped by building both lists anew, since the collection holds loose
// submeshes. The early return keeps the usual frame, with nothing gone, to a single scan.
void VProceduralWindowPostprocessor::DropStaticGlassOutsideScene()
{
    const auto gone = [](const VSmartPtr<VisStaticMeshInstance_cl>& p) { return !p->IsInScene(); };
    if (std::none_of(m_StaticGlassMeshes.begin(), m_StaticGlassMeshes.end(), gone))
        return;
    std::vector<VSmartPtr<VisStaticMeshInstance_cl>> meshes;
    // AddStaticGlass appends to the member list, so the old meshes are moved out before the walk.
    meshes.swap(m_StaticGlassMeshes);
    m_StaticGlass.Clear();
    for (const VSmartPtr<VisStaticMeshInstance_cl>& pMesh : meshes)
        if (!gone(pMesh))
            AddStaticGlass(pMesh.GetPtr());
}

float VProceduralWindowPostprocessor::RainValue() const
{
    // Wash water counts as full rain whatever the weather, so washing wets the glass on a dry day
    // too.
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    return pPlayer && (pPlayer->m_iModeFlags & Player::MODE_WASH_WATER)
               ? 1.0f
               : WeatherManager::Instance().m_fRainFade;
}

void VProceduralWindowPostprocessor::Execute()
{
    if (!HasTechniques())
        return;
    const float fRain = RainValue();
    DrawStaticGlass(fRain);
    // A rain-free box stops the rain on vehicle windows, but the static glass above has already
    // been drawn with the full value.
    const float fWindowRain = WeatherManager::Instance().IsCameraInRainFreeTriggerBox() ? 0.0f : fRain;
    // A window a drawing call removes stays alive until the walk is over.
    const std::vector<VSmartPtr<VProceduralWindow>> windows = m_Windows;
    // Marks are renewed each frame, so switching a window off gives its glass back to the scene.
    for (const VSmartPtr<VProceduralWindow>& pWindow : windows)
        MarkOwnPass(*pWindow, pWindow->m_bEnabled);
    // Finishing the under layers of all windows before the first over layer keeps the order right
    // whatever the order of registration.
    for (int iPass = 0; iPass < 2; ++iPass)
        for (const VSmartPtr<VProceduralWindow>& pWindow : windows)
            if (TakesPart(*pWindow, iPass))
                DrawWindow(*pWindow, fWindowRain);
}

void VProceduralWindowPostprocessor::DrawStaticGlass(float fRain)
{
    DropStaticGlassOutsideScene();
    if (m_StaticGlass.GetNumEntries() == 0)
        return;
    // The shared droplets are fed only while there is static glass to show them.
    FeedDroplets(*m_spOwnWindow, fRain);
    VCompiledShaderPass* pPass = m_spRainTechnique->GetPass(0);
    pPass->SetSamplerTexture(SCENE_SAMPLER,
                             VisRenderContext_cl::GetCurrentContext().GetTexture(SCENE_TEXTURE_SLOT));
    pPass->SetSamplerTexture(WINDOW_SAMPLER, m_spOwnWindow->m_spWindowTexture.GetPtr());
    pPass->MarkSamplerStatesChanged();
    VisRenderLoopHelper::RenderStaticGeometryWithShader(m_StaticGlass, *pPass);
}

void VProceduralWindowPostprocessor::DrawWindow(VProceduralWindow& window, float fRain)
{
    // Feeding comes before the visibility test, so an enabled window out of sight still follows
    // the rain and is not left with an old arrival rate.
    FeedDroplets(window, fRain);
    VisBaseEntity_cl* pVehicle = window.GetVehicle();
    const IVisVisibilityCollector_cl* pVisibility =
        m_pNode ? m_pNode->GetReferenceContext().GetVisibilityCollector() : nullptr;
    // Visibility is taken from the reference view; without a renderer there is none, and the
    // window is not drawn.
    if (!pVehicle || !pVisibility || !pVisibility->IsEntityVisible(*pVehicle))
        return;
    const bool droplets = window.m_iMode == VProceduralWindow::MODE_DROPLETS;
    VCompiledShaderPass* pPass = (droplets ? m_spRainTechnique : m_spFilmTechnique)->GetPass(0);
    // Droplets need the scene behind the glass as well as their own texture, while the film pass
    // is given just the film texture.
    if (droplets) {
        pPass->SetSamplerTexture(SCENE_SAMPLER,
                                 VisRenderContext_cl::GetCurrentContext().GetTexture(SCENE_TEXTURE_SLOT));
        pPass->SetSamplerTexture(WINDOW_SAMPLER, window.m_spWindowTexture.GetPtr());
    } else {
        pPass->SetSamplerTexture(WINDOW_SAMPLER, window.m_spFilmTexture.GetPtr());
    }
    pPass->MarkSamplerStatesChanged();
    // Surface and pass are matched by index, so the vehicle is drawn with this one surface and its
    // shader.
    VisSurface_cl* surfaces[1] = {window.m_pGlassSurface};
    VCompiledShaderPass* passes[1] = {pPass};
    VisRenderLoopHelper::RenderEntityWithSurfaceShaderList(*pVehicle, 1, surfaces, passes);
}
