// The scene renderer's one material: base colour times base texture, lit by the sun, an ambient
// term and a few point lights, plus its own emissive light, then fogged. Frame values are set once, the
// object's transform and the surface per draw.
#pragma once

#include "engine/backend/gl/VGLShaderProgram.h"
#include "engine/core/VSceneLights.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

class VisSurface_cl;
struct VSceneCamera;
struct VSceneEnvironment;

class VGLSceneShader
{
public:
    // What a surface's shader passes ask of the one material, from their parameters:
    // "GlobalAmbientMultiplier" (x) scales the ambient light, "MaterialParams" adds a highlight of
    // the sun of strength x and sharpness y (wet streets), "glowstrength" (x) lights the surface
    // by itself (night lights), "WindStrength" sways it (VWindSway). A surface without them is
    // drawn plainly.
    struct Material
    {
        float ambientScale = 1.0f;
        float specular = 0.0f;
        float specularPower = 20.0f;
        float glow = 0.0f;
        float wind = 0.0f;

        static Material Of(const VisSurface_cl* pSurface);
    };

    // Needs the GL context current; false (logged by the program) when the shaders do not build.
    bool Init();
    void DeInit() { m_program.Destroy(); }

    // Uses the program and sets what stays the same for the whole frame.
    void BeginFrame(const VSceneCamera& camera, const VSceneEnvironment& environment,
                    const std::vector<VSceneLights::PointLight>& lights);
    void SetModelMatrix(const glm::mat4& model);
    // Binds the texture to unit 0. The emissive light is added to whatever lights the surface.
    void SetSurface(const glm::vec4& color, unsigned iTexture, const glm::vec3& emissive);
    void SetMaterial(const Material& material);
    // Points above fBaseHeight (world z) move by lean times their height in metres above it.
    void SetSway(const glm::vec3& lean, float fBaseHeight);

private:
    enum Uniform
    {
        VIEW_PROJECTION,
        MODEL,
        NORMAL_MATRIX,
        TEXTURE,
        BASE_COLOR,
        CAMERA,
        SUN_DIRECTION,
        SUN_COLOR,
        AMBIENT,
        LIGHT_COUNT,
        LIGHT_POSITION,
        LIGHT_COLOR,
        LIGHT_RADIUS,
        FOG_MODE,
        FOG_COLOR,
        FOG_START,
        FOG_END,
        FOG_DENSITY,
        AMBIENT_SCALE,
        SPECULAR,
        SPECULAR_POWER,
        GLOW,
        SWAY,
        SWAY_BASE,
        EMISSIVE,
        UNIFORM_COUNT
    };

    void SetLights(const std::vector<VSceneLights::PointLight>& lights);
    void SetFog(const VSceneEnvironment& environment);

    VGLShaderProgram m_program;
    int m_uniforms[UNIFORM_COUNT] = {};
};
