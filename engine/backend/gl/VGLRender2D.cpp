/*
 * Turns quads and triangles given in pixels into one growing list of vertices and sends it to GL
 * in as few draws as their order allows. The drawing methods all end in Add, which compares
 * texture and blending with those of the waiting batch and calls Flush when either differs. Begin
 * has to come first, as it sets the scale that Add checks and the shader uses; End draws what
 * still waits. Flush sets the depth, culling and blending state itself, so it does not depend on
 * what was drawn before.
 */
#include "engine/backend/gl/VGLRender2D.h"

#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/core/VTextureObject.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace {

// Maps pixels to clip space. In an area 800 wide uScale.x is 0.0025, so x = 0 gives -1, 400 gives
// 0 and 800 gives 1; y is turned over so that 0 lies at the top.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
out vec2 vTexCoord;
out vec4 vColor;
void main()
{
    gl_Position = vec4(aPosition.x * uScale.x - 1.0, 1.0 - aPosition.y * uScale.y, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTexture, vTexCoord) * vColor;
}
)";

} // namespace

bool VGLRender2D::Init()
{
    if (!m_program.Create("2-D overlay", kVertexShader, kFragmentShader))
        return false;
    m_iScaleUniform = m_program.GetUniform("uScale");
    // glUniform1i writes to the program in use, hence Use first. The value stays with the program,
    // so Flush need not set it again.
    m_program.Use();
    glUniform1i(m_program.GetUniform("uTexture"), 0);

    glGenVertexArrays(1, &m_iVertexArray);
    glGenBuffers(1, &m_iVertexBuffer);
    glBindVertexArray(m_iVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_iVertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    glBindVertexArray(0);

    // Overlays stop at their picture's edge instead of wrapping round to the other side.
    glGenSamplers(1, &m_iSampler);
    // While bound, a sampler object overrides the texture's own wrapping and filtering, so a
    // texture shared with other drawing keeps its settings there.
    glSamplerParameteri(m_iSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_iSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_iSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m_iSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

void VGLRender2D::DeInit()
{
    m_program.Destroy();
    // Names still at 0 were not created, as after a failed Init; setting them back to 0 lets
    // DeInit run twice.
    if (m_iVertexArray)
        glDeleteVertexArrays(1, &m_iVertexArray);
    if (m_iVertexBuffer)
        glDeleteBuffers(1, &m_iVertexBuffer);
    if (m_iSampler)
        glDeleteSamplers(1, &m_iSampler);
    m_iVertexArray = m_iVertexBuffer = m_iSampler = 0;
    m_vertices.clear();
}

void VGLRender2D::Begin(float fWidth, float fHeight)
{
    // A scale of 0 marks an area without width or height, and Add drops what is drawn into it.
    m_vScale[0] = fWidth > 0.0f ? 2.0f / fWidth : 0.0f;
    m_vScale[1] = fHeight > 0.0f ? 2.0f / fHeight : 0.0f;
    m_vertices.clear();
}

void VGLRender2D::End()
{
    Flush();
}

void VGLRender2D::DrawTexturedQuad(float x1, float y1, float x2, float y2, VTextureObject* pTexture, float u1,
                                   float v1, float u2, float v2, VColorRef color,
                                   const VSimpleRenderState_t& state)
{
    v1 = SampleV(pTexture, v1);
    v2 = SampleV(pTexture, v2);
    // Corners run from (x1, y1) by way of (x2, y1); the two triangles share the diagonal from
    // corner 0 to corner 2. Flush turns culling off, so a quad with swapped coordinates shows as
    // well.
    const Vertex corners[4] = {MakeVertex(x1, y1, u1, v1, color), MakeVertex(x2, y1, u2, v1, color),
                               MakeVertex(x2, y2, u2, v2, color), MakeVertex(x1, y2, u1, v2, color)};
    const Vertex triangles[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    Add(pTexture, state, triangles, 6);
}

void VGLRender2D::DrawSolidQuad(float x1, float y1, float x2, float y2, VColorRef color,
                                const VSimpleRenderState_t& state)
{
    // A solid quad is a textured one without a texture, so it keeps its place in the drawing order
    // among the others.
    DrawTexturedQuad(x1, y1, x2, y2, nullptr, 0, 0, 1, 1, color, state);
}

void VGLRender2D::DrawTriangle(VTextureObject* pTexture, const Overlay2DVertex_t* pVertices,
                               const VSimpleRenderState_t& state)
{
    if (!pVertices)
        return;
    Vertex triangle[3];
    for (int i = 0; i < 3; ++i) {
        const Overlay2DVertex_t& in = pVertices[i];
        triangle[i] = MakeVertex(in.m_vScreenPos[0], in.m_vScreenPos[1], in.m_vTexCoord[0],
                                 SampleV(pTexture, in.m_vTexCoord[1]), in.m_color);
    }
    Add(pTexture, state, triangle, 3);
}

VGLRender2D::Vertex VGLRender2D::MakeVertex(float x, float y, float u, float v, VColorRef color)
{
    return Vertex{x, y, u, v, {color.r, color.g, color.b, color.a}};
}

float VGLRender2D::SampleV(const VTextureObject* pTexture, float v)
{
    // For a render target v = 0.25 becomes 0.75; other pictures, and no picture, keep their v.
    const bool bDrawnByGL = pTexture && (pTexture->GetFlags() & VTextureObject::FLAG_RENDER_TARGET);
    return bDrawnByGL ? 1.0f - v : v;
}

void VGLRender2D::Add(VTextureObject* pTexture, const VSimpleRenderState_t& state, const Vertex* pVertices,
                      int iCount)
{
    if (m_vScale[0] == 0.0f || m_vScale[1] == 0.0f)
        return;
    const unsigned texture = VGLTextureCache::Instance().GetTexture(pTexture);
    // Transparency types other than Alpha are drawn without blending.
    const bool bBlended = state.m_eTransparency == VIS_TransparencyType::Alpha;
    // Flush has to run before the batch fields change, since it draws with them. Quads with
    // textures A, A, B, A take three draws: the last A is not joined to the first two, as it may
    // have to cover B.
    if (!m_vertices.empty() && (texture != m_iBatchTexture || bBlended != m_bBatchBlended))
        Flush();
    m_iBatchTexture = texture;
    m_bBatchBlended = bBlended;
    m_vertices.insert(m_vertices.end(), pVertices, pVertices + iCount);
}

void VGLRender2D::Flush()
{
    if (m_vertices.empty() || !m_program.IsValid())
        return;
    // Drawing order alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (m_bBatchBlended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    m_program.Use();
    glUniform2f(m_iScaleUniform, m_vScale[0], m_vScale[1]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_iBatchTexture);
    glBindSampler(0, m_iSampler);
    glBindVertexArray(m_iVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_iVertexBuffer);
    // New storage for each batch, so the data of an earlier draw need not be waited for.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_vertices.size()));
    glBindVertexArray(0);
    // Left bound, the sampler would go on overriding the settings of textures that others bind to
    // unit 0.
    glBindSampler(0, 0);
    // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
    glDepthMask(GL_TRUE);
    m_vertices.clear();
}
