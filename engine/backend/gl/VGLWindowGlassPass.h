// Glass drawn by a window pass, from what the pass's samplers hold: with the finished scene in
// sampler 0 (a texture flagged FLAG_SCENE_COLOR) and a droplet normal map in sampler 1, the scene
// behind the glass bent by the droplets and lightly tinted by the glass; with a picture in
// sampler 1 only, a mist as opaque as that picture's alpha. The scene is copied from the bound
// framebuffer when a pass asks for it, so the glass shows what was drawn before it.
#pragma once

#include "engine/backend/gl/VGLSceneCopy.h"
#include "engine/backend/gl/VGLShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

class VCompiledShaderPass;
struct VSceneCamera;

class VGLWindowGlassPass
{
public:
    // Needs the GL context current; false (logged by the program) when the shaders do not build.
    bool Init();
    void DeInit();

    // The finished scene is copied once a frame, when the first pass asks for it.
    void NewFrame() { m_scene.NewFrame(); }
    // A pass without a picture in sampler 1 is no window pass.
    static bool IsWindowPass(const VCompiledShaderPass* pPass);
    // Uses the program for the pass over a viewport of that size, blending on, depth writes off.
    void Begin(const VSceneCamera& camera, const VCompiledShaderPass& pass, int iWidth, int iHeight);
    void SetModel(const glm::mat4& model, const glm::vec4& glassColor);

private:
    VGLShaderProgram m_program;
    int m_iViewProjection = -1;
    int m_iModel = -1;
    int m_iScene = -1;
    int m_iLayer = -1;
    int m_iRefract = -1;
    int m_iViewport = -1;
    int m_iGlassColor = -1;
    VGLSceneCopy m_scene;
};
