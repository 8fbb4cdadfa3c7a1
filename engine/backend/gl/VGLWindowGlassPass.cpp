/*
 * Sets up the shader and GL state for drawing glass panes, which the caller then draws itself.
 * After Init, a frame runs NewFrame, then Begin for each window pass, then SetModel before each
 * pane's draw call. Begin chooses between bending a copy of the scene and plain mist from the flag
 * on the pass's first texture. The blending, culling and depth state it sets stays in force
 * afterwards.
 */
#include "engine/backend/gl/VGLWindowGlassPass.h"

#include "engine/backend/gl/VGLTextureCache.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VSceneCamera.h"
#include "engine/core/VTextureObject.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace {

constexpr int SCENE_SAMPLER = 0;
constexpr int LAYER_SAMPLER = 1;

// The mesh has to supply its position at attribute 0 and its texture coordinates at attribute 2.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec2 vTexCoord;
void main()
{
    vTexCoord = aTexCoord;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// A flat normal (0.5, 0.5, 1) bends nothing; a droplet's rim bends the view most and catches a
// little light. Mist is a pale grey.
constexpr const char* kFragmentSource = R"(#version 330 core
in vec2 vTexCoord;
uniform sampler2D uScene;
uniform sampler2D uLayer;
uniform bool uRefract;
uniform vec2 uViewport;
uniform vec4 uGlassColor;
out vec4 fragColor;
const float BEND = 0.04;
const float TINT = 0.15;
void main()
{
    vec4 layer = texture(uLayer, vTexCoord);
    if (!uRefract) {
        fragColor = vec4(vec3(0.78), layer.a);
        return;
    }
    vec2 bend = layer.xy * 2.0 - 1.0;
    vec3 behind = texture(uScene, gl_FragCoord.xy / uViewport + bend * BEND).rgb;
    vec3 glass = mix(behind, uGlassColor.rgb, TINT);
    fragColor = vec4(glass + vec3(0.25 * clamp(length(bend) * 2.0, 0.0, 1.0)), 1.0);
}
)";

VTextureObject* Sampler(const VCompiledShaderPass& pass, int iSampler)
{
    return pass.GetSamplerTexture(iSampler);
}

} // namespace

bool VGLWindowGlassPass::Init()
{
    if (!m_program.Create("window glass", kVertexSource, kFragmentSource))
        return false;
    m_iViewProjection = m_program.GetUniform("uViewProjection");
    m_iModel = m_program.GetUniform("uModel");
    m_iScene = m_program.GetUniform("uScene");
    m_iLayer = m_program.GetUniform("uLayer");
    m_iRefract = m_program.GetUniform("uRefract");
    m_iViewport = m_program.GetUniform("uViewport");
    m_iGlassColor = m_program.GetUniform("uGlassColor");
    m_scene.Create();
    return true;
}

void VGLWindowGlassPass::DeInit()
{
    m_scene.Destroy();
    m_program.Destroy();
}

bool VGLWindowGlassPass::IsWindowPass(const VCompiledShaderPass* pPass)
{
    return pPass && Sampler(*pPass, LAYER_SAMPLER);
}

void VGLWindowGlassPass::Begin(const VSceneCamera& camera, const VCompiledShaderPass& pass, int iWidth,
                               int iHeight)
{
    const VTextureObject* pScene = Sampler(pass, SCENE_SAMPLER);
    // The texture in sampler 0 only serves as a request: its flag is tested, but what gets sampled
    // is the copy in m_scene.
    const bool bRefract = pScene && (pScene->GetFlags() & VTextureObject::FLAG_SCENE_COLOR) != 0;
    // The copy reads the bound framebuffer, so the target being drawn into must already be bound
    // when Begin is called.
    if (bRefract)
        m_scene.Update(iWidth, iHeight);
    m_program.Use();
    glUniformMatrix4fv(m_iViewProjection, 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
    glUniform1i(m_iScene, 0);
    glUniform1i(m_iLayer, 1);
    glUniform1i(m_iRefract, bRefract ? 1 : 0);
    // The shader divides gl_FragCoord by this size, which presumes a viewport starting at 0, 0. A
    // layer value of (1.0, 0.5) gives a bend of (1, 0): in a viewport 1280 wide the scene is read
    // about 51 pixels to the right, and 0.25 of light is added.
    glUniform2f(m_iViewport, float(iWidth), float(iHeight));
    glActiveTexture(GL_TEXTURE1);
    // Unit 1 is made active first, since GetTexture may bind while it uploads and would otherwise
    // disturb another unit.
    glBindTexture(GL_TEXTURE_2D, VGLTextureCache::Instance().GetTexture(Sampler(pass, LAYER_SAMPLER)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, bRefract ? m_scene.GetTexture() : 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth writes stay off after the pass; a later depth clear has no effect until the caller
    // turns them on again.
    glDepthMask(GL_FALSE);
    // As the scene culls: a pane is drawn once, whichever side it is seen from.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    // Refracting glass writes alpha 1 and so replaces the scene. Mist mixes: alpha 0.25 over a
    // grey of 0.4 gives 0.25 * 0.78 + 0.75 * 0.4 = 0.495.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Uniforms go to the program in use, so this must follow Begin. The shader ignores the colour's
// alpha, and mist ignores the colour altogether.
void VGLWindowGlassPass::SetModel(const glm::mat4& model, const glm::vec4& glassColor)
{
    glUniformMatrix4fv(m_iModel, 1, GL_FALSE, glm::value_ptr(model));
    glUniform4fv(m_iGlassColor, 1, glm::value_ptr(glassColor));
}
