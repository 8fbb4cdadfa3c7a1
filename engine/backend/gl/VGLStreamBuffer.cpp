/*
 * Owns one vertex array and one vertex buffer, created and freed together. Create and Upload leave
 * both bound, which Attribute relies on, so the layout is described after either and before
 * Unbind.
 */
#include "engine/backend/gl/VGLStreamBuffer.h"

#include <epoxy/gl.h>

void VGLStreamBuffer::Create()
{
    glGenVertexArrays(1, &m_iVertexArray);
    glBindVertexArray(m_iVertexArray);
    glGenBuffers(1, &m_iVertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_iVertexBuffer);
}

void VGLStreamBuffer::Destroy()
{
    if (m_iVertexArray)
        glDeleteVertexArrays(1, &m_iVertexArray);
    if (m_iVertexBuffer)
        glDeleteBuffers(1, &m_iVertexBuffer);
    // Zeroed ids make a second Destroy harmless.
    m_iVertexArray = m_iVertexBuffer = 0;
}

void VGLStreamBuffer::Upload(const void* pData, size_t iBytes)
{
    glBindVertexArray(m_iVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_iVertexBuffer);
    // Replaces the buffer's whole storage, so the size may differ from one upload to the next.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(iBytes), pData, GL_STREAM_DRAW);
}

void VGLStreamBuffer::Bind() const
{
    glBindVertexArray(m_iVertexArray);
}

void VGLStreamBuffer::Unbind() const
{
    glBindVertexArray(0);
}

void VGLStreamBuffer::Attribute(unsigned iIndex, int iSize, unsigned eType, bool bNormalized, size_t iStride,
                                size_t iOffset)
{
    // Recorded in the bound vertex array together with the bound buffer; iOffset is in bytes from
    // the buffer's start.
    glEnableVertexAttribArray(iIndex);
    glVertexAttribPointer(iIndex, iSize, eType, bNormalized ? GL_TRUE : GL_FALSE, GLsizei(iStride),
                          reinterpret_cast<const void*>(iOffset));
}
