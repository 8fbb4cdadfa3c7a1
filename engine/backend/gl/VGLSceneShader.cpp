/*
 * Builds the lit and fogged scene program and feeds its uniforms. Init completes the two GLSL
 * sources with engine constants and stores each uniform's location in m_uniforms, indexed by the
 * Uniform enumeration. BeginFrame must come first, because it makes the program current and the
 * other setters write to whichever program that is. Uniforms keep their values between draws, so a
 * transform, surface, material or sway that is not set again carries over from the previous
 * object.
 */
#include "engine/backend/gl/VGLSceneShader.h"

#include "engine/base/VUnits.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VSceneCamera.h"
#include "engine/core/VWindSway.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/effects/VSceneEnvironment.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// In the order of the Uniform enumeration.
constexpr const char* kUniformNames[] = {
    "uViewProjection", "uModel",        "uNormalMatrix", "uTexture",      "uBaseColor",
    "uCamera",         "uSunDirection", "uSunColor",     "uAmbient",      "uLightCount",
    "uLightPosition",  "uLightColor",   "uLightRadius",  "uFogMode",      "uFogColor",
    "uFogStart",       "uFogEnd",       "uFogDensity",   "uAmbientScale", "uSpecular",
    "uSpecularPower",  "uGlow",         "uSway",         "uSwayBase",     "uEmissive",
};

// Cut right after the equals sign so that Init can insert the number; the body then opens with the
// closing semicolon. #version has to stay at the very start of the joined source.
constexpr const char* kVertexSourceHead = "#version 330 core\nconst float UNITS_PER_METRE = ";
// The sway grows linearly with height: a point two metres above uSwayBase moves by twice uSway,
// and one at or below the base stays put. vWorld is taken after the sway, so lighting and fog use
// the moved position, while the normal ignores it.
constexpr const char* kVertexSourceBody = R"(;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec3 uSway;
uniform float uSwayBase;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vTexCoord;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    world.xyz += uSway * max(world.z - uSwayBase, 0.0) / UNITS_PER_METRE;
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vTexCoord = aTexCoord;
    gl_Position = uViewProjection * world;
}
)";

// The point lights fall off with the square of the share of their radius left.
constexpr const char* kFragmentSourceHead = "#version 330 core\nconst int MAX_LIGHTS = ";
// At a quarter of its radius a light has 0.75 left, squared to 0.5625. Linear fog from 1000 to
// 3000 covers a quarter at distance 1500. The max with 0.001 avoids dividing by zero when a light
// touches the surface or the fog's start and end coincide. A glow of 1 shows the plain albedo
// without light or highlight; uEmissive is added after that mix, so glow never hides it. Fog
// changes the colour but leaves alpha alone.
constexpr const char* kFragmentSourceBody = R"(;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform vec4 uBaseColor;
uniform vec3 uCamera;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightPosition[MAX_LIGHTS];
uniform vec3 uLightColor[MAX_LIGHTS];
uniform float uLightRadius[MAX_LIGHTS];
uniform int uFogMode;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFogDensity;
uniform float uAmbientScale;
uniform float uSpecular;
uniform float uSpecularPower;
uniform float uGlow;
uniform vec3 uEmissive;
out vec4 fragColor;

float FogAmount(float distance)
{
    if (uFogMode == 1)
        return clamp((distance - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
    if (uFogMode == 2)
        return 1.0 - exp(-uFogDensity * distance);
    return 0.0;
}

void main()
{
    vec4 albedo = uBaseColor * texture(uTexture, vTexCoord);
    vec3 normal = normalize(vNormal);
    vec3 light = uAmbient * uAmbientScale + uSunColor * max(dot(normal, uSunDirection), 0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i] - vWorld;
        float distance = length(toLight);
        float falloff = clamp(1.0 - distance / uLightRadius[i], 0.0, 1.0);
        light += uLightColor[i] * falloff * falloff * max(dot(normal, toLight / max(distance, 0.001)), 0.0);
    }
    vec3 toCamera = normalize(uCamera - vWorld);
    float shine = pow(max(dot(reflect(-uSunDirection, normal), toCamera), 0.0), max(uSpecularPower, 1.0));
    vec3 lit = mix(albedo.rgb * light + uSunColor * uSpecular * shine, albedo.rgb, clamp(uGlow, 0.0, 1.0)) +
               uEmissive;
    fragColor = vec4(mix(lit, uFogColor, FogAmount(length(vWorld - uCamera))), albedo.a);
}
)";

} // namespace

bool VGLSceneShader::Init()
{
    // Only the number of names is checked. The order must be kept by hand, since a swapped pair
    // still compiles and sends values to the wrong uniforms.
    static_assert(std::size(kUniformNames) == UNIFORM_COUNT);
    // The shader's light arrays take their size from the same constant as the arrays in SetLights,
    // so the two cannot drift apart.
    const std::string fragment =
        kFragmentSourceHead + std::to_string(VSceneLights::MAX_LIGHTS) + kFragmentSourceBody;
    const std::string vertex =
        kVertexSourceHead + std::to_string(VUnits::CENTIMETRES_PER_METRE) + kVertexSourceBody;
    if (!m_program.Create("scene", vertex.c_str(), fragment.c_str()))
        return false;
    // A uniform the GLSL compiler drops as unused gives -1, which the glUniform calls silently
    // ignore.
    for (int i = 0; i < UNIFORM_COUNT; ++i)
        m_uniforms[i] = m_program.GetUniform(kUniformNames[i]);
    return true;
}

void VGLSceneShader::BeginFrame(const VSceneCamera& camera, const VSceneEnvironment& environment,
                                const std::vector<VSceneLights::PointLight>& lights)
{
    // Has to precede the uniform calls below, which act on the current program.
    m_program.Use();
    glUniformMatrix4fv(m_uniforms[VIEW_PROJECTION], 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
    glUniform1i(m_uniforms[TEXTURE], 0);
    glUniform3fv(m_uniforms[CAMERA], 1, glm::value_ptr(camera.position));
    // The shader uses this as a unit vector pointing towards the sun and does not normalize it.
    glUniform3fv(m_uniforms[SUN_DIRECTION], 1, glm::value_ptr(environment.sunDirection));
    glUniform3fv(m_uniforms[SUN_COLOR], 1, glm::value_ptr(environment.sunColor));
    glUniform3fv(m_uniforms[AMBIENT], 1, glm::value_ptr(environment.ambientColor));
    SetLights(lights);
    SetFog(environment);
}

void VGLSceneShader::SetModelMatrix(const glm::mat4& model)
{
    // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of 2 along x
    // halves the normal's x. The fragment shader restores unit length. The matrix must be
    // invertible, so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(m_uniforms[MODEL], 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(m_uniforms[NORMAL_MATRIX], 1, GL_FALSE, glm::value_ptr(normalMatrix));
}

void VGLSceneShader::SetSurface(const glm::vec4& color, unsigned iTexture, const glm::vec3& emissive)
{
    glUniform4fv(m_uniforms[BASE_COLOR], 1, glm::value_ptr(color));
    glUniform3fv(m_uniforms[EMISSIVE], 1, glm::value_ptr(emissive));
    // glBindTexture acts on the active unit, and unit 0 is the one BeginFrame gave the sampler.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, iTexture);
}

VGLSceneShader::Material VGLSceneShader::Material::Of(const VisSurface_cl* pSurface)
{
    Material material;
    // Without a surface or technique the loop is skipped and the lighting fields keep their
    // defaults.
    const VCompiledTechnique* pTechnique = pSurface ? pSurface->GetTechnique() : nullptr;
    // All passes feed one material, so where two set the same parameter the later pass wins.
    for (int i = 0; pTechnique && i < pTechnique->GetPassCount(); ++i) {
        const VCompiledShaderPass* pPass = pTechnique->GetPass(i);
        float value[4];
        if (!pPass)
            continue;
        if (pPass->GetParameter("GlobalAmbientMultiplier", value))
            material.ambientScale = value[0];
        if (pPass->GetParameter("MaterialParams", value)) {
            material.specular = value[0];
            material.specularPower = value[1];
        }
        if (pPass->GetParameter("glowstrength", value))
            material.glow = value[0];
    }
    material.wind = VWindSway::StrengthOf(pSurface);
    return material;
}

// The wind strength is not uploaded here; the shader knows sway only through SetSway.
void VGLSceneShader::SetMaterial(const Material& material)
{
    glUniform1f(m_uniforms[AMBIENT_SCALE], material.ambientScale);
    glUniform1f(m_uniforms[SPECULAR], material.specular);
    glUniform1f(m_uniforms[SPECULAR_POWER], material.specularPower);
    glUniform1f(m_uniforms[GLOW], material.glow);
}

// The lean stays in force until the next call, so an object that should stand still after a
// swaying one needs a zero lean.
void VGLSceneShader::SetSway(const glm::vec3& lean, float fBaseHeight)
{
    glUniform3fv(m_uniforms[SWAY], 1, glm::value_ptr(lean));
    glUniform1f(m_uniforms[SWAY_BASE], fBaseHeight);
}

void VGLSceneShader::SetLights(const std::vector<VSceneLights::PointLight>& lights)
{
    glm::vec3 positions[VSceneLights::MAX_LIGHTS], colors[VSceneLights::MAX_LIGHTS];
    float radii[VSceneLights::MAX_LIGHTS] = {};
    // Lights beyond the maximum are dropped from the end of the list, so the caller's order
    // decides which ones count.
    const int count = std::min(int(lights.size()), VSceneLights::MAX_LIGHTS);
    for (int i = 0; i < count; ++i) {
        positions[i] = lights[size_t(i)].position;
        colors[i] = lights[size_t(i)].color;
        radii[i] = lights[size_t(i)].radius;
    }
    glUniform1i(m_uniforms[LIGHT_COUNT], count);
    // Passing the first element's pointer works because glm::vec3 is three packed floats. The
    // whole array is sent, but the shader's loop stops at count.
    glUniform3fv(m_uniforms[LIGHT_POSITION], VSceneLights::MAX_LIGHTS, glm::value_ptr(positions[0]));
    glUniform3fv(m_uniforms[LIGHT_COLOR], VSceneLights::MAX_LIGHTS, glm::value_ptr(colors[0]));
    glUniform1fv(m_uniforms[LIGHT_RADIUS], VSceneLights::MAX_LIGHTS, radii);
}

void VGLSceneShader::SetFog(const VSceneEnvironment& environment)
{
    // FogAmount compares these numbers directly: 1 is linear, 2 exponential, and any other value
    // means no fog. The enumeration's values must therefore match the GLSL.
    glUniform1i(m_uniforms[FOG_MODE], int(environment.fogMode));
    glUniform3fv(m_uniforms[FOG_COLOR], 1, glm::value_ptr(environment.fogColor));
    glUniform1f(m_uniforms[FOG_START], environment.fogStart);
    glUniform1f(m_uniforms[FOG_END], environment.fogEnd);
    glUniform1f(m_uniforms[FOG_DENSITY], environment.fogDensity);
}
