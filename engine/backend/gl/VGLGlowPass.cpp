/*
 * Adds a blurred glow of the bright parts of the scene on top of it. Draw reads threshold, radius
 * and strength from the effect, refreshes the scene texture it samples, and covers the screen with
 * one triangle whose colours are added to the picture. It does nothing while the effect is missing
 * or inactive.
 */
#include "engine/backend/gl/VGLGlowPass.h"

#include "engine/effects/VPostProcessGlow.h"

#include <epoxy/gl.h>

namespace {

// A blur scale of 1 spreads the light this many pixels; the added light is this share of it.
constexpr float RADIUS_PIXELS = 6.0f;
constexpr float GAIN = 0.5f;

// Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3): one triangle that covers the whole
// screen without any vertex data.
constexpr const char* kVertexSource = R"(#version 330 core
void main()
{
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Takes 24 samples, 12 directions on two rings, and keeps what exceeds the threshold. Where all of
// them are 0.9, a threshold of 0.6 and a strength of 0.5 add 0.15.
constexpr const char* kFragmentSource = R"(#version 330 core
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform float uThreshold;
uniform float uRadius;
uniform float uStrength;
out vec4 fragColor;
const int DIRECTIONS = 12;
const int RINGS = 2;
void main()
{
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < DIRECTIONS; ++i) {
        float angle = 6.2831853 * float(i) / float(DIRECTIONS);
        for (int ring = 1; ring <= RINGS; ++ring) {
            vec2 offset = vec2(cos(angle), sin(angle)) * uRadius * float(ring) * uTexel;
            sum += max(texture(uScene, uv + offset).rgb - vec3(uThreshold), vec3(0.0));
        }
    }
    fragColor = vec4(sum / float(DIRECTIONS * RINGS) * uStrength, 1.0);
}
)";

} // namespace

bool VGLGlowPass::Init()
{
    if (!m_program.Create("glow", kVertexSource, kFragmentSource))
        return false;
    m_iScene = m_program.GetUniform("uScene");
    m_iTexel = m_program.GetUniform("uTexel");
    m_iThreshold = m_program.GetUniform("uThreshold");
    m_iRadius = m_program.GetUniform("uRadius");
    m_iStrength = m_program.GetUniform("uStrength");
    // No attributes are set up, but a core profile still needs a vertex array bound to draw.
    m_triangle.Create();
    m_triangle.Unbind();
    m_scene.Create();
    return true;
}

void VGLGlowPass::DeInit()
{
    m_scene.Destroy();
    m_triangle.Destroy();
    m_program.Destroy();
}

void VGLGlowPass::Draw(const VPostProcessGlow* pGlow, int iWidth, int iHeight)
{
    if (!pGlow || !pGlow->IsActive() || !m_program.IsValid() || iWidth <= 0 || iHeight <= 0)
        return;
    float parameters[VPostProcessGlow::PARAMETER_COUNT];
    pGlow->GetGlowParameters(parameters);
    const float strength = parameters[2] * GAIN;
    // Written as a negation so that a NaN strength is turned away too.
    if (!(strength > 0.0f))
        return;
    m_scene.NewFrame();
    m_scene.Update(iWidth, iHeight);
    m_program.Use();
    glUniform1i(m_iScene, 0);
    glUniform2f(m_iTexel, 1.0f / float(iWidth), 1.0f / float(iHeight));
    glUniform1f(m_iThreshold, parameters[0]);
    // A scale of 1 puts the rings 6 and 12 pixels out.
    glUniform1f(m_iRadius, parameters[1] * RADIUS_PIXELS);
    glUniform1f(m_iStrength, strength);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // One plus one adds the light to the picture and never darkens it. Blending stays on, and
    // depth test and culling off, after the draw.
    glBlendFunc(GL_ONE, GL_ONE);
    m_triangle.Bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    m_triangle.Unbind();
}
