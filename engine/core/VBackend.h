// What the engine needs of a platform back-end: a frame's input, its drawing and presentation,
// the display's modes, a quit request and screenshots. The back-ends themselves stand above the
// engine's other parts (engine/backend); the program's start-up and the tests install one.
#pragma once

#include "engine/core/VColorRef.h"

#include <string>

struct VDisplayInfo;
struct VVideoConfig;
class IVRender2DInterface;
class VCompiledShaderPass;
class VisBaseEntity_cl;
class VisRenderContext_cl;
class VisStaticGeometryInstanceCollection_cl;
class VisSurface_cl;

class VBackend
{
public:
    virtual ~VBackend() = default;
    virtual const char* GetName() const = 0;
    virtual bool Init(const VVideoConfig& config) = 0;
    virtual void DeInit() = 0;
    virtual void BeginFrame() = 0; // pump the platform's events into the input devices

    // A frame's drawing, in this order: the main context's scene, the post-processing contexts
    // (on the finished scene), the screen masks, the GUI (2-D on the screen), then Present.
    virtual void RenderScene() = 0;
    virtual void RenderScreenMasks() = 0;
    virtual void Present() = 0;
    // Draws only the screen masks and presents them at once: a blocking load's progress.
    virtual void PresentScreenMasks() = 0;

    // 2-D drawing into the target's colour texture (the screen for the main context) until
    // EndOverlay. Never null.
    virtual IVRender2DInterface* BeginOverlay(VisRenderContext_cl& target) = 0;
    virtual void EndOverlay() = 0;
    virtual void ClearTarget(VisRenderContext_cl& target, VColorRef color, float fDepth, int iStencil) = 0;
    // Draws the entity's listed surfaces only, each with its pass, into the target.
    virtual void DrawEntitySurfaces(VisRenderContext_cl& target, VisBaseEntity_cl& entity, int iCount,
                                    VisSurface_cl* const* pSurfaces, VCompiledShaderPass* const* pPasses) = 0;
    virtual void DrawStaticGeometry(VisRenderContext_cl& target,
                                    const VisStaticGeometryInstanceCollection_cl& geometry,
                                    VCompiledShaderPass& pass) = 0;

    // The real display's modes; false without one, and VVideo reports its made-up display.
    virtual bool QueryDisplay(VDisplayInfo& info) = 0;
    // The open window takes the configuration's size and full-screen flag; false without one.
    virtual bool ChangeVideoMode(const VVideoConfig& config)
    {
        (void)config;
        return false;
    }

    virtual bool IsQuitRequested() const = 0;
    // What the program is to end with once the run is over: 0, or EXIT_DISPLAY_LOST when the
    // platform ended it because the window's display went away.
    virtual int GetExitCode() const { return 0; }
    static constexpr int EXIT_DISPLAY_LOST = 4;
    // SOLVARA_MAX_FRAMES=N: the back-end asks to quit after N frames, so that an unattended run
    // ends by itself, windowed or not. 0 (or none set) for no end.
    static long MaxFramesFromEnvironment();
    virtual bool SaveScreenshot(const std::string& path, int iJpegQuality) = 0;

    // The installer keeps the back-end alive for as long as it stays installed.
    static void Install(VBackend* pBackend);
    static VBackend* GetInstalled();
    // The installed back-end; a fatal error while there is none.
    static VBackend& Current();
};
