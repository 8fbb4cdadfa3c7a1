// The window back-end: an SDL window with an OpenGL 3.3 core context, SDL's keyboard, mouse
// and controllers, the scene renderer, GL 2-D drawing for the world's labels, screen masks and
// the GUI, and screenshots of the last presented frame. When the window cannot be opened it says
// so and hands the run to its fallback (the headless back-end), installing that one in its place.
// While the window is open the engine timer follows the real clock, and where the swap cannot
// wait for the display the frames are held to its refresh rate. SOLVARA_MAX_FRAMES=N asks to
// quit after N presented frames, as headless.
#pragma once

#include "engine/backend/gl/VGLFrameCapture.h"
#include "engine/backend/gl/VGLRender2D.h"
#include "engine/backend/gl/VGLWindow.h"
#include "engine/backend/gl/VSDLEventPump.h"
#include "engine/base/VFramePacer.h"
#include "engine/core/VBackend.h"

#include <functional>
#include <memory>

class VGLSceneRenderer;

class VGLBackend : public VBackend
{
public:
    explicit VGLBackend(VBackend& fallback);
    ~VGLBackend() override;

    const char* GetName() const override { return "gl"; }
    bool Init(const VVideoConfig& config) override;
    void DeInit() override;
    void BeginFrame() override;
    void RenderScene() override;
    void RenderScreenMasks() override;
    void Present() override;
    void PresentScreenMasks() override;
    IVRender2DInterface* BeginOverlay(VisRenderContext_cl& target) override;
    void EndOverlay() override;
    void ClearTarget(VisRenderContext_cl& target, VColorRef color, float fDepth, int iStencil) override;
    void DrawEntitySurfaces(VisRenderContext_cl& target, VisBaseEntity_cl& entity, int iCount,
                            VisSurface_cl* const* pSurfaces, VCompiledShaderPass* const* pPasses) override;
    void DrawStaticGeometry(VisRenderContext_cl& target,
                            const VisStaticGeometryInstanceCollection_cl& geometry,
                            VCompiledShaderPass& pass) override;
    bool QueryDisplay(VDisplayInfo& info) override;
    bool ChangeVideoMode(const VVideoConfig& config) override;
    bool IsQuitRequested() const override;
    int GetExitCode() const override;
    bool SaveScreenshot(const std::string& path, int iJpegQuality) override;

    // Set once Init failed; from then on the run belongs to the fallback.
    bool HasFailed() const { return m_bFailed; }

private:
    // A target's size in pixels: what 2-D coordinates and the viewport cover.
    struct TargetSize
    {
        int iPixelsX = 0, iPixelsY = 0; // the framebuffer
        float fUnitsX = 0, fUnitsY = 0; // what 2-D coordinates span on it
    };

    bool Open(const VVideoConfig& config);
    void Close();
    void FollowRealTime(bool bReal);
    // The pointer's scale from window to screen pixels, and a move the game asked for.
    void PlacePointer();
    // Binds the target's framebuffer (the window for the screen) and its viewport; false when
    // it cannot be drawn into.
    bool BindTarget(const VisRenderContext_cl& target, TargetSize& size);
    TargetSize BindScreen();
    // Runs the drawing with the target bound, then goes back to the overlay's target.
    void DrawInto(const VisRenderContext_cl& target, const std::function<void()>& draw);
    // The frame's debug texts where their points of the world stand on the screen.
    void DrawWorldTexts();
    void DrawScreenMasks();
    void SwapBuffers();

    VBackend& m_fallback;
    bool m_bFailed = false;
    bool m_bOpen = false;
    VGLWindow m_window;
    VGLRender2D m_render2D;
    VSDLEventPump m_events;
    VFramePacer m_pacer;
    VGLFrameCapture m_capture;
    std::unique_ptr<VGLSceneRenderer> m_pScene;
    bool m_bSceneReady = false;
    const VisRenderContext_cl* m_pOverlayTarget = nullptr;
    bool m_bRelativeMouse = false;
    int m_iConfigWidth = 0;
    int m_iConfigHeight = 0;
    bool m_bQuitRequested = false;
    long m_iMaxFrames = 0;
    long m_iPresentedFrames = 0;
    bool m_bRealTime = false;
    float m_fFixedStep = 0.0f; // the timer's step before the window took it to real time
};
