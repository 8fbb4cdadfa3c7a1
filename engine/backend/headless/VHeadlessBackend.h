// The back-end without a window: frames cost nothing, input comes from test scripts, and a
// screenshot is the screen masks flattened into a picture. SOLVARA_MAX_FRAMES=N asks to quit
// after N rendered frames, so an unattended run ends by itself.
#pragma once

#include "engine/backend/headless/VDrawRecord.h"
#include "engine/backend/headless/VRecordingRender2D.h"
#include "engine/core/VBackend.h"

#include <vector>

class VHeadlessBackend : public VBackend
{
public:
    const char* GetName() const override { return "headless"; }
    bool Init(const VVideoConfig& config) override;
    void DeInit() override;
    void BeginFrame() override;
    // Keeps one record for each particle group with something to draw and for each static mesh
    // surface that sways in the wind.
    void RenderScene() override;
    void RenderScreenMasks() override {}
    void Present() override { ++m_iRenderedFrames; }
    void PresentScreenMasks() override { ++m_iMaskPresents; }
    IVRender2DInterface* BeginOverlay(VisRenderContext_cl& target) override;
    void EndOverlay() override { m_recorder.SetTarget(nullptr); }
    void ClearTarget(VisRenderContext_cl& target, VColorRef color, float fDepth, int iStencil) override;
    void DrawEntitySurfaces(VisRenderContext_cl& target, VisBaseEntity_cl& entity, int iCount,
                            VisSurface_cl* const* pSurfaces, VCompiledShaderPass* const* pPasses) override;
    void DrawStaticGeometry(VisRenderContext_cl& target,
                            const VisStaticGeometryInstanceCollection_cl& geometry,
                            VCompiledShaderPass& pass) override;
    // Any size in a window; full screen only in a mode the display lists.
    bool ChangeVideoMode(const VVideoConfig& config) override;
    bool QueryDisplay(VDisplayInfo&) override { return false; }
    bool IsQuitRequested() const override;
    bool SaveScreenshot(const std::string& path, int iJpegQuality) override;

    void SetMaxFrames(long iFrames) { m_iMaxFrames = iFrames; }
    long GetRenderedFrames() const { return m_iRenderedFrames; }
    long GetMaskPresents() const { return m_iMaskPresents; }
    // What was drawn since the current frame began (or since ClearDrawRecords).
    const std::vector<VDrawRecord>& GetDrawRecords() const { return m_records; }
    void ClearDrawRecords() { m_records.clear(); }

private:
    void RecordParticleGroups();
    void RecordSwayingSurfaces();

    int m_iWidth = 0;
    int m_iHeight = 0;
    long m_iMaxFrames = 0;
    long m_iRenderedFrames = 0;
    long m_iMaskPresents = 0;
    std::vector<VDrawRecord> m_records;
    VRecordingRender2D m_recorder{m_records};
};
