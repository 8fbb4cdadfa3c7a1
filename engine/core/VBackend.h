// What the engine needs of a platform back-end: a frame's input, its drawing and presentation,
// a quit request and screenshots. The headless back-end keeps all of it as data.
#pragma once

#include <string>

struct VVideoConfig;

class VBackend
{
public:
    virtual ~VBackend() = default;
    virtual const char* GetName() const = 0;
    virtual bool Init(const VVideoConfig& config) = 0;
    virtual void DeInit() = 0;
    virtual void BeginFrame() = 0;  // pump the platform's events into the input devices
    virtual void RenderFrame() = 0; // the scene, then the screen masks, then present
    // Draws only the screen masks and presents them at once: a blocking load's progress.
    virtual void PresentScreenMasks() = 0;
    virtual bool IsQuitRequested() const = 0;
    virtual bool SaveScreenshot(const std::string& path, int iJpegQuality) = 0;

    // The back-end in use: "gl" with a display unless SOLVARA_VIDEO is "headless", else headless.
    static VBackend& Current();
};
