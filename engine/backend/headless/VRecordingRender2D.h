// The headless 2-D interface: every call becomes a draw record of the current target.
#pragma once

#include "engine/backend/headless/VDrawRecord.h"
#include "engine/core/IVRender2DInterface.h"

#include <vector>

// Appends a record for each 2-D call to a vector it refers to but does not own, so that vector
// must outlive it. SetTarget chooses the context stamped on the records that follow, and leaves
// earlier ones alone. The back-end sets it when an overlay begins and returns it to null at the
// end; calls made meanwhile are recorded with a null target.
class VRecordingRender2D : public IVRender2DInterface
{
public:
    explicit VRecordingRender2D(std::vector<VDrawRecord>& records) : m_records(records) {}

    void SetTarget(const VisRenderContext_cl* pTarget) { m_pTarget = pTarget; }

    void DrawTexturedQuad(float x1, float y1, float x2, float y2, VTextureObject* pTexture, float u1,
                          float v1, float u2, float v2, VColorRef color,
                          const VSimpleRenderState_t& state) override;
    void DrawSolidQuad(float x1, float y1, float x2, float y2, VColorRef color,
                       const VSimpleRenderState_t& state) override;
    void DrawTriangle(VTextureObject* pTexture, const Overlay2DVertex_t* pVertices,
                      const VSimpleRenderState_t& state) override;
    void OnPrintText(const char* szText, float x, float y, VColorRef color, float fScale) override;

private:
    VDrawRecord& Add(VDrawRecord::Kind eKind);

    std::vector<VDrawRecord>& m_records;
    const VisRenderContext_cl* m_pTarget = nullptr;
};
