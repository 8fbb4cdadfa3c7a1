/*
 * Draws the live particle groups one after another, each as a list of triangles built on the CPU
 * for the current camera. Init compiles the program and describes the vertex layout once; Draw
 * then refills the same stream buffer for each group that has something to show. After drawing,
 * depth writes and culling stay off and blending stays as the last drawn group set it, so whatever
 * follows must set its own state.
 */
#include "engine/backend/gl/VGLParticles.h"

#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/core/VSceneCamera.h"
#include "engine/core/VisParticleGroup_cl.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <vector>

namespace {

constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vTexCoord;
out vec4 vColor;
void main()
{
    vTexCoord = aTexCoord;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragmentSource = R"(#version 330 core
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uTextured;
out vec4 fragColor;
void main()
{
    fragColor = uTextured ? vColor * texture(uTexture, vTexCoord) : vColor;
}
)";

void Attribute(unsigned index, int size, unsigned type, bool bNormalized, size_t offset)
{
    VGLStreamBuffer::Attribute(index, size, type, bNormalized, sizeof(VisParticleVertex_t), offset);
}

// With colour 0.8 at alpha 0.5 over a background of 0.4, additive gives 0.4 + 0.4 = 0.8 and alpha
// blending 0.4 + 0.2 = 0.6. Additive results do not depend on drawing order, alpha results do.
void SetBlending(VisParticleGroup_cl::BlendMode eMode)
{
    glEnable(GL_BLEND);
    if (eMode == VisParticleGroup_cl::BlendMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

bool VGLParticles::Init()
{
    if (!m_program.Create("particles", kVertexSource, kFragmentSource))
        return false;
    m_iViewProjection = m_program.GetUniform("uViewProjection");
    m_iTexture = m_program.GetUniform("uTexture");
    m_iTextured = m_program.GetUniform("uTextured");
    m_buffer.Create();
    Attribute(0, 3, GL_FLOAT, false, offsetof(VisParticleVertex_t, m_vPosition));
    Attribute(1, 2, GL_FLOAT, false, offsetof(VisParticleVertex_t, m_vTexCoord));
    // Colour bytes are normalized, so 255 reaches the shader as 1.0.
    Attribute(2, 4, GL_UNSIGNED_BYTE, true, offsetof(VisParticleVertex_t, m_Colour));
    m_buffer.Unbind();
    return true;
}

void VGLParticles::DeInit()
{
    m_buffer.Destroy();
    m_program.Destroy();
}

void VGLParticles::Draw(const VSceneCamera& camera)
{
    if (!m_program.IsValid() || VisParticleGroup_cl::GetLiveGroups().empty())
        return;
    // glm indexes by column first, so these read the first two rows of the view matrix: the
    // camera's right and up axes in world space.
    const glm::vec3 right(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
    const glm::vec3 up(camera.view[0][1], camera.view[1][1], camera.view[2][1]);
    m_program.Use();
    glUniformMatrix4fv(m_iViewProjection, 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
    glUniform1i(m_iTexture, 0);
    glEnable(GL_DEPTH_TEST);
    // Particles are still hidden by solid models in front of them, but do not cut holes into
    // particles drawn behind them later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    std::vector<VisParticleVertex_t> vertices;
    for (const VisParticleGroup_cl* pGroup : VisParticleGroup_cl::GetLiveGroups()) {
        vertices.clear();
        pGroup->BuildQuads(camera.position, right, up, vertices);
        if (vertices.empty())
            continue;
        // A picture that did not load leaves the particles in their own colour.
        VTextureObject* pTexture = pGroup->GetTexture();
        // Without a usable picture uTextured is 0 and the shader ignores the texture bound to the
        // unit.
        const bool bTextured = pTexture && pTexture->GetWidth() > 0;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, bTextured ? VGLTextureCache::Instance().GetTexture(pTexture) : 0);
        glUniform1i(m_iTextured, bTextured ? 1 : 0);
        SetBlending(pGroup->GetBlendMode());
        m_buffer.Upload(vertices.data(), vertices.size() * sizeof(VisParticleVertex_t));
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    }
    m_buffer.Unbind();
}
