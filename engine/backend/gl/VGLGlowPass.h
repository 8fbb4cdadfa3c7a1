// The renderer node's glow (bloom): what the scene shows brighter than the glow's threshold bleeds
// its light over its surroundings, spread by the blur scale and as strong as the glow's strength,
// which the weather turns down under an overcast sky. Nothing while the glow is off or at 0.
#pragma once

#include "engine/backend/gl/VGLSceneCopy.h"
#include "engine/backend/gl/VGLShaderProgram.h"
#include "engine/backend/gl/VGLStreamBuffer.h"

class VPostProcessGlow;

class VGLGlowPass
{
public:
    // Needs the GL context current; false (logged by the program) when the shaders do not build.
    bool Init();
    void DeInit();
    // Over the bound framebuffer of that size; leaves blending and depth as the caller sets them.
    void Draw(const VPostProcessGlow* pGlow, int iWidth, int iHeight);

private:
    VGLShaderProgram m_program;
    int m_iScene = -1;
    int m_iTexel = -1;
    int m_iThreshold = -1;
    int m_iRadius = -1;
    int m_iStrength = -1;
    VGLStreamBuffer m_triangle; // no vertices: the triangle comes from the vertex ids
    VGLSceneCopy m_scene;
};
