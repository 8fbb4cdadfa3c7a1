// Draws the world's active sky behind the scene: every layer's five face pictures on a box
// around the camera, the layers one over the other in their order, each as opaque as its weight,
// so that dusk, night and the overcast pictures fade in over the day. Without an active sky
// nothing is drawn and the clear colour stays.
#pragma once

#include "engine/backend/gl/VGLShaderProgram.h"
#include "engine/backend/gl/VGLStreamBuffer.h"

class VisSky_cl;
struct VSceneCamera;

class VGLSkyPass
{
public:
    // Needs the GL context current; false (logged by the program) when the shaders do not build.
    bool Init();
    void DeInit();
    // Leaves depth writes off and blending as it found neither: the caller sets its own state.
    void Draw(const VSceneCamera& camera, const VisSky_cl* pSky);

private:
    VGLShaderProgram m_program;
    int m_iViewProjection = -1;
    int m_iWeight = -1;
    int m_iCamera = -1;
    int m_iRadius = -1;
    VGLStreamBuffer m_vertices;
};
