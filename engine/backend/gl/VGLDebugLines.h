// Draws the frame's debug lines (VisDebugDraw) over the scene, depth-tested so that a route line
// hides behind the buildings it runs behind.
#pragma once

#include "engine/backend/gl/VGLShaderProgram.h"
#include "engine/backend/gl/VGLStreamBuffer.h"
#include "engine/core/VisDebugDraw.h"

#include <glm/mat4x4.hpp>

#include <vector>

class VGLDebugLines
{
public:
    // Needs the GL context current; false (logged by the program) when the shaders do not build.
    bool Init();
    void DeInit();
    void Draw(const glm::mat4& viewProjection, const std::vector<VisDebugDraw::Line>& lines);

private:
    VGLShaderProgram m_program;
    int m_iViewProjection = -1;
    VGLStreamBuffer m_buffer;
};
