// 2-D drawing into the current target, in its pixels from the top left: what overlay render
// loops, fonts and GUI contexts draw with. The GL back-end draws; the headless one records.
#pragma once

#include "engine/core/VColorRef.h"
#include "engine/core/VSimpleRenderState.h"

class VTextureObject;

struct Overlay2DVertex_t
{
    float m_vScreenPos[2] = {0, 0};
    float m_vTexCoord[2] = {0, 0};
    VColorRef m_color;
};

class IVRender2DInterface
{
public:
    virtual ~IVRender2DInterface() = default;

    // A null or empty texture draws the quad untextured in the colour.
    virtual void DrawTexturedQuad(float x1, float y1, float x2, float y2, VTextureObject* pTexture, float u1,
                                  float v1, float u2, float v2, VColorRef color,
                                  const VSimpleRenderState_t& state) = 0;
    virtual void DrawSolidQuad(float x1, float y1, float x2, float y2, VColorRef color,
                               const VSimpleRenderState_t& state) = 0;
    // Three vertices; a null texture draws the vertex colours alone.
    virtual void DrawTriangle(VTextureObject* pTexture, const Overlay2DVertex_t* pVertices,
                              const VSimpleRenderState_t& state) = 0;
    // Told of every printed string before its glyphs are drawn, for back-ends that keep text.
    virtual void OnPrintText(const char* szText, float x, float y, VColorRef color, float fScale)
    {
        (void)szText, (void)x, (void)y, (void)color, (void)fScale;
    }
};
