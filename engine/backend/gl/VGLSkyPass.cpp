#include "engine/backend/gl/VGLSkyPass.h"

#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/core/VSceneCamera.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisSky_cl.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace {

struct SkyVertex
{
    float direction[3];
    float uv[2];
};

// The box travels with the camera, between the clip planes; drawn first without depth, it stays
// behind everything.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aDirection;
layout(location = 1) in vec2 aUV;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform float uRadius;
out vec2 vUV;
void main()
{
    vUV = aUV;
    gl_Position = uViewProjection * vec4(uCamera + aDirection * uRadius, 1.0);
}
)";

constexpr const char* kFragmentSource = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uFace;
uniform float uWeight;
out vec4 fragColor;
void main()
{
    fragColor = vec4(texture(uFace, vUV).rgb, uWeight);
}
)";

// Each face as the viewer inside the box sees it: the direction it faces, its right and its up.
struct FaceFrame
{
    glm::vec3 forward, right, up;
};
// World z is up; in the order of the sky's faces: right, left, front, back, top.
constexpr FaceFrame kFaces[] = {
    {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
};
constexpr int kFaceCount = static_cast<int>(std::size(kFaces));
constexpr int kVerticesPerFace = 6;
constexpr float SKY_RADIUS_SHARE = 0.5f;

std::vector<SkyVertex> BoxVertices()
{
    // Two triangles per face; a picture's top row (v = 0) at the face's top.
    constexpr float corners[kVerticesPerFace][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    std::vector<SkyVertex> vertices;
    for (const FaceFrame& face : kFaces)
        for (const auto& uv : corners) {
            const glm::vec3 d = face.forward + (2 * uv[0] - 1) * face.right + (1 - 2 * uv[1]) * face.up;
            vertices.push_back({{d.x, d.y, d.z}, {uv[0], uv[1]}});
        }
    return vertices;
}

} // namespace

bool VGLSkyPass::Init()
{
    if (!m_program.Create("sky", kVertexSource, kFragmentSource))
        return false;
    m_iViewProjection = m_program.GetUniform("uViewProjection");
    m_iWeight = m_program.GetUniform("uWeight");
    m_iCamera = m_program.GetUniform("uCamera");
    m_iRadius = m_program.GetUniform("uRadius");
    const std::vector<SkyVertex> vertices = BoxVertices();
    m_vertices.Create();
    m_vertices.Upload(vertices.data(), vertices.size() * sizeof(SkyVertex));
    VGLStreamBuffer::Attribute(0, 3, GL_FLOAT, false, sizeof(SkyVertex), offsetof(SkyVertex, direction));
    VGLStreamBuffer::Attribute(1, 2, GL_FLOAT, false, sizeof(SkyVertex), offsetof(SkyVertex, uv));
    m_vertices.Unbind();
    return true;
}

void VGLSkyPass::DeInit()
{
    m_vertices.Destroy();
    m_program.Destroy();
}

void VGLSkyPass::Draw(const VSceneCamera& camera, const VisSky_cl* pSky)
{
    if (!pSky || !m_program.IsValid())
        return;
    m_program.Use();
    glUniformMatrix4fv(m_iViewProjection, 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
    glUniform3fv(m_iCamera, 1, glm::value_ptr(camera.position));
    // A box corner lies sqrt(3) radii away; half the far clip keeps every corner inside it.
    glUniform1f(m_iRadius, camera.farClip * SKY_RADIUS_SHARE);
    m_vertices.Bind();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (int l = 0; l < pSky->GetLayerCount(); ++l) {
        const VisSky_cl::Layer& layer = *pSky->GetLayer(l);
        if (layer.m_fWeight <= 0.0f)
            continue;
        glUniform1f(m_iWeight, layer.m_fWeight);
        for (int f = 0; f < kFaceCount; ++f) {
            // A face whose picture is missing leaves what the layers below show there.
            if (layer.m_ResolvedFaces[f].empty())
                continue;
            VTextureObject* pPicture =
                VTextureManager::Instance().Load2DTextureFromFile(layer.m_ResolvedFaces[f].c_str());
            if (!pPicture || !pPicture->IsLoaded())
                continue;
            glBindTexture(GL_TEXTURE_2D, VGLTextureCache::Instance().GetTexture(pPicture));
            glDrawArrays(GL_TRIANGLES, f * kVerticesPerFace, kVerticesPerFace);
        }
    }
    glBindVertexArray(0);
}
