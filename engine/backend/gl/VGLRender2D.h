// The 2-D interface drawn with GL: primitives are gathered into one vertex batch and drawn
// whenever the texture or the blending changes, and at End. Coordinates are pixels from the
// top left of the area given to Begin, whatever the size of the framebuffer it lands on.
#pragma once

#include "engine/backend/gl/VGLShaderProgram.h"
#include "engine/core/IVRender2DInterface.h"

#include <cstdint>
#include <vector>

class VGLRender2D : public IVRender2DInterface
{
public:
    // With a current GL context; false (with a warning) when the shader does not build.
    bool Init();
    void DeInit();

    // Draws into the bound framebuffer and viewport until End; an empty area takes the
    // drawing and shows nothing.
    void Begin(float fWidth, float fHeight);
    void End();

    void DrawTexturedQuad(float x1, float y1, float x2, float y2, VTextureObject* pTexture, float u1,
                          float v1, float u2, float v2, VColorRef color,
                          const VSimpleRenderState_t& state) override;
    void DrawSolidQuad(float x1, float y1, float x2, float y2, VColorRef color,
                       const VSimpleRenderState_t& state) override;
    void DrawTriangle(VTextureObject* pTexture, const Overlay2DVertex_t* pVertices,
                      const VSimpleRenderState_t& state) override;

private:
    struct Vertex
    {
        float x, y, u, v;
        uint8_t rgba[4];
    };

    static Vertex MakeVertex(float x, float y, float u, float v, VColorRef color);
    // Pictures drawn by GL lie bottom row first, so their v runs the other way.
    static float SampleV(const VTextureObject* pTexture, float v);
    void Add(VTextureObject* pTexture, const VSimpleRenderState_t& state, const Vertex* pVertices,
             int iCount);
    void Flush();

    VGLShaderProgram m_program;
    int m_iScaleUniform = -1;
    unsigned m_iVertexArray = 0;
    unsigned m_iVertexBuffer = 0;
    unsigned m_iSampler = 0;
    float m_vScale[2] = {0, 0};
    std::vector<Vertex> m_vertices;
    unsigned m_iBatchTexture = 0;
    bool m_bBatchBlended = false;
};
