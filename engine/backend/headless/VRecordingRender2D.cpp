/*
 * Turns 2-D drawing calls into records at the end of a shared list. Each call goes through Add,
 * which sets the kind and the current target, and then fills in the fields it has values for. The
 * others keep the defaults of VDrawRecord, so a solid quad has a null texture.
 */
#include "engine/backend/headless/VRecordingRender2D.h"

#include <algorithm>

VDrawRecord& VRecordingRender2D::Add(VDrawRecord::Kind eKind)
{
    // Growth of the vector may move the records, so callers fill in the returned reference at once
    // and do not keep it.
    VDrawRecord& record = m_records.emplace_back();
    record.m_eKind = eKind;
    record.m_pTarget = m_pTarget;
    return record;
}

void VRecordingRender2D::DrawTexturedQuad(float x1, float y1, float x2, float y2, VTextureObject* pTexture,
                                          float u1, float v1, float u2, float v2, VColorRef color,
                                          const VSimpleRenderState_t& state)
{
    VDrawRecord& record = Add(VDrawRecord::Kind::TexturedQuad);
    const float pos[4] = {x1, y1, x2, y2}, uv[4] = {u1, v1, u2, v2};
    std::copy(pos, pos + 4, record.m_vPos);
    std::copy(uv, uv + 4, record.m_vTexCoord);
    record.m_pTexture = pTexture;
    record.m_color = color;
    record.m_state = state;
}

void VRecordingRender2D::DrawSolidQuad(float x1, float y1, float x2, float y2, VColorRef color,
                                       const VSimpleRenderState_t& state)
{
    VDrawRecord& record = Add(VDrawRecord::Kind::SolidQuad);
    const float pos[4] = {x1, y1, x2, y2};
    std::copy(pos, pos + 4, record.m_vPos);
    record.m_color = color;
    record.m_state = state;
}

void VRecordingRender2D::DrawTriangle(VTextureObject* pTexture, const Overlay2DVertex_t* pVertices,
                                      const VSimpleRenderState_t& state)
{
    VDrawRecord& record = Add(VDrawRecord::Kind::Triangle);
    for (int i = 0; i < 3; ++i) {
        // Vertex i takes slots 2i and 2i + 1, so the third one fills slots 4 and 5.
        record.m_vPos[2 * i] = pVertices[i].m_vScreenPos[0];
        record.m_vPos[2 * i + 1] = pVertices[i].m_vScreenPos[1];
        record.m_vTexCoord[2 * i] = pVertices[i].m_vTexCoord[0];
        record.m_vTexCoord[2 * i + 1] = pVertices[i].m_vTexCoord[1];
    }
    // A record has room for one colour, so the first vertex's stands for the triangle.
    record.m_color = pVertices[0].m_color;
    record.m_pTexture = pTexture;
    record.m_state = state;
}

void VRecordingRender2D::OnPrintText(const char* szText, float x, float y, VColorRef color, float fScale)
{
    VDrawRecord& record = Add(VDrawRecord::Kind::Text);
    // A std::string must not be built from a null pointer, so null text is recorded as empty.
    record.m_sText = szText ? szText : "";
    record.m_vPos[0] = x;
    record.m_vPos[1] = y;
    record.m_color = color;
    record.m_fScale = fScale;
}
