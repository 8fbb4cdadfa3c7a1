// The back-end without a window: frames cost nothing, input comes from test scripts, and a
// screenshot is the screen masks flattened into a picture. SOLVARA_MAX_FRAMES=N asks to quit
// after N rendered frames, so an unattended run ends by itself.
#pragma once

#include "engine/core/VBackend.h"

class VHeadlessBackend : public VBackend
{
public:
    const char* GetName() const override { return "headless"; }
    bool Init(const VVideoConfig& config) override;
    void DeInit() override;
    void BeginFrame() override;
    void RenderFrame() override;
    void PresentScreenMasks() override { ++m_iMaskPresents; }
    bool IsQuitRequested() const override;
    bool SaveScreenshot(const std::string& path, int iJpegQuality) override;

    void SetMaxFrames(long iFrames) { m_iMaxFrames = iFrames; }
    long GetRenderedFrames() const { return m_iRenderedFrames; }
    long GetMaskPresents() const { return m_iMaskPresents; }

private:
    int m_iWidth = 0;
    int m_iHeight = 0;
    long m_iMaxFrames = 0;
    long m_iRenderedFrames = 0;
    long m_iMaskPresents = 0;
};
