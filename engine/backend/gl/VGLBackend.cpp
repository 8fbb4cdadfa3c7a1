/*
 * Runs a game's frames in an SDL window and draws them with OpenGL. Init opens the window and what
 * depends on it, or passes the run to the fallback; Close undoes this in an order that keeps the
 * GL context and SDL alive for those that still need them. In a frame, BeginFrame gathers input,
 * the scene, labels and masks are drawn, and Present ends the overlay, captures the picture and
 * swaps. The drawing methods share one 2-D renderer and the GL framebuffer binding, so each binds
 * its own target, and DrawInto restores the overlay's afterwards.
 */
#include "engine/backend/gl/VGLBackend.h"

#include "engine/backend/VInputEvents.h"
#include "engine/backend/gl/VGLSceneRenderer.h"
#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/backend/gl/VGLWorldTexts.h"
#include "engine/backend/gl/VSDLDisplay.h"
#include "engine/backend/gl/VSDLJoystick.h"
#include "engine/backend/gl/VX11ConnectionWatch.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VTimer.h"
#include "engine/core/VSceneCamera.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/gui/VGUIManager.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <functional>

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

void Clear(VColorRef color, float fDepth, int iStencil)
{
    // glClear obeys the write masks, so a pass that left depth or stencil writes off would
    // otherwise keep the old values here.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    glClearDepth(fDepth);
    glClearStencil(iStencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void DrawMask(IVRender2DInterface& render, const VisScreenMask_cl& mask)
{
    const std::string& file = mask.GetTextureFile();
    // The two plain names are markers and not files: they draw an untextured quad. Black also
    // forces the colour to zero but keeps the alpha, so a black mask can still fade.
    const bool bBlack = file == VisScreenMask_cl::PLAIN_BLACK;
    const bool bPlain = bBlack || file == VisScreenMask_cl::PLAIN_WHITE;
    VTextureObject* pTexture =
        bPlain ? nullptr : VTextureManager::Instance().Load2DTextureFromFile(file.c_str());
    VColorRef color = mask.GetColor();
    if (bBlack)
        color = VColorRef(0, 0, 0, color.a);
    VSimpleRenderState_t state;
    state.m_eTransparency = mask.GetTransparency();
    const float x = mask.GetPosX(), y = mask.GetPosY();
    render.DrawTexturedQuad(x, y, x + mask.GetWidth(), y + mask.GetHeight(), pTexture, 0, 0, 1, 1, color,
                            state);
}

} // namespace

VGLBackend::VGLBackend(VBackend& fallback) : m_fallback(fallback) {}

// Defined here, where VGLSceneRenderer is a complete type, as the unique_ptr needs that to delete
// it.
VGLBackend::~VGLBackend() = default;

// Can be called again while the window is open: the old one is closed first, and the frame count
// and quit request start afresh. After one failure, this and later calls go straight to the
// fallback, and the result is the fallback's.
bool VGLBackend::Init(const VVideoConfig& config)
{
    if (m_bFailed)
        return m_fallback.Init(config);
    DeInit();
    if (!Open(config)) {
        // Open may have stopped halfway, so whatever it did start is taken down before the
        // fallback begins.
        Close();
        m_bFailed = true;
        VMessageLog::Warning("The window could not be opened; the game runs without one");
        // Replaces the installed back-end only if that is this one; another that was installed
        // meanwhile stays.
        if (VBackend::GetInstalled() == this)
            VBackend::Install(&m_fallback);
        return m_fallback.Init(config);
    }
    // The configured size is kept apart from the window's real one: it is the unit of 2-D drawing
    // and of the pointer.
    m_iConfigWidth = config.m_iXRes;
    m_iConfigHeight = config.m_iYRes;
    m_iMaxFrames = MaxFramesFromEnvironment();
    m_iPresentedFrames = 0;
    m_bQuitRequested = false;
    VInputDeviceManager::Instance().GetJoystick().SetSystemSource(&VSDLJoystick::OpenFirst);
    FollowRealTime(true);
    return true;
}

bool VGLBackend::Open(const VVideoConfig& config)
{
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        VMessageLog::Warning("SDL video does not start: %s", SDL_GetError());
        return false;
    }
    // Set as soon as SDL runs and before the window opens, because Close returns early without it
    // and would leave SDL running after a failure below.
    m_bOpen = true;
    if (!m_window.Open(config) || !m_render2D.Init())
        return false;
    VGLTextureCache::Instance().Init();
    m_pScene = std::make_unique<VGLSceneRenderer>();
    // A scene renderer that fails does not fail Open: the window stays, RenderScene clears it to
    // black, and 2-D drawing goes on.
    m_bSceneReady = m_pScene->Init();
    m_window.SetRelativeMouse(true);
    m_events.SetFocused(true);
    m_bRelativeMouse = true;
    m_pacer.SetRate(m_window.GetFrameCap());
    return true;
}

void VGLBackend::DeInit()
{
    Close();
}

void VGLBackend::FollowRealTime(bool bReal)
{
    // A player watches the window: what is timed runs on the clock, whatever the frame rate.
    // Without the window the fixed step comes back, as headless runs and tests expect it.
    VTimer& timer = VTimer::Instance();
    // The flag makes repeated calls harmless. With a step of 0.02, the first call saves 0.02 and
    // sets 0; a second one without the check would save that 0 and lose the step for good.
    if (bReal && !m_bRealTime) {
        m_fFixedStep = timer.GetFixedStep();
        timer.SetFixedStep(0.0f);
    } else if (!bReal && m_bRealTime) {
        timer.SetFixedStep(m_fFixedStep);
    }
    m_bRealTime = bReal;
}

// Scene, 2-D renderer, capture and textures hold GL objects, so they are released while the window
// and its context still exist. SDL goes last. Calling it with nothing open does no harm.
void VGLBackend::Close()
{
    FollowRealTime(false);
    if (!m_bOpen)
        return;
    VJoystick& joystick = VInputDeviceManager::Instance().GetJoystick();
    // The controller holds SDL's joystick subsystem, which has to go before SDL itself.
    joystick.Close();
    joystick.SetSystemSource({});
    if (m_pScene)
        m_pScene->DeInit();
    m_pScene.reset();
    m_bSceneReady = false;
    // If the window never opened there is no context to release GL objects in.
    if (m_window.IsOpen()) {
        m_render2D.DeInit();
        m_capture.DeInit();
        VGLTextureCache::Instance().DeInit();
    }
    m_window.Close();
    // SDL's own shutdown waits on a lost server as the window's does.
    VX11ConnectionWatch::RunUnlessLost([] { SDL_Quit(); });
    m_bOpen = false;
}

// Scales are configured size over drawable size: 1280x720 shown on 2560x1440 gives 0.5 each way. A
// warp goes the other way and is divided, so the game's (640, 360) becomes (1280, 720) in the
// window. If any size is zero or less both scales are 1, which also keeps the division below from
// meeting a zero.
void VGLBackend::PlacePointer()
{
    int iWidth = 0, iHeight = 0;
    m_window.GetDrawableSize(iWidth, iHeight);
    const bool bScaled = iWidth > 0 && iHeight > 0 && m_iConfigWidth > 0 && m_iConfigHeight > 0;
    const float fScaleX = bScaled ? float(m_iConfigWidth) / float(iWidth) : 1.0f;
    const float fScaleY = bScaled ? float(m_iConfigHeight) / float(iHeight) : 1.0f;
    m_events.SetPointerScale(fScaleX, fScaleY);
    float fWarpX = 0.0f, fWarpY = 0.0f;
    if (VInputDeviceManager::Instance().GetMouse().TakeWarp(fWarpX, fWarpY))
        m_window.WarpPointer(int(fWarpX / fScaleX), int(fWarpY / fScaleY));
}

void VGLBackend::BeginFrame()
{
    // Goes before Pump, so that this frame's pointer events find the scale of the window's present
    // size.
    PlacePointer();
    const VSDLEventPump::Result events = m_events.Pump();
    // Once asked for, quitting stays requested through later frames until an Init succeeds.
    m_bQuitRequested = m_bQuitRequested || events.bQuit;
    // The pointer stays with the game while it has the focus and is free as soon as it goes,
    // or while the GUI shows its cursor.
    const bool bRelative =
        m_events.IsFocused() && !VInputDeviceManager::Instance().GetMouse().IsPointerFree();
    // The window is told only of a change, not once a frame.
    if (bRelative != m_bRelativeMouse) {
        m_window.SetRelativeMouse(bRelative);
        m_bRelativeMouse = bRelative;
    }
    VInputDeviceManager::Instance().UpdateDevices();
    VInputEvents::RaiseFrameEvents();
}

VGLBackend::TargetSize VGLBackend::BindScreen()
{
    // A 1280x720 configuration in a 1920x1080 window gives a viewport of 1920x1080 pixels and
    // 1280x720 units, so one unit covers 1.5 pixels. Without a configured size, units equal
    // pixels.
    TargetSize size;
    m_window.GetDrawableSize(size.iPixelsX, size.iPixelsY);
    // 2-D coordinates are the configured screen's, stretched over whatever the window became.
    size.fUnitsX = float(m_iConfigWidth > 0 ? m_iConfigWidth : size.iPixelsX);
    size.fUnitsY = float(m_iConfigHeight > 0 ? m_iConfigHeight : size.iPixelsY);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.iPixelsX, size.iPixelsY);
    return size;
}

bool VGLBackend::BindTarget(const VisRenderContext_cl& target, TargetSize& size)
{
    // A context with no colour texture, or with one flagged as the screen, means the window
    // itself.
    VTextureObject* pTexture = target.GetRenderTarget(0);
    if (!pTexture || (pTexture->GetFlags() & VTextureObject::FLAG_SCREEN) != 0) {
        size = BindScreen();
        return true;
    }
    // Zero means there is no framebuffer to draw into; size is then left as the caller had it.
    const unsigned framebuffer = VGLTextureCache::Instance().GetFramebuffer(*pTexture);
    if (!framebuffer)
        return false;
    size.iPixelsX = pTexture->GetWidth();
    size.iPixelsY = pTexture->GetHeight();
    // On a texture one 2-D unit is one pixel; the configured screen size plays no part.
    size.fUnitsX = float(size.iPixelsX);
    size.fUnitsY = float(size.iPixelsY);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.iPixelsX, size.iPixelsY);
    return true;
}

void VGLBackend::RenderScene()
{
    // Without an open window there is no context, so GL must not be called.
    if (!m_bOpen)
        return;
    const TargetSize size = BindScreen();
    if (m_bSceneReady)
        m_pScene->Render(VisRenderContext_cl::GetMainRenderContext(), size.iPixelsX, size.iPixelsY);
    else
        Clear(VColorRef(0, 0, 0), 1.0f, 0);
}

void VGLBackend::RenderScreenMasks()
{
    if (!m_bOpen)
        return;
    // The world's labels go over the scene and what the post-processors drew on it, and under the
    // masks, so that a fade to black hides them with the scene.
    DrawWorldTexts();
    DrawScreenMasks();
}

void VGLBackend::DrawWorldTexts()
{
    const std::vector<VisDebugDraw::Text>& texts = VisDebugDraw::Instance().GetTexts();
    if (texts.empty())
        return;
    // The camera takes the size in pixels for its view, while the labels are laid out in 2-D
    // units; both come from this one binding.
    const TargetSize size = BindScreen();
    const VSceneCamera camera =
        VSceneCamera::FromContext(VisRenderContext_cl::GetMainRenderContext(), size.iPixelsX, size.iPixelsY);
    m_render2D.Begin(size.fUnitsX, size.fUnitsY);
    VGLWorldTexts::Draw(m_render2D, *VGUIManager::GlobalManager().GetDefaultFont(),
                        {camera.viewProjection, size.fUnitsX, size.fUnitsY}, texts);
    m_render2D.End();
}

void VGLBackend::DrawScreenMasks()
{
    // Binds the window again and does not rely on the caller, as PresentScreenMasks comes here
    // without the label pass.
    const TargetSize size = BindScreen();
    m_render2D.Begin(size.fUnitsX, size.fUnitsY);
    for (const VisScreenMask_cl* pMask : VisScreenMask_cl::GetMasksBackToFront())
        if (pMask->IsVisible())
            DrawMask(m_render2D, *pMask);
    m_render2D.End();
}

void VGLBackend::Present()
{
    if (!m_bOpen)
        return;
    // The overlay's pending drawing has to reach the framebuffer before the capture and the swap,
    // or it would miss this frame.
    EndOverlay();
    SwapBuffers();
    // Only frames shown here count towards the frame limit and are paced.
    ++m_iPresentedFrames;
    m_pacer.EndFrame();
}

// Shows the masks alone on black, with no scene, labels or overlay. Such a picture is captured for
// screenshots like any other, but is neither counted nor paced.
void VGLBackend::PresentScreenMasks()
{
    if (!m_bOpen)
        return;
    EndOverlay();
    BindScreen();
    Clear(VColorRef(0, 0, 0), 1.0f, 0);
    DrawScreenMasks();
    SwapBuffers();
}

void VGLBackend::SwapBuffers()
{
    int width = 0, height = 0;
    m_window.GetDrawableSize(width, height);
    // The back buffer's content is undefined after a swap, so the copy is taken first.
    m_capture.Capture(width, height);
    m_window.SwapBuffers();
}

IVRender2DInterface* VGLBackend::BeginOverlay(VisRenderContext_cl& target)
{
    // One renderer serves all overlays, so one still open is finished before the next begins.
    EndOverlay();
    TargetSize size;
    // A target that cannot be drawn into still takes the drawing and shows nothing of it.
    if (!m_bOpen || !BindTarget(target, size))
        size = TargetSize{};
    m_render2D.Begin(size.fUnitsX, size.fUnitsY);
    // Only the address is kept: the context must outlive the overlay, since DrawInto binds it
    // again and EndOverlay is what drops it.
    m_pOverlayTarget = &target;
    return &m_render2D;
}

void VGLBackend::EndOverlay()
{
    if (!m_pOverlayTarget)
        return;
    m_render2D.End();
    m_pOverlayTarget = nullptr;
    if (m_bOpen)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void VGLBackend::ClearTarget(VisRenderContext_cl& target, VColorRef color, float fDepth, int iStencil)
{
    DrawInto(target, [&] { Clear(color, fDepth, iStencil); });
}

void VGLBackend::DrawEntitySurfaces(VisRenderContext_cl& target, VisBaseEntity_cl& entity, int iCount,
                                    VisSurface_cl* const* pSurfaces, VCompiledShaderPass* const* pPasses)
{
    // The flag also guards the pointer: it is true only while m_pScene exists and its Init
    // succeeded.
    if (m_bSceneReady)
        DrawInto(target, [&] { m_pScene->DrawEntitySurfaces(target, entity, iCount, pSurfaces, pPasses); });
}

void VGLBackend::DrawStaticGeometry(VisRenderContext_cl& target,
                                    const VisStaticGeometryInstanceCollection_cl& geometry,
                                    VCompiledShaderPass& pass)
{
    if (m_bSceneReady)
        DrawInto(target, [&] { m_pScene->DrawStaticGeometry(target, geometry, pass); });
}

// The callback runs at once, before this returns, so the callers' lambdas may capture their
// arguments by reference. It is skipped when the target cannot be bound.
void VGLBackend::DrawInto(const VisRenderContext_cl& target, const std::function<void()>& draw)
{
    if (!m_bOpen)
        return;
    // The overlay's batch goes first, so that what is drawn now lies over what it holds.
    m_render2D.End();
    TargetSize size;
    if (BindTarget(target, size))
        draw();
    // Goes back to the overlay's framebuffer and viewport, so later overlay drawing lands there.
    // With no overlay, or one whose target cannot be bound, the window is bound.
    if (!m_pOverlayTarget || !BindTarget(*m_pOverlayTarget, size))
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool VGLBackend::ChangeVideoMode(const VVideoConfig& config)
{
    // A refused mode leaves the old configured size, so units and pointer still match the screen.
    if (!m_window.IsOpen() || !m_window.SetMode(config))
        return false;
    // The 2-D units and the pointer follow the new screen from the next frame on.
    m_iConfigWidth = config.m_iXRes;
    m_iConfigHeight = config.m_iYRes;
    return true;
}

bool VGLBackend::QueryDisplay(VDisplayInfo& info)
{
    return VSDLDisplay::Query(info);
}

bool VGLBackend::IsQuitRequested() const
{
    // A lost X11 connection ends the run as well. A limit of zero or less means none; with a limit
    // of 3 this turns true after the third Present.
    return m_bQuitRequested || VX11ConnectionWatch::IsLost() ||
           (m_iMaxFrames > 0 && m_iPresentedFrames >= m_iMaxFrames);
}

int VGLBackend::GetExitCode() const
{
    return VX11ConnectionWatch::IsLost() ? EXIT_DISPLAY_LOST : 0;
}

bool VGLBackend::SaveScreenshot(const std::string& path, int iJpegQuality)
{
    return m_bOpen && m_capture.SaveJpeg(path, iJpegQuality);
}
