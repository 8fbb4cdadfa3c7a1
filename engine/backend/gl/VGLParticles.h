// Draws every live particle group (VisParticleGroup_cl) into the scene after the solid models:
// textured quads tinted by each particle's colour, depth-tested without writing depth, blended by
// alpha back to front or added, as the group's blend mode says.
#pragma once

#include "engine/backend/gl/VGLShaderProgram.h"
#include "engine/backend/gl/VGLStreamBuffer.h"

struct VSceneCamera;

class VGLParticles
{
public:
    // Needs the GL context current; false (logged by the program) when the shaders do not build.
    bool Init();
    void DeInit();
    void Draw(const VSceneCamera& camera);

private:
    VGLShaderProgram m_program;
    int m_iViewProjection = -1;
    int m_iTexture = -1;
    int m_iTextured = -1;
    VGLStreamBuffer m_buffer;
};
