/*
 * Rasterises quads and triangles on the CPU into an RGBA8 byte array. Each primitive is first
 * reduced to a range of pixels clipped to the canvas. For a covered pixel the texture coordinates
 * and colour are worked out, Sample turns them into one source colour and Blend combines that with
 * the stored pixel. Blend does no bounds check of its own, so its callers must clip first.
 */
#include "engine/core/VPixelCanvas.h"

#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"

#include <algorithm>
#include <cmath>

namespace {

// The first pixel whose centre lies at or beyond the edge.
int FirstCentreFrom(float fEdge)
{
    // Pixel n has its centre at n + 0.5, so an edge at 2.5 gives 2 and one at 2.6 gives 3. Used
    // for both ends of a half-open range, this gives a pixel on the border of two abutting quads
    // to just one of them.
    return int(std::ceil(fEdge - 0.5f));
}

uint8_t Modulate(uint8_t a, uint8_t b)
{
    // Adding 127 before dividing rounds to the nearest value instead of down, and a factor of 255
    // leaves the other one unchanged; 128 times 128 gives 64.
    return uint8_t((unsigned(a) * unsigned(b) + 127u) / 255u);
}

uint8_t Mix(uint8_t src, uint8_t dst, unsigned alpha)
{
    // The two weights add up to 255, so the result fits a byte, and alpha 0 returns dst and alpha
    // 255 returns src exactly.
    return uint8_t((unsigned(src) * alpha + unsigned(dst) * (255u - alpha) + 127u) / 255u);
}

float Edge(const float* a, const float* b, float x, float y)
{
    // Twice the signed area of the triangle a, b, (x, y): zero on the line through a and b, with
    // opposite signs on its two sides.
    return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
}

} // namespace

// The buffer is sized from the clamped members, not the parameters, which relies on the class
// declaring both sizes before m_pixels.
VPixelCanvas::VPixelCanvas(int iWidth, int iHeight)
    : m_iWidth(std::max(iWidth, 0)), m_iHeight(std::max(iHeight, 0)),
      m_pixels(size_t(m_iWidth) * size_t(m_iHeight) * 4, 0)
{
}

void VPixelCanvas::Clear(VColorRef color)
{
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = color.r;
        m_pixels[i + 1] = color.g;
        m_pixels[i + 2] = color.b;
        m_pixels[i + 3] = color.a;
    }
}

VColorRef VPixelCanvas::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return VColorRef(0, 0, 0, 0);
    const uint8_t* p = &m_pixels[(size_t(y) * size_t(m_iWidth) + size_t(x)) * 4];
    return VColorRef(p[0], p[1], p[2], p[3]);
}

VTextureObject* VPixelCanvas::CreateTexture(const char* szName) const
{
    VTextureObject* pTexture = VTextureManager::Instance().Create2DTexture(szName, m_iWidth, m_iHeight);
    pTexture->UpdatePixels(m_pixels.data(), m_pixels.size());
    return pTexture;
}

VColorRef VPixelCanvas::Sample(const Source& source)
{
    const VTextureObject* pTexture = source.pTexture;
    if (!pTexture || !pTexture->IsLoaded() || pTexture->GetPixels().empty())
        return source.color;
    const int w = pTexture->GetWidth(), h = pTexture->GetHeight();
    // Coordinates outside 0 to 1 repeat the border texel. The clamp is needed for u = 1 as well,
    // which in a texture 4 texels wide would give index 4.
    const int tx = std::clamp(int(std::floor(source.u * float(w))), 0, w - 1);
    const int ty = std::clamp(int(std::floor(source.v * float(h))), 0, h - 1);
    const uint8_t* t = &pTexture->GetPixels()[(size_t(ty) * size_t(w) + size_t(tx)) * 4];
    const VColorRef c = source.color;
    return VColorRef(Modulate(t[0], c.r), Modulate(t[1], c.g), Modulate(t[2], c.b), Modulate(t[3], c.a));
}

void VPixelCanvas::Blend(int x, int y, VColorRef src, VIS_TransparencyType eTransparency)
{
    uint8_t* p = &m_pixels[(size_t(y) * size_t(m_iWidth) + size_t(x)) * 4];
    switch (eTransparency) {
    case VIS_TransparencyType::None:
        // Alpha is overwritten along with the colour here, so drawing a transparent colour in this
        // mode makes the canvas transparent.
        p[0] = src.r, p[1] = src.g, p[2] = src.b, p[3] = src.a;
        return;
    case VIS_TransparencyType::Alpha:
        p[0] = Mix(src.r, p[0], src.a), p[1] = Mix(src.g, p[1], src.a), p[2] = Mix(src.b, p[2], src.a);
        // The canvas keeps its own coverage: 128 drawn over 128 gives 128 + 64 = 192. The second
        // term is at most 255 - src.a, so the sum cannot wrap.
        p[3] = uint8_t(src.a + Modulate(p[3], uint8_t(255 - src.a)));
        return;
    case VIS_TransparencyType::Additive:
        // The source is scaled by its alpha and the sum stops at 255; the canvas's alpha stays as
        // it was.
        p[0] = uint8_t(std::min(255, p[0] + Modulate(src.r, src.a)));
        p[1] = uint8_t(std::min(255, p[1] + Modulate(src.g, src.a)));
        p[2] = uint8_t(std::min(255, p[2] + Modulate(src.b, src.a)));
        return;
    }
}

void VPixelCanvas::DrawTexturedQuad(float x1, float y1, float x2, float y2, VTextureObject* pTexture,
                                    float u1, float v1, float u2, float v2, VColorRef color,
                                    const VSimpleRenderState_t& state)
{
    // The interpolation below divides by both differences, so an empty quad has to leave here.
    if (x1 == x2 || y1 == y2)
        return;
    const int left = std::max(FirstCentreFrom(std::min(x1, x2)), 0);
    const int right = std::min(FirstCentreFrom(std::max(x1, x2)), m_iWidth);
    const int top = std::max(FirstCentreFrom(std::min(y1, y2)), 0);
    const int bottom = std::min(FirstCentreFrom(std::max(y1, y2)), m_iHeight);
    for (int y = top; y < bottom; ++y) {
        // The fraction runs from y1, not from the smaller edge, so a quad with y1 > y2 is drawn
        // mirrored, with v1 still at y1. For y from 0 to 4 and v from 0 to 1, row 0 samples v =
        // 0.125.
        const float v = v1 + (float(y) + 0.5f - y1) / (y2 - y1) * (v2 - v1);
        for (int x = left; x < right; ++x) {
            const float u = u1 + (float(x) + 0.5f - x1) / (x2 - x1) * (u2 - u1);
            Blend(x, y, Sample({pTexture, u, v, color}), state.m_eTransparency);
        }
    }
}

void VPixelCanvas::DrawSolidQuad(float x1, float y1, float x2, float y2, VColorRef color,
                                 const VSimpleRenderState_t& state)
{
    // With a null texture Sample returns the colour before it looks at the coordinates, so the
    // zeros have no effect.
    DrawTexturedQuad(x1, y1, x2, y2, nullptr, 0, 0, 0, 0, color, state);
}

void VPixelCanvas::DrawTriangle(VTextureObject* pTexture, const Overlay2DVertex_t* pVertices,
                                const VSimpleRenderState_t& state)
{
    const float* a = pVertices[0].m_vScreenPos;
    const float* b = pVertices[1].m_vScreenPos;
    const float* c = pVertices[2].m_vScreenPos;
    const float fArea = Edge(a, b, c[0], c[1]);
    if (fArea == 0.0f)
        return;
    const int left = std::max(FirstCentreFrom(std::min({a[0], b[0], c[0]})), 0);
    const int right = std::min(FirstCentreFrom(std::max({a[0], b[0], c[0]})), m_iWidth);
    const int top = std::max(FirstCentreFrom(std::min({a[1], b[1], c[1]})), 0);
    const int bottom = std::min(FirstCentreFrom(std::max({a[1], b[1], c[1]})), m_iHeight);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Each weight is the area facing one vertex divided by the whole, so the three add up
            // to 1. Dividing by the signed area makes them positive inside for either winding
            // order.
            const float w[3] = {Edge(b, c, px, py) / fArea, Edge(c, a, px, py) / fArea,
                                Edge(a, b, px, py) / fArea};
            if (w[0] < 0.0f || w[1] < 0.0f || w[2] < 0.0f)
                continue;
            Source source{pTexture, 0.0f, 0.0f, VColorRef(0, 0, 0, 0)};
            float rgba[4] = {0, 0, 0, 0};
            for (int i = 0; i < 3; ++i) {
                const Overlay2DVertex_t& vertex = pVertices[i];
                source.u += w[i] * vertex.m_vTexCoord[0];
                source.v += w[i] * vertex.m_vTexCoord[1];
                rgba[0] += w[i] * vertex.m_color.r, rgba[1] += w[i] * vertex.m_color.g;
                rgba[2] += w[i] * vertex.m_color.b, rgba[3] += w[i] * vertex.m_color.a;
            }
            // Rounding matters because the weights are inexact: three vertices of 255 may add up
            // to 254.9999, which a plain cast would turn into 254.
            source.color = VColorRef(uint8_t(std::lround(rgba[0])), uint8_t(std::lround(rgba[1])),
                                     uint8_t(std::lround(rgba[2])), uint8_t(std::lround(rgba[3])));
            Blend(x, y, Sample(source), state.m_eTransparency);
        }
}
