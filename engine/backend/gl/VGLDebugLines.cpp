/*
 * Draws coloured line segments in one call from a vertex list rebuilt each time. Init builds the
 * shader and records the vertex layout, Draw uploads and draws, and DeInit releases both. Draw
 * sets no depth state itself, so depth testing is as the caller left it.
 */
#include "engine/backend/gl/VGLDebugLines.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace {

// Sent to the card as raw bytes: three floats and four colour bytes, 16 in all. The attribute
// offsets in Init come from this struct.
struct LineVertex
{
    float position[3];
    uint8_t color[4];
};

constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main()
{
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragmentSource = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main()
{
    fragColor = vColor;
}
)";

LineVertex ToVertex(const std::array<float, 3>& p, VColorRef c)
{
    return {{p[0], p[1], p[2]}, {c.r, c.g, c.b, c.a}};
}

} // namespace

bool VGLDebugLines::Init()
{
    if (!m_program.Create("debug lines", kVertexSource, kFragmentSource))
        return false;
    m_iViewProjection = m_program.GetUniform("uViewProjection");
    m_buffer.Create();
    // GL ties an attribute to the buffer bound at the time, so the layout is set between Create
    // and Unbind.
    VGLStreamBuffer::Attribute(0, 3, GL_FLOAT, false, sizeof(LineVertex), offsetof(LineVertex, position));
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    VGLStreamBuffer::Attribute(1, 4, GL_UNSIGNED_BYTE, true, sizeof(LineVertex), offsetof(LineVertex, color));
    m_buffer.Unbind();
    return true;
}

void VGLDebugLines::DeInit()
{
    m_buffer.Destroy();
    m_program.Destroy();
}

void VGLDebugLines::Draw(const glm::mat4& viewProjection, const std::vector<VisDebugDraw::Line>& lines)
{
    if (lines.empty() || !m_program.IsValid())
        return;
    std::vector<LineVertex> vertices;
    // Two vertices a line: 10 lines make 20 vertices and 320 bytes.
    vertices.reserve(lines.size() * 2);
    for (const VisDebugDraw::Line& line : lines) {
        vertices.push_back(ToVertex(line.from, line.color));
        vertices.push_back(ToVertex(line.to, line.color));
    }
    m_program.Use();
    glUniformMatrix4fv(m_iViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    m_buffer.Upload(vertices.data(), vertices.size() * sizeof(LineVertex));
    glDrawArrays(GL_LINES, 0, GLsizei(vertices.size()));
    m_buffer.Unbind();
}
