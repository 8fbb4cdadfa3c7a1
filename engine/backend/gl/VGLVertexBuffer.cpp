/*
 * Generates, binds and deletes a vertex array and a vertex buffer as a pair; Destroy zeroes both
 * names, so repeating it deletes nothing.
 */
#include "engine/backend/gl/VGLVertexBuffer.h"

#include <epoxy/gl.h>

void VGLVertexBuffer::Create()
{
    glGenVertexArrays(1, &m_iArray);
    glGenBuffers(1, &m_iBuffer);
    Bind();
}

void VGLVertexBuffer::Destroy()
{
    if (m_iArray)
        glDeleteVertexArrays(1, &m_iArray);
    if (m_iBuffer)
        glDeleteBuffers(1, &m_iBuffer);
    m_iArray = m_iBuffer = 0;
}

void VGLVertexBuffer::Bind() const
{
    glBindVertexArray(m_iArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_iBuffer);
}
