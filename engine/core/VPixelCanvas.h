// A picture painted on the CPU through the 2-D interface, then handed to a 2-D texture: for
// pictures painted seldom (a sign's text, a small dashboard screen), which look the same on every
// back-end and can be read back pixel by pixel without a window. A pixel is covered when its centre
// lies inside a primitive; textures are sampled at the nearest texel, their RGBA8 pixels times the
// colour. A texture without pixels (a render target, an empty texture) counts as white.
#pragma once

#include "engine/core/IVRender2DInterface.h"

#include <cstdint>
#include <vector>

class VTextureObject;

class VPixelCanvas : public IVRender2DInterface
{
public:
    // A negative size counts as 0.
    VPixelCanvas(int iWidth, int iHeight);

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }

    void Clear(VColorRef color);
    // Black, fully transparent, outside the canvas.
    VColorRef GetPixel(int x, int y) const;
    // Width x height x 4 bytes, row by row from the top.
    const std::vector<uint8_t>& GetPixels() const { return m_pixels; }
    // A new 2-D texture of the canvas's size holding the picture (its caller takes the reference).
    VTextureObject* CreateTexture(const char* szName) const;

    void DrawTexturedQuad(float x1, float y1, float x2, float y2, VTextureObject* pTexture, float u1,
                          float v1, float u2, float v2, VColorRef color,
                          const VSimpleRenderState_t& state) override;
    void DrawSolidQuad(float x1, float y1, float x2, float y2, VColorRef color,
                       const VSimpleRenderState_t& state) override;
    void DrawTriangle(VTextureObject* pTexture, const Overlay2DVertex_t* pVertices,
                      const VSimpleRenderState_t& state) override;

private:
    struct Source
    {
        const VTextureObject* pTexture; // null or without pixels: white
        float u, v;
        VColorRef color;
    };
    static VColorRef Sample(const Source& source);
    void Blend(int x, int y, VColorRef color, VIS_TransparencyType eTransparency);

    int m_iWidth;
    int m_iHeight;
    std::vector<uint8_t> m_pixels;
};
